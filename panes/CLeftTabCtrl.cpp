/*
 * Runs the pages of a QTabWidget, creating each one on request by its kind number and keeping its
 * full caption in a list of its own. CreatePane builds kinds 1 to 3 itself and takes the others
 * from creators registered beforehand through SetPageCreator; AddPage records the page and gives
 * it a tab or hides it. A tab change from the user or from SelectTab ends in OnCurrentChanged,
 * which focuses the page and tells it that it is shown. For the left pane, captions are refitted
 * whenever a page is added or the tab widget is resized.
 */
#include "panes/CLeftTabCtrl.h"

#include <QEvent>
#include <QFont>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <map>

#include "app/logic/Profile.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/logic/TabCaptions.h"
#include "panes/logic/VariableListTexts.h"

namespace {

constexpr int kProjectCaption = 61498;
constexpr int kVariablesCaption = 61548;
constexpr int kTablesCaption = 61545;

// A function-local static exists from its first use, so creators can be registered at any point of
// program start.
std::map<int, CLeftTabCtrl::PageCreator>& Creators() {
  static std::map<int, CLeftTabCtrl::PageCreator> creators;
  return creators;
}

QPointer<CLeftTabCtrl>& LeftInstance() {
  static QPointer<CLeftTabCtrl> instance;
  return instance;
}

}  // namespace

// Being a child of the tab widget ties the lifetimes together and lets Of find the control. The
// signal is connected before the first pane is created, so adding that tab already runs
// OnCurrentChanged.
CLeftTabCtrl::CLeftTabCtrl(QTabWidget* tabs, int controlId) : QObject(tabs), m_pTabs(tabs), m_nId(controlId) {
  setObjectName(QString("tabControl%1").arg(controlId));
  if (controlId == kLeftPaneId) LeftInstance() = this;
  QFont font = tabs->font();
  font.setFamily("Courier New");
  font.setPixelSize(16);
  tabs->tabBar()->setFont(font);
  tabs->tabBar()->setElideMode(Qt::ElideNone);
  tabs->tabBar()->setExpanding(false);
  tabs->installEventFilter(this);
  connect(tabs, &QTabWidget::currentChanged, this, &CLeftTabCtrl::OnCurrentChanged);
  switch (controlId) {
    case kLeftPaneId:
      CreatePane(1);
      break;
    case kResultPaneId:
      break;
    default:
      ShowMessageBox("tab id not fitted");
      break;
  }
}

CLeftTabCtrl::~CLeftTabCtrl() {
  // A newer left pane may have taken the slot, so it is cleared only by its current holder.
  if (LeftInstance() == this) LeftInstance() = nullptr;
  Profile& profile = Workbench().Settings();
  const std::string section = "Bar" + std::to_string(m_nId);
  profile.WriteProfileInt(section, "m_bShowMatrixListWnd", m_bShowMatrixListWnd);
  profile.WriteProfileInt(section, "m_bShowTableFormWnd", m_bShowTableFormWnd);
  profile.WriteProfileInt(section, "m_bShowModelListWnd", m_bShowModelListWnd);
}

CLeftTabCtrl* CLeftTabCtrl::LeftPane() { return LeftInstance().data(); }

