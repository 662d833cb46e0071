/*
 * Builds the option pages for two dialogs, a tree sheet and a tab sheet. MakeOptionPages fills a
 * vector indexed by PageSlot; the tree sheet takes it as it stands, and the tab sheet gets the
 * pages rearranged by kTabOrder. Both sheets downcast each widget to CPropertyPage, unchecked, to
 * read its caption, so a new page must derive from that class. In the tab sheet, OK and Apply both
 * go through ApplyPages, which brings a refusing page to the front.
 */
#include "app/options/OptionsSheets.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/logic/AppOptionsStore.h"
#include "app/controls/CPropertyPage.h"
#include "app/controls/CTreePropertySheet.h"
#include "app/options/CColorOptionPage.h"
#include "app/options/CDataTableOptionPage.h"
#include "app/options/CDrawOptionPage.h"
#include "app/options/CEditorOptionPage.h"
#include "app/options/CFontOptionPage.h"
#include "app/options/CGraphOptionPage.h"
#include "app/options/COutputOptionPage.h"
#include "app/options/CRegressOptionPage.h"
#include "app/options/CReportFormatPage.h"
#include "app/options/CSimuOptionPage.h"
#include "app/ui/Str.h"

namespace {

// Pages in the order of the tree sheet.
enum PageSlot {
  // BuildOptionsTreeSheet takes its page number in this order, so kReportFormat must stay at 10 to
  // agree with kReportFormatPage. In kTabOrder the same page sits at index 9: a number meant for
  // one sheet does not fit the other.
  kDataTable, kGeneralGraph, kResultGraph, kTipGraph, kProgramFile, kResultFile, kDraw,
  kOutput, kRegress, kSimu, kReportFormat, kColor, kFont
};

// The tab sheet shows the same pages, but for the drawing page, in this order.
constexpr PageSlot kTabOrder[12] = {kDataTable, kGeneralGraph, kProgramFile, kResultFile,
                                    kTipGraph,  kRegress,      kSimu,        kResultGraph,
                                    kOutput,    kReportFormat, kColor,       kFont};

CGraphOptionPage* GraphPage(CAppOptions& options, int captionId, int kind) {
  auto* page = new CGraphOptionPage(options, captionId);
  // The kind is set once the constructor has run, so the constructor itself cannot depend on it.
  page->m_nKind = kind;
  return page;
}

CEditorOptionPage* EditorPage(CAppOptions& options, int captionId, int kind) {
  auto* page = new CEditorOptionPage(options, captionId);
  page->m_nKind = kind;
  return page;
}

}  // namespace

std::vector<QWidget*> MakeOptionPages(CAppOptions& options, const OptionsSheetContext& context,
                                      bool treeSheet) {
  std::vector<QWidget*> pages(13, nullptr);
  pages[kDataTable] = new CDataTableOptionPage(options);
  pages[kGeneralGraph] = GraphPage(options, 210, 1);
  pages[kResultGraph] = GraphPage(options, 214, 2);
  pages[kTipGraph] = GraphPage(options, 209, 0);
  pages[kProgramFile] = EditorPage(options, 211, 1);
  pages[kResultFile] = EditorPage(options, 212, 0);
  // Stays null for the tab sheet; kTabOrder leaves kDraw out, so the null never reaches addTab.
  pages[kDraw] = treeSheet ? new CDrawOptionPage(options) : nullptr;
  pages[kOutput] = new COutputOptionPage(options, context.attributeTitles);
  pages[kRegress] = new CRegressOptionPage(options);
  pages[kSimu] = new CSimuOptionPage(options);
  pages[kReportFormat] = new CReportFormatPage;
  auto* color = new CColorOptionPage(options);
  color->recolourActiveView = context.recolourActiveView;
  color->setTipBackgrounds = context.setTipBackgrounds;
  pages[kColor] = color;
  auto* font = new CFontOptionPage(options);
  font->setQuickTableHook = context.setQuickTableHook;
  pages[kFont] = font;
  if (treeSheet) return pages;
  std::vector<QWidget*> tabs;
  for (PageSlot slot : kTabOrder) tabs.push_back(pages[slot]);
  return tabs;
}

std::unique_ptr<CTreePropertySheet> BuildOptionsTreeSheet(CAppOptions& options, Profile& profile,
                                                          int page, const OptionsSheetContext& context) {
  auto sheet = std::make_unique<CTreePropertySheet>(profile, 150, Str(5240), nullptr, 0);
  // A negative page keeps the selection that the sheet's constructor left.
  if (page >= 0) sheet->m_iSelected = page;
  for (QWidget* each : MakeOptionPages(options, context, true))
    sheet->AddTreePage(CTreePropertySheet::kSameLevel, each, static_cast<CPropertyPage*>(each)->caption());
  return sheet;
}

CRichOptionsSheet::CRichOptionsSheet(CAppOptions& options, const OptionsSheetContext& context,
                                     int captionId, QWidget* parent, int firstPage)
    : QDialog(parent) {
  setObjectName("CRichOptionsSheet");
  setWindowTitle(Str(captionId));
  m_pTabs = new QTabWidget(this);
  m_pages = MakeOptionPages(options, context, false);
  for (QWidget* page : m_pages) m_pTabs->addTab(page, static_cast<CPropertyPage*>(page)->caption());
  // Adding the first tab made it current, so an index out of range, such as -1 or 12, leaves tab 0
  // open.
  if (firstPage >= 0 && firstPage < m_pTabs->count()) m_pTabs->setCurrentIndex(firstPage);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { ApplyPages(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pTabs, 1);
  layout->addWidget(buttons);
}

// ApplyShownPages gives a negative number when no page refuses, else the index of the refusing
// page in m_pages. The constructor added the tabs in that same order, so the index also selects
// the right tab.
bool CRichOptionsSheet::ApplyPages() {
  const int refused = ApplyShownPages(m_pages);
  if (refused < 0) return true;
  m_pTabs->setCurrentIndex(refused);
  return false;
}

// A refusal leaves the dialog open, so the user can correct the page now in front.
void CRichOptionsSheet::accept() {
  if (ApplyPages()) QDialog::accept();
}
