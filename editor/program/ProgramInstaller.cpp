// Program windows join the workbench: the program template opens .txt and
// .rtf programs (and every file no other window takes) in program windows,
// the core's calls about program and result views reach these views, the
// debug output becomes the output edit that leads back to program lines,
// result windows ask before they close under a running program, and the
// stop-point keys F6 and Shift+F5 step and stop a paused run.
#include <QAction>
#include <QKeySequence>
#include <utility>
#include <QMdiSubWindow>

#include "app/commands/CommandRouter.h"
#include "app/shell/DocumentManager.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/RunResults.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "services/ProgramText.h"
#include "editor/program/CDefinitionLineDlg.h"
#include "editor/program/CMathDoc.h"
#include "editor/program/CMathFrame.h"
#include "editor/program/CMathView.h"
#include "editor/program/COutputEdit.h"
#include "editor/program/CSimuHelpDlg.h"
#include "editor/program/ProgramHighlighter.h"
#include "editor/program/ProgramWindows.h"
#include "editor/tips/RichTextLookup.h"
#include "host/HostTypes.h"
#include "host/IViewHost.h"
#include "host/RegularFile.h"
#include "windows/chart/EmbeddedChart.h"

namespace {

constexpr int kRegressionViewKind = 18;

CWordPadView* ViewOf(HostHandle handle) {
  return dynamic_cast<CWordPadView*>(reinterpret_cast<QObject*>(handle));
}

HostHandle HandleOf(QObject* object) { return reinterpret_cast<HostHandle>(object); }

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The next untitled program's title: the template's new-file name and a number.
QString NextUntitledTitle(CDocTemplate& tpl) {
  static int counter = 0;
  return tpl.GetDocString(2) + QString::number(++counter);
}

Document* OpenProgramWindow(CDocTemplate& tpl, const QString& path) {
  auto doc = std::make_unique<CMathDoc>();
  auto* view = new CMathView(doc.get());
  // A file's text is coloured once it is read, not piece by piece.
  view->Highlighter()->Suspend();
  const bool opened = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
  view->Highlighter()->Resume();
  if (!opened) {
    delete view;
    return nullptr;
  }
  doc->SetDocTemplate(&tpl);
  if (path.isEmpty()) doc->SetTitle(NextUntitledTitle(tpl));
  CMathDoc* raw = doc.get();
  auto* frame = new CMathFrame(std::move(doc), view);
  if (!Workbench().AddChildFrame(frame)) frame->show();
  frame->OnUpdateFrameTitle();
  view->setFocus();
  return raw;
}

// The core's calls about program, result and regression views.
class ProgramViewHost : public IViewHost {
 public:
  void AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) override {
    ::AppendMatrixText(ViewOf(view), matrix, precision);
  }
  void InsertBookmarkHeading(HostHandle view, int stringId, int number, std::string_view text) override {
    ::InsertBookmarkHeading(ViewOf(view), stringId, number, FromUtf8(text));
  }
  HostHandle InsertMatrixChart(HostHandle view, const Matrix& matrix, const OutputOptions&, std::string_view title,
                               bool lineBreak) override {
    CWordPadView* target = ViewOf(view);
    if (!target) return 0;
    if (!::InsertMatrixChart(target, &matrix, Workbench().Options().m_resultGraph, FromUtf8(title), lineBreak))
      return 0;
    return view;
  }
  void InsertPageBreak(HostHandle view) override {
    if (CWordPadView* target = ViewOf(view)) target->InsertPageBreak();
  }
  void DrawMarginMarks(HostHandle view) override {
    if (auto* target = dynamic_cast<CRightMathView*>(ViewOf(view))) target->DrawMarginMarks();
  }
  void ShowCharPosition(HostHandle view, int position) override {
    // Each view puts the caret its own way (a large program's view too).
    if (CWordPadView* target = ViewOf(view)) target->showCharPosition(position);
  }
  bool IsRegressionView(HostHandle view) override {
    CWordPadView* target = ViewOf(view);
    return target && target->m_nViewKind == kRegressionViewKind;
  }
  HostHandle OpenProgramFile(std::string_view path) override {
    const QString name = FromUtf8(path);
    if (QMdiSubWindow* frame = FindRichTextFrame(name, true)) {
      if (auto* view = dynamic_cast<CMathView*>(frame->widget())) {
        view->setFocus();
        return HandleOf(view);
      }
    }
    CDocManager* documents = Workbench().Documents();
    auto* doc = documents ? qobject_cast<CWordPadDoc*>(documents->OpenWithTemplate(kSlotProgram, name)) : nullptr;
    auto* view = doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
    if (!view) return 0;
    view->setFocus();
    return HandleOf(view);
  }
  // A program file no window shows, read from disk: a rich-text file gives
  // its plain text, lines ended by CR LF as the windows give theirs.
  bool ReadProgramText(std::string_view path, std::string& text) override {
    std::string bytes, reason;
    FileRefusal refusal;
    return ReadDocumentFile(std::string(path), DocumentFile::kRichText, bytes, refusal) &&
           ProgramTextOfFile(bytes, text, reason);
  }
  void ChooseDefinitionLine(const std::vector<std::string>& lines) override {
    CDefinitionLineDlg dialog(Workbench().MainWindow());
    dialog.m_nResult = 1;
    for (const std::string& line : lines) dialog.m_lines << QString::fromStdString(line);
    dialog.exec();
  }
};

// A result window closes under a running program only when the user ends
// the run; it closes once the run has unwound.
bool MayCloseRunLogWindow(IRunLog& log) {
  for (CMathView* view : OpenProgramViews()) {
    if (view->RunLog() != &log || !view->IsBusy()) continue;
    if (ShowMessageBox(Str(64270), kIconQuestion | kBoxYesNo, log.Window()) == kAnswerYes)
      view->CancelRunAndClose(log.Window());
    return false;
  }
  return true;
}

// The simulation help of the Help menu, wherever the focus is: its target
// is the active window's program view, or none.
class SimulationHelpCommand : public CommandTarget {
 public:
  bool handleCommand(int id) override {
    if (id != kSimulationHelpId) return false;
    CSimuHelpDlg dialog(Workbench().MainWindow());
    // The active child window's widget: its view.
    dialog.m_pTargetView = qobject_cast<CMathView*>(Workbench().ActiveChildFrame());
    dialog.exec();
    return true;
  }
  bool updateCommand(int id, CommandState&) override { return id == kSimulationHelpId; }

 private:
  static constexpr int kSimulationHelpId = 32962;
};

const WindowInstaller kProgramInstaller("program windows", 30, [](IWorkbench& workbench, CDocManager& documents) {
  if (CDocTemplate* tpl = documents.GetTemplate(kSlotProgram))
    tpl->SetFactory([tpl](const QString& path) { return OpenProgramWindow(*tpl, path); });
  static ProgramViewHost host;
  workbench.InstallViewHost(&host);
  SetRunLogCloseCheck(&MayCloseRunLogWindow);
  static SimulationHelpCommand simulationHelp;
  CommandRouter::RemoveWorkbenchTarget(&simulationHelp);
  CommandRouter::AddWorkbenchTarget(&simulationHelp);
  workbench.ReplaceOutputEdit(0, new COutputEdit);
  // The stop-point bar's step and stop keys.
  for (auto [id, key] : {std::pair{11027, QKeySequence(Qt::Key_F6)}, std::pair{11028, QKeySequence(Qt::SHIFT | Qt::Key_F5)}}) {
    if (QAction* action = workbench.Action(id)) {
      action->setShortcut(key);
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
  }
});

}  // namespace
