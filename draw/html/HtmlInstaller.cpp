// The HTML windows join the workbench: the web-page template (.htm, .html,
// .mht and web addresses) opens its files in the HTML view.
#include <QMdiSubWindow>

#include "app/shell/DocumentManager.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "draw/html/CMfcieDoc.h"
#include "draw/html/CMfcieView.h"

namespace {

Document* OpenHtmlWindow(const QString& path) {
  auto* doc = new CMfcieDoc;
  auto* view = new CMfcieView(doc);
  QMdiSubWindow* frame = Workbench().AddChildFrame(view);
  if (!frame) view->setAttribute(Qt::WA_DeleteOnClose);
  if (!path.isEmpty() && !doc->OnOpenDocument(path)) {
    if (frame) frame->close();
    else view->deleteLater();
    return nullptr;
  }
  if (frame) frame->setWindowTitle(doc->GetTitle());
  QObject::connect(doc, &Document::titleChanged, view, [view, doc] {
    if (auto* child = qobject_cast<QMdiSubWindow*>(view->parentWidget())) child->setWindowTitle(doc->GetTitle());
  });
  return doc;
}

const WindowInstaller kHtmlInstaller("HTML view", 60, [](IWorkbench&, CDocManager& documents) {
  if (CDocTemplate* pages = documents.GetTemplate(kSlotWebPage)) pages->SetFactory(OpenHtmlWindow);
});

}  // namespace
