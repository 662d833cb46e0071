#pragma once
// The child window of a result: a tab control whose first page, "提要", is
// the run log and whose further pages (variables, models, tables, report,
// variable generation) the browser panes' tab control makes by pane kind
// when first needed, each appended as the next tab. The workbench keeps one result window as the
// current one: runs, the report and the pages the core asks for by pane
// kind act on it. A result window does not close while its run works.
#include <QPointer>
#include <QTabWidget>
#include <memory>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/shell/ResultPages.h"

class CEnvironment;
class CLeftTabCtrl;
class CReportFrame;
class CResultDoc;
class CResultView;
class QMdiSubWindow;

class CResultFrame : public QTabWidget, public DocumentView, public ResultPageHost, public CommandTarget {
  Q_OBJECT
 public:
  // Takes the document; makes its run-log view page 0.
  explicit CResultFrame(std::unique_ptr<CResultDoc> doc, QWidget* parent = nullptr);
  ~CResultFrame() override;

  CResultDoc* GetDocument() const { return m_pDoc.get(); }
  CResultView* GetView() const { return m_pView; }
  Document* viewDocument() const override;

  // The page of a pane kind (12 variables, 13 models, 14 tables, 15 report);
  // made when open is set and it is missing.
  CReportFrame* Page(int kind, bool open);
  // The tab control that makes the pages (also the variable-generation
  // page, kind 16, of the data windows' family).
  CLeftTabCtrl* TabControl() const { return m_pTabCtrl; }
  QWidget* ResultPage(int kind, bool open) override;

  // This window becomes the workbench's current result window.
  void MakeCurrent();
  // The window title: the document's title, "*" when modified.
  void OnUpdateFrameTitle();
  // An untitled document that a program's run writes a report into is
  // titled after the program ("Result - name").
  void TitleUntitledRun(const CEnvironment& environment);

  // The sub-window that holds the frame in the main window, null on its own.
  QMdiSubWindow* SubWindow() const;

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // Every live result window, in the order they were made.
  static QList<CResultFrame*> AllFrames();
  // The result window activated last (the current one), null when none.
  static CResultFrame* LastActivated();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Another result window becomes the current one (or none).
  void FindOtherResultFrame();

  std::unique_ptr<CResultDoc> m_pDoc;
  CResultView* m_pView = nullptr;
  CLeftTabCtrl* m_pTabCtrl = nullptr;
  bool m_bWatchingSubWindow = false;
};
