// The data-file windows join the workbench: the data template opens them
// (new and empty, or showing a data file), the main frame's pane kinds 6
// and 7 reach their grid and chart, and the function plot and the quick
// table builder draw from and into them.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <memory>

#include "app/commands/CommandTarget.h"
#include "app/shell/DocumentManager.h"
#include "app/shell/DataWindowPanes.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "panes/CLeftTabCtrl.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataWindowDlg.h"
#include "windows/data/CFunctionPlotDlg.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/CExcelTableDlg.h"
#include "windows/data/DataWindows.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/forms/NewDocumentFrame.h"

Document* OpenDataDocument(CDocTemplate* tpl, const QString& path, bool keepUnloadedBook) {
  static UntitledTitles untitled("数据文件");
  auto* frame = NewDocumentFrame<CDataDoc, CDataFrame>(
      tpl, path, untitled, [&](CDataDoc* doc) { return doc->OnOpenDocument(path, keepUnloadedBook); });
  if (!frame) return nullptr;
  if (Workbench().AddChildFrame(frame)) {
    frame->MakeCurrent();
  } else {
    frame->show();
  }
  frame->OnUpdateFrameTitle();
  return frame->GetDocument();
}

Document* OpenChartDocument(CDocTemplate* tpl, const QString& path) {
  static UntitledTitles untitled("数据文件");
  auto* frame = NewDocumentFrame<CDataDoc, CDataFrame>(tpl, QString(), untitled);
  if (!frame) return nullptr;
  QString error;
  if (!frame->m_pGraph || !frame->m_pGraph->LoadChartFile(path, &error)) {
    delete frame;
    ShowMessageBox(QString::fromUtf8("无法打开图形文件 %1：%2").arg(path, error), kIconExclamation);
    return nullptr;
  }
  CDataDoc* doc = frame->GetDocument();
  doc->SetPathName(path);
  doc->SetModifiedFlag(false);
  if (Workbench().AddChildFrame(frame)) {
    frame->MakeCurrent();
  } else {
    frame->show();
  }
  // The chart is what the file holds: it takes the window (the empty grid
  // beside it is hidden) and is the form that Save and Print act on.
  frame->SetActiveForm(frame->graphForm());
  if (!frame->graphForm()->IsSplitterPaneHidden()) frame->graphForm()->OnMaximizeRestore();
  frame->OnUpdateFrameTitle();
  Workbench().AddToRecentFileList(doc->m_nRecentList, path);
  return doc;
}

CDataFrame* CurrentOrNewDataFrame() {
  if (CDataFrame* frame = CDataFrame::Current()) return frame;
  CDocManager* documents = Workbench().Documents();
  CDocTemplate* tpl = documents ? documents->GetTemplate(kSlotData) : nullptr;
  auto* doc = qobject_cast<CDataDoc*>(tpl ? tpl->OpenDocumentFile(QString()) : OpenDataDocument(nullptr, QString()));
  return doc ? doc->Frame() : nullptr;
}

namespace {

// The tab control of a result window makes its variable-generation page.
const bool kGenerationPageCreatorSet = [] {
  CLeftTabCtrl::SetPageCreator(16, [](CLeftTabCtrl&, QWidget* parent, QString& caption) -> QWidget* {
    caption = CVariableGenerationPage::Caption();
    return new CVariableGenerationPage(parent);
  });
  return true;
}();

constexpr int kFunctionPlot = 32998;
constexpr int kResultFramePane = 10;
constexpr int kRunLogPane = 11;
constexpr int kVariableGenerationPane = 16;

// The main window's commands of the family: the function plot, made once
// over the main window and shown again as it was left.
class DataCommands : public CommandTarget {
 public:
  bool handleCommand(int id) override {
    if (id != kFunctionPlot) return false;
    if (!m_pPlot) m_pPlot = new CFunctionPlotDlg(Workbench().MainWindow());
    m_pPlot->show();
    m_pPlot->raise();
    m_pPlot->activateWindow();
    return true;
  }
  bool updateCommand(int id, CommandState& state) override {
    if (id != kFunctionPlot) return false;
    state.enabled = true;
    return true;
  }

 private:
  QPointer<CFunctionPlotDlg> m_pPlot;
};

const WindowInstaller kDataInstaller("data-file windows", 45, [](IWorkbench& workbench, CDocManager& documents) {
  if (CDocTemplate* tpl = documents.GetTemplate(kSlotData))
    tpl->SetFactory([tpl](const QString& path) -> Document* { return OpenDataDocument(tpl, path); });
  documents.chartOpener = [&documents](const QString& path) {
    return OpenChartDocument(documents.GetTemplate(kSlotData), path);
  };
  static DataCommands commands;
  workbench.AddCommandTarget(&commands);
  // The variable-generation page: made by the tab control of the current
  // result window (the window opens when there is none), which comes to
  // the front with the page chosen.
  workbench.SetPaneFactory(kVariableGenerationPane, []() -> QWidget* {
    Workbench().GetOrOpenPane(kRunLogPane);
    auto* frame = qobject_cast<QMdiSubWindow*>(Workbench().GetPane(kResultFramePane));
    CLeftTabCtrl* control = frame ? CLeftTabCtrl::Of(qobject_cast<QTabWidget*>(frame->widget())) : nullptr;
    QWidget* page = control ? control->CreatePane(kVariableGenerationPane) : nullptr;
    if (page) {
      if (frame->isMinimized()) frame->showNormal();
      if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
      control->SelectTab(control->tabs()->indexOf(page));
    }
    return page;
  });
  // The quick table builder, which the main frame makes on first use and
  // toggles (a free-standing window over the desktop).
  SetQuickTableDialogMaker([]() -> QWidget* { return new CExcelTableDlg(nullptr); });
});

}  // namespace
