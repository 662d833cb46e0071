/*
 * Ties the folder search to the workbench's commands and to the mouse. The find command either
 * stops a running search or opens the dialog, which works on the same CFindThread; when that
 * thread reports its end, FinishSearch takes over. From a record to its place lead two ways,
 * stepping by command and a double-click caught by an event filter, and both end in
 * OpenFindRecord.
 */
#include "draw/find/FindInFilesService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "app/commands/Cmd.h"
#include "app/commands/CommandRouter.h"
#include "app/shell/Workbench.h"
#include "draw/find/CFindInProjectDlg.h"
#include "draw/find/CFindThread.h"
#include "draw/find/FindInFilesRun.h"
#include "draw/find/FindLocationOpener.h"
#include "editor/logic/OutputLocation.h"

namespace {

// Returned by reference so that the constructor can set the pointer and the destructor can clear
// it.
FindInFilesService*& Current() {
  static FindInFilesService* current = nullptr;
  return current;
}

}  // namespace

FindInFilesService::FindInFilesService() : m_pThread(std::make_unique<CFindThread>()) {
  Current() = this;
  CommandRouter::AddWorkbenchTarget(this);
  // The signal brings the request that was searched, so replacements use that query whatever the
  // dialog holds by now.
  connect(m_pThread.get(), &CFindThread::searchEnded, this,
          [](const std::shared_ptr<FolderSearchOutcome>& outcome, const FolderSearchRequest& request, int pane) {
            FinishSearch(*outcome, request.query, pane);
          });
}

FindInFilesService::~FindInFilesService() {
  CommandRouter::RemoveWorkbenchTarget(this);
  // A service constructed later has taken the pointer over, and it must not be cleared for that
  // one.
  if (Current() == this) Current() = nullptr;
}

FindInFilesService& FindInFilesService::Instance() {
  if (!Current()) {
    // Outside the workbench (tests) the service lives with the application
    // object, whose end stops a search that still runs.
    auto* own = new FindInFilesService;
    // The constructor has already entered the object in Current(), so only its owner is set here.
    own->setParent(QCoreApplication::instance());
  }
  return *Current();
}

bool FindInFilesService::updateCommand(int id, CommandState&) {
  return id == CmdId(Cmd::FindInFiles);
}

bool FindInFilesService::handleCommand(int id) {
  if (id == CmdId(Cmd::FindInFiles)) {
    OnFindInProjectFiles();
    return true;
  }
  if (id == CmdId(Cmd::NextLocation) || id == CmdId(Cmd::PreviousLocation))
    return StepThroughRecords(id == CmdId(Cmd::NextLocation));
  return false;
}

void FindInFilesService::OnFindInProjectFiles() {
  if (m_pThread->IsRunning()) {
    m_pThread->Stop();
    return;
  }
  for (int pane : {1, 2}) WatchFindPane(Workbench().OutputEdit(pane));
  CFindInProjectDlg dialog(*m_pThread);
  dialog.exec();
}

bool FindInFilesService::StepThroughRecords(bool forward) {
  // The find pane the output bar shows (the other is hidden on its tab).
  for (int pane : {1, 2}) {
    QPlainTextEdit* edit = Workbench().OutputEdit(pane);
    // Comparing meta objects, unlike a cast, also turns away classes derived from QPlainTextEdit
    // that have their own.
    if (!edit || !edit->isVisible() || edit->metaObject() != &QPlainTextEdit::staticMetaObject) continue;
    // Stepping starts at the caret's line. OpenFindRecord moves the caret to the record it opens,
    // so the next step goes on from there.
    StepThroughLocations(edit->textCursor().blockNumber(), edit->document()->blockCount(), forward,
                         [edit](int line) { return OpenFindRecord(edit, line) ? 1 : 0; });
    return true;
  }
  return false;
}

void FindInFilesService::WatchFindPane(QPlainTextEdit* pane) {
  // An edit of a class of its own (the output edit of the program editor)
  // opens its lines itself.
  if (!pane || pane->metaObject() != &QPlainTextEdit::staticMetaObject) return;
  // The property marks an edit already watched, so this can be called again before each dialog.
  if (pane->property("cbFindPaneWatched").toBool()) return;
  pane->setProperty("cbFindPaneWatched", true);
  // A scroll area's mouse events arrive at its viewport; eventFilter therefore finds the edit as
  // the parent of the watched object.
  pane->viewport()->installEventFilter(this);
}

bool FindInFilesService::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto* pane = qobject_cast<QPlainTextEdit*>(watched->parent());
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (pane && mouse->button() == Qt::LeftButton) {
      const int line = pane->cursorForPosition(mouse->position().toPoint()).blockNumber();
      // Only a double-click that opened something is swallowed; otherwise the edit handles it as
      // usual.
      if (OpenFindRecord(pane, line)) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
