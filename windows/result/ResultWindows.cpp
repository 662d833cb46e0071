#include "windows/result/ResultWindows.h"

#include <QMdiSubWindow>
#include <memory>

#include "app/docs/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

// "结果1", "结果2", ...: the next name of an untitled result.
QString NextUntitledTitle(CDocTemplate* tpl) {
  static int count = 0;
  QString base = tpl ? tpl->GetDocString(2) : QString();
  if (base.isEmpty()) base = QString::fromUtf8("结果");
  return base + QString::number(++count);
}

}  // namespace

Document* OpenResultDocument(CDocTemplate* tpl, const QString& path) {
  auto doc = std::make_unique<CResultDoc>();
  CResultDoc* raw = doc.get();
  doc->SetDocTemplate(tpl);
  auto* frame = new CResultFrame(std::move(doc));
  const bool opened = path.isEmpty() ? raw->OnNewDocument() : raw->OnOpenDocument(path);
  if (!opened) {
    delete frame;
    return nullptr;
  }
  if (path.isEmpty()) raw->SetTitle(NextUntitledTitle(tpl));
  if (QMdiSubWindow* sub = Workbench().AddChildFrame(frame)) {
    sub->setWindowTitle(frame->windowTitle());
    frame->MakeCurrent();
  } else {
    frame->show();
  }
  frame->OnUpdateFrameTitle();
  return raw;
}
