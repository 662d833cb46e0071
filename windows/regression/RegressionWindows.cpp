#include "windows/regression/RegressionWindows.h"

#include <QMdiSubWindow>
#include <memory>

#include "app/docs/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "windows/regression/CRegressDoc.h"
#include "windows/regression/CRegressFrame.h"

namespace {

// "回归视窗1", "回归视窗2", ...: the next name of an untitled window.
QString NextUntitledTitle(CDocTemplate* tpl) {
  static int count = 0;
  QString base = tpl ? tpl->GetDocString(2) : QString();
  if (base.isEmpty()) base = QString::fromUtf8("回归视窗");
  return base + QString::number(++count);
}

}  // namespace

Document* OpenRegressionDocument(CDocTemplate* tpl, const QString& path) {
  auto doc = std::make_unique<CRegressDoc>();
  CRegressDoc* raw = doc.get();
  doc->SetDocTemplate(tpl);
  auto* frame = new CRegressFrame(std::move(doc));
  const bool opened = path.isEmpty() ? raw->OnNewDocument() : raw->OnOpenDocument(path);
  if (!opened) {
    delete frame;
    return nullptr;
  }
  if (path.isEmpty()) raw->SetTitle(NextUntitledTitle(tpl));
  if (QMdiSubWindow* sub = Workbench().AddChildFrame(frame)) {
    sub->resize(900, 600);
    frame->MakeCurrent();
  } else {
    frame->show();
    frame->MakeCurrent();
  }
  frame->OnUpdateFrameTitle();
  return raw;
}

bool ShowRegressionResultInWindow(HostHandle handle, const CRegressEquation& equation) {
  CRegressFrame* frame = CRegressFrame::FromHandle(handle);
  if (!frame) return false;
  frame->ShowResult(equation);
  return true;
}