CLeftTabCtrl* CLeftTabCtrl::Of(QTabWidget* tabs) {
  return tabs ? tabs->findChild<CLeftTabCtrl*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CLeftTabCtrl::SetPageCreator(int kind, PageCreator creator) { Creators()[kind] = std::move(creator); }

// Returns the position in m_pages, which counts pages without a tab: with kind 1 tabbed, kind 2
// hidden and kind 3 tabbed, kind 3 returns 2 while its tab index is 1.
int CLeftTabCtrl::AddPage(int kind, QWidget* page, const QString& caption, bool withTab) {
  // Recorded before addTab, because fitting looks up the full caption here.
  m_pages.push_back({kind, page, caption, withTab});
  const int position = static_cast<int>(m_pages.size()) - 1;
  if (withTab) {
    // The tab widget shows pages with a tab only; a page without one stays
    // hidden under the tabs' frame.
    m_pTabs->addTab(page, caption);
  } else {
    page->setParent(m_pTabs);
    page->hide();
  }
  FitCaptions(m_pTabs->width());
  return position;
}

// Asking again for an existing kind returns the same page. Null means a kind outside 1 to 23, no
// registered creator, or a creator that made no page.
QWidget* CLeftTabCtrl::CreatePane(int kind) {
  if (!m_pTabs || kind < 1 || kind > 23) return nullptr;
  if (QWidget* existing = PageOfKind(kind)) return existing;
  switch (kind) {
    case 1: {
      auto* tree = new CLeftTreeCtrl(m_pTabs);
      AddPage(kind, tree, Str(kProjectCaption), true);
      return tree;
    }
    case 2: {
      auto* list = new CLeftListCtrl(kListProject, m_pTabs);
      AddPage(kind, list, Str(kVariablesCaption), m_bShowMatrixListWnd != 0);
      list->ResetList();
      return list;
    }
    case 3: {
      auto* selector = new CLeftTableDlg(CLeftTableDlg::kLeftPaneSelectorId, m_pTabs);
      AddPage(kind, selector, Str(kTablesCaption), m_bShowTableFormWnd != 0);
      return selector;
    }
    default:
      break;
  }
  auto creator = Creators().find(kind);
  if (creator == Creators().end()) return nullptr;
  QString caption;
  QWidget* page = creator->second(*this, m_pTabs, caption);
  if (!page) return nullptr;
  // Without a tab, kind 16 gets index -1 from indexOf below, and SelectTab ignores it.
  const bool withTab = kind == 14 || kind == 16 ? m_bShowTableFormWnd != 0 : true;
  AddPage(kind, page, caption, withTab);
  // A result window's tab control holds the run log before its pages: the
  // tab is found by its page.
  if (kind == 16) SelectTab(m_pTabs->indexOf(page));
  return page;
}

QWidget* CLeftTabCtrl::PageOfKind(int kind) const {
  for (const PageEntry& page : m_pages)
    if (page.kind == kind && page.widget) return page.widget;
  return nullptr;
}

int CLeftTabCtrl::CurrentIndex() const { return m_pTabs ? m_pTabs->currentIndex() : -1; }

int CLeftTabCtrl::TabCount() const { return m_pTabs ? m_pTabs->count() : 0; }

// Gives the full caption even while the tab shows a shortened one, so repeated fitting starts from
// the whole text.
QString CLeftTabCtrl::Caption(int index) const {
  if (!m_pTabs || index < 0 || index >= m_pTabs->count()) return {};
  QWidget* widget = m_pTabs->widget(index);
  for (const PageEntry& page : m_pages)
    if (page.widget == widget) return page.caption;
  return m_pTabs->tabText(index);
}

QWidget* CLeftTabCtrl::Page(int index) const { return m_pTabs ? m_pTabs->widget(index) : nullptr; }

void CLeftTabCtrl::SelectTab(int index) {
  if (!m_pTabs || index < 0 || index >= m_pTabs->count()) return;
  if (m_pTabs->currentIndex() == index)
    OnCurrentChanged(index);  // as a click on the current tab: shown again, checks again
  else
    m_pTabs->setCurrentIndex(index);
}

void CLeftTabCtrl::OnCurrentChanged(int index) {
  QWidget* page = Page(index);
  // Qt reports index -1 when no tab is left, which yields no page.
  if (!page) return;
  page->show();
  page->setFocus();
  if (auto* activation = dynamic_cast<TabPageActivation*>(page)) activation->OnTabShown();
}

void CLeftTabCtrl::FitCaptions(int width) {
  if (!m_pTabs || m_nId != kLeftPaneId) return;
  std::vector<std::string> captions;
  for (int i = 0; i < m_pTabs->count(); ++i) captions.push_back(Caption(i).toStdString());
  const std::vector<std::string> shown = FitTabCaptions(captions, width);
  for (int i = 0; i < m_pTabs->count() && i < static_cast<int>(shown.size()); ++i) {
    const QString text = QString::fromStdString(shown[static_cast<std::size_t>(i)]);
    if (m_pTabs->tabText(i) != text) m_pTabs->setTabText(i, text);
    m_pTabs->setTabToolTip(i, Caption(i));
  }
}

bool CLeftTabCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pTabs && event->type() == QEvent::Resize)
    FitCaptions(static_cast<QResizeEvent*>(event)->size().width());
  // The event is passed on, so the tab widget still handles its own resize.
  return QObject::eventFilter(watched, event);
}
