/*
 * Turns one line of a find pane into an open, positioned document. The line is parsed into a file
 * and a range, then the routes are tried in order: a web page opens with its terms marked, a text
 * already in a window is brought forward, the host opens the file at the position, and last the
 * workbench simply opens it.
 */
#include "draw/find/FindLocationOpener.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "app/commands/CommandRouter.h"
#include "app/shell/Document.h"
#include "app/shell/Workbench.h"
#include "draw/find/FindWindows.h"
#include "draw/html/CMfcieDoc.h"
#include "draw/html/CMfcieView.h"
#include "draw/logic/find/FindLocation.h"
#include "editor/richtext/CWordPadView.h"
#include "host/Host.h"
#include "util/DocumentKind.h"

namespace {

// The rich-text view that shows path, brought forward.
CWordPadView* ShowOpenWindow(const QString& path) {
  // A window without a file is matched by its title, the name its records carry. The comparison is
  // exact, so a path spelled differently does not find its window.
  QMdiArea* area = WorkbenchMdiArea();
  for (const OpenTextWindow& window : OpenTextWindows()) {
    if (!window.view) continue;
    if ((window.path.isEmpty() ? window.title : window.path) != path) continue;
    if (area)
      for (QMdiSubWindow* child : area->subWindowList())
        if (child->isAncestorOf(window.view)) area->setActiveSubWindow(child);
    return window.view;
  }
  return nullptr;
}

// The caret is placed first and a range is selected only when it is not empty: 120 to 125 selects
// five characters, 120 to 120 leaves just the caret. A view without these interfaces only gets the
// focus.
void SelectInView(QWidget* view, long long start, long long end) {
  if (auto* caret = dynamic_cast<CaretPlacement*>(view)) caret->showCharPosition(static_cast<int>(start));
  if (auto* range = dynamic_cast<SelectionRange*>(view); range && end > start)
    range->setSelectionRange(static_cast<int>(start), static_cast<int>(end));
  view->setFocus();
}

}  // namespace

bool OpenFindRecord(QPlainTextEdit* pane, int line) {
  if (!pane) return false;
  const QTextBlock block = pane->document()->findBlockByNumber(line);
  if (!block.isValid()) return false;
  const FindLocation location = ParseFindLocation(block.text().toStdString());
  if (!location.Valid()) return false;
  // Selecting the record shows which one was opened and leaves the caret on its line, where the
  // next step forward or back begins.
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  pane->setTextCursor(cursor);
  const QString path = QString::fromStdString(location.file);

  if (GetDocumentKind(location.file) == kDocWebPage) {
    // The page with the search's terms marked (from the pane's header).
    Document* doc = Workbench().OpenFile(path);
    auto* html = qobject_cast<CMfcieDoc*>(doc);
    if (html && html->GetFirstView()) {
      const QString header = pane->document()->firstBlock().text();
      QStringList terms;
      for (const std::string& term : HeaderSearchTerms(header.toStdString())) terms << QString::fromStdString(term);
      html->GetFirstView()->HighlightSearchText(terms.join(" or "));
    }
    return true;
  }
  if (CWordPadView* view = ShowOpenWindow(path)) {
    // A negative start means the record names a file but no position; the window is shown and its
    // selection left alone.
    if (location.start >= 0) SelectInView(view, location.start, location.end);
    Workbench().SetStatusText(block.text());
    return true;
  }
  // A file that no window shows opens where its kind sends it.
  if (location.start >= 0 && Host().OpenFileAtPosition(location.file, static_cast<int>(location.start))) {
    // The file may now be shown by a rich-text view, which is then given the whole range, since
    // the host was told only the start.
    if (CWordPadView* view = ShowOpenWindow(path)) SelectInView(view, location.start, location.end);
    Workbench().SetStatusText(block.text());
    return true;
  }
  Workbench().OpenFile(path);
  if (CWordPadView* view = ShowOpenWindow(path); view && location.start >= 0)
    SelectInView(view, location.start, location.end);
  return true;
}
