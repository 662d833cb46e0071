/*
 * Opens a new window for a text, trying the program template first. Control leaves that branch
 * early only once a text view has been found; a missing template, a refused new document or a
 * frame without such a view falls through to building the view by hand. The title is used only on
 * that second path.
 */
#include "draw/html/HtmlTextWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "util/DocumentKind.h"

QWidget* OpenTextInProgramWindow(const QString& text, const QString& title) {
  IWorkbench& bench = Workbench();
  CDocManager* documents = bench.Documents();
  CDocTemplate* programs = documents ? documents->GetTemplate(kSlotProgram) : nullptr;
  if (programs && programs->IsAvailable()) {
    if (documents->OpenNewDocument(kSlotProgram)) {
      QWidget* frame = bench.ActiveChildFrame();
      auto* view = qobject_cast<CWordPadView*>(frame);
      // The active frame may be the text view itself or merely contain it.
      if (!view && frame) view = frame->findChild<CWordPadView*>();
      if (view) {
        view->SetWindowText(text);
        if (QWidget* window = view->window()) window->update();
        return view;
      }
    }
  }
  // Until program windows can be made, a plain-text window of the
  // rich-text view holds the text (saved as a text file).
  auto* doc = new CWordPadDoc;
  doc->SetFileKind(kDocPlainText, true);
  auto* view = new CWordPadView(doc);
  // The view becomes the document's Qt parent, so closing the window deletes both.
  doc->setParent(view);
  view->setAttribute(Qt::WA_DeleteOnClose);
  doc->SetTitle(title.isEmpty() ? QStringLiteral("Text") : title);
  view->setWindowTitle(doc->GetTitle() + "[*]");
  view->SetWindowText(text);
  doc->SetModifiedFlag(false);
  if (QMdiSubWindow* child = bench.AddChildFrame(view)) child->setWindowTitle(doc->GetTitle());
  return view;
}
