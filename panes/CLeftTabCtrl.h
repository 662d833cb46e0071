#pragma once
// The tab control of browser panes: the left pane's (61469: project tree,
// variable list, table selector) and a result window's (61470: its report
// pages). It makes its pages itself by page kind, keeps each page's full
// caption, cuts the captions on a narrow left pane, and selects a tab as
// a click does. Pages are only added, so a tab's position never changes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

// A page that wants to know when its tab becomes the current one.
class TabPageActivation {
 public:
  virtual ~TabPageActivation() = default;
  virtual void OnTabShown() = 0;
};

class CLeftTabCtrl : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLeftPaneId = 61469;
  static constexpr int kResultPaneId = 61470;

  // Takes over the tab widget of a bar or window (the control is its child
  // and goes with it). The left pane makes the project tree at once.
  CLeftTabCtrl(QTabWidget* tabs, int controlId);
  ~CLeftTabCtrl() override;

  // The left pane's control, or null.
  static CLeftTabCtrl* LeftPane();
  // The control that manages a tab widget, or null.
  static CLeftTabCtrl* Of(QTabWidget* tabs);

  int controlId() const { return m_nId; }
  QTabWidget* tabs() const { return m_pTabs; }

  // Makes the page of a kind and appends its tab; null for a kind this
  // control has no page for. Kinds 1 to 3 are the browser panes; other
  // kinds come from the creators their window families register.
  QWidget* CreatePane(int kind);
  using PageCreator = std::function<QWidget*(CLeftTabCtrl& control, QWidget* parent, QString& caption)>;
  static void SetPageCreator(int kind, PageCreator creator);

  // Switches to a tab exactly as a click does (also when it is current).
  void SelectTab(int index);
  int CurrentIndex() const;
  int TabCount() const;
  // The full caption of the tab at a position (empty past the last).
  QString Caption(int index) const;
  QWidget* Page(int index) const;
  // The page of a kind made by this control, or null.
  QWidget* PageOfKind(int kind) const;

  // Captions for a pane width (the left pane cuts them when narrow).
  void FitCaptions(int width);

  // Show flags of the list and table tabs (kept in the profile).
  int m_bShowMatrixListWnd = 1;
  int m_bShowTableFormWnd = 1;
  int m_bShowModelListWnd = 1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnCurrentChanged(int index);
  int AddPage(int kind, QWidget* page, const QString& caption, bool withTab);

  QPointer<QTabWidget> m_pTabs;
  int m_nId;
  struct PageEntry {
    int kind = 0;
    QPointer<QWidget> widget;
    QString caption;
    bool hasTab = false;
  };
  std::vector<PageEntry> m_pages;
};
