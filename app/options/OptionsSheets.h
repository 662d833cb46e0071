#pragma once
// The options dialog: the main frame's tree sheet of thirteen pages and the
// tab sheet of rich-text documents with twelve of them (all but the
// drawing page). Pages edit the option records of the application object;
// the profile receives them when the application exits.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/logic/OptionRecords.h"

struct CAppOptions;
class CTreePropertySheet;
class Profile;
class QTabWidget;

// What the pages do to the rest of the workbench on OK or Apply; each may
// be empty (the window it needs is not there).
struct OptionsSheetContext {
  QStringList attributeTitles;                        // of the project's data
  std::function<void(bool on)> setQuickTableHook;
  std::function<void(ColorRef dataTip, ColorRef chartTip)> setTipBackgrounds;
  std::function<void()> recolourActiveView;
};

// Page index order of the tree sheet; kReportFormatPage is the page of the
// report-format commands.
constexpr int kReportFormatPage = 10;

// Makes the pages in their sheet order (13 with the drawing page, else 12
// in the tab order of rich-text documents).
std::vector<QWidget*> MakeOptionPages(CAppOptions& options, const OptionsSheetContext& context,
                                      bool treeSheet);

// The tree sheet with tree width 150 and caption 5240 "选项"; page >= 0
// opens that page instead of the remembered one.
std::unique_ptr<CTreePropertySheet> BuildOptionsTreeSheet(CAppOptions& options, Profile& profile,
                                                          int page, const OptionsSheetContext& context);

class CRichOptionsSheet : public QDialog {
  Q_OBJECT
 public:
  CRichOptionsSheet(CAppOptions& options, const OptionsSheetContext& context, int captionId,
                    QWidget* parent, int firstPage);
  void accept() override;
  bool ApplyPages();
  QTabWidget* tabs() const { return m_pTabs; }

 private:
  QTabWidget* m_pTabs;
  std::vector<QWidget*> m_pages;
};
