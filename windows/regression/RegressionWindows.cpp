#include "windows/regression/RegressionWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "app/shell/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "windows/forms/NewDocumentFrame.h"
#include "windows/regression/CRegressDoc.h"
#include "windows/regression/CRegressFrame.h"

Document* OpenRegressionDocument(CDocTemplate* tpl, const QString& path) {
  static UntitledTitles untitled("回归视窗");
  auto* frame = NewDocumentFrame<CRegressDoc, CRegressFrame>(tpl, path, untitled);
  if (!frame) return nullptr;
  if (QMdiSubWindow* sub = Workbench().AddChildFrame(frame)) {
    // A window that is not maximised (the user's choice of the main frame)
    // opens at its usual size, within the room the main window has.
    if (!sub->isMaximized() && sub->mdiArea()) sub->resize(QSize(900, 600).boundedTo(sub->mdiArea()->size()));
  } else {
    frame->show();
  }
  frame->MakeCurrent();
  frame->OnUpdateFrameTitle();
  return frame->GetDocument();
}

bool ShowRegressionResultInWindow(HostHandle handle, const CRegressEquation& equation) {
  CRegressFrame* frame = CRegressFrame::FromHandle(handle);
  if (!frame) return false;
  frame->ShowResult(equation);
  return true;
}
