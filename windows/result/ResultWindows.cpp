/*
 * Opens a result window by building document and frame together, placing the frame in the main
 * window or showing it on its own, and refreshing its title last.
 */
#include "windows/result/ResultWindows.h"

#include <QMdiSubWindow>
#include <memory>

#include "app/shell/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "windows/forms/NewDocumentFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

Document* OpenResultDocument(CDocTemplate* tpl, const QString& path) {
  // Static, so that successive untitled windows share one title source.
  static UntitledTitles untitled("结果");
  auto* frame = NewDocumentFrame<CResultDoc, CResultFrame>(tpl, path, untitled);
  if (!frame) return nullptr;
  if (QMdiSubWindow* sub = Workbench().AddChildFrame(frame)) {
    sub->setWindowTitle(frame->windowTitle());
    frame->MakeCurrent();
  } else {
    frame->show();
  }
  frame->OnUpdateFrameTitle();
  return frame->GetDocument();
}
