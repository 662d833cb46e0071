// The drawing windows join the workbench: drawing files (".cbv") open in a
// drawing window of their own, the main window gets the drawing menu
// (shown while a drawing window is active) and the model structure popup.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/DocumentManager.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CDrawView.h"
#include "draw/view/CSplitFrame.h"
#include "draw/view/DrawMenus.h"

CDrawDoc* OpenDrawingWindow(const QString& path) {
  auto doc = std::make_unique<CDrawDoc>();
  if (path.isEmpty()) {
    doc->OnNewDocument();
    // A new drawing is called by its kind and a number, as new windows are.
    static int s_nUntitled = 0;
    CDocManager* documents = Workbench().Documents();
    const CDocTemplate* drawings = documents ? documents->GetTemplate(kSlotDrawing) : nullptr;
    const QString kind = drawings ? drawings->GetDocString(1) : QString();
    doc->SetTitle((kind.isEmpty() ? QString::fromUtf8("描画文件") : kind) + QString::number(++s_nUntitled));
  } else if (!doc->OnOpenDocument(path)) {
    return nullptr;
  }
  CDrawDoc* opened = doc.release();
  auto* frame = new CSplitFrame(opened);
  if (QMdiSubWindow* child = Workbench().AddChildFrame(frame)) {
    child->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    frame->show();
  }
  if (CDrawView* view = frame->GetActiveView()) view->setFocus();
  return opened;
}

namespace {

const WindowInstaller kDrawingInstaller("drawings", 40, [](IWorkbench& workbench, CDocManager& documents) {
  if (CDocTemplate* drawings = documents.GetTemplate(kSlotDrawing))
    drawings->SetFactory([](const QString& path) -> Document* { return OpenDrawingWindow(path); });
  QWidget* main = workbench.MainWindow();
  InstallDrawMenus(main);
  if (auto* area = main ? main->findChild<QMdiArea*>() : nullptr) {
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* child) {
      ShowDrawMenu(child && qobject_cast<CSplitFrame*>(child->widget()));
    });
  }
});

}  // namespace
