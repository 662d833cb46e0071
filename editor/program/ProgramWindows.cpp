/*
 * Keeps a list of guarded pointers to program views, and searches the child frames for a document
 * by name. A destroyed view leaves a null entry behind, which the listing skips and the next
 * unregistering removes. The frame search does not use that list; it walks the widgets afresh at
 * each call.
 */
#include "editor/program/ProgramWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/commands/CommandRouter.h"
#include "app/shell/Document.h"
#include "app/shell/Workbench.h"
#include "editor/program/CMathView.h"

namespace {

QList<QPointer<CMathView>>& Views() {
  static QList<QPointer<CMathView>> views;
  return views;
}

QList<QMdiSubWindow*> ChildFrames() {
  if (QWidget* main = Workbench().MainWindow()) return main->findChildren<QMdiSubWindow*>();
  QList<QMdiSubWindow*> frames;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) frames << frame;
  return frames;
}

}  // namespace

QList<CMathView*> OpenProgramViews() {
  QList<CMathView*> views;
  for (const QPointer<CMathView>& view : Views())
    if (view) views << view;
  return views;
}

void RegisterProgramView(CMathView* view) { Views().append(view); }

void UnregisterProgramView(CMathView* view) {
  Views().removeIf([view](const QPointer<CMathView>& p) { return !p || p == view; });
}

QMdiSubWindow* FindRichTextFrame(const QString& name, bool activate) {
  // Otherwise an empty name would match a document with neither path nor title.
  if (name.isEmpty()) return nullptr;
  for (QMdiSubWindow* frame : ChildFrames()) {
    auto* view = dynamic_cast<DocumentView*>(frame->widget());
    Document* doc = view ? view->viewDocument() : nullptr;
    if (!doc) continue;
    // A document that has a path is matched by the path alone; its title does not find it.
    const QString key = doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (activate) {
      // A frame outside any MDI area can only be activated as a window of its own.
      if (frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
      else
        frame->activateWindow();
    }
    return frame;
  }
  return nullptr;
}
