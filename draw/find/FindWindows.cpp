/*
 * Finds the rich-text views in the workbench's child windows and reads or changes their text for
 * the search. OpenTextWindows is the base: the snapshot for the worker, the lookup by path and the
 * readers in UiTextSources go through its list. A window is known by its document's path, or by
 * its title when it has none, and ReplaceInOpenWindow finds it again by the same key.
 */
#include "draw/find/FindWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextDocument>

#include "app/application/WordDocumentText.h"
#include "app/shell/Document.h"
#include "app/shell/Workbench.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "editor/richtext/CWordPadView.h"
#include "util/TextCase.h"

QMdiArea* WorkbenchMdiArea() {
  QWidget* main = Workbench().MainWindow();
  return main ? main->findChild<QMdiArea*>() : nullptr;
}

QList<OpenTextWindow> OpenTextWindows() {
  QList<OpenTextWindow> windows;
  QMdiArea* area = WorkbenchMdiArea();
  if (!area) return windows;
  for (QMdiSubWindow* child : area->subWindowList()) {
    auto* view = child->widget() ? child->widget()->findChild<CWordPadView*>() : nullptr;
    // The child's own widget wins over a view nested inside it.
    if (auto* own = qobject_cast<CWordPadView*>(child->widget())) view = own;
    if (!view) continue;
    Document* doc = view->viewDocument();
    // A view without a document gets an empty path and the window's caption, and so counts as a
    // window without a file.
    windows.append({view, doc ? doc->GetPathName() : QString(), doc ? doc->GetTitle() : child->windowTitle()});
  }
  return windows;
}

CWordPadView* ActiveProgramOrResultView() {
  QMdiArea* area = WorkbenchMdiArea();
  QMdiSubWindow* child = area ? area->activeSubWindow() : nullptr;
  if (!child || !child->widget()) return nullptr;
  auto* view = qobject_cast<CWordPadView*>(child->widget());
  if (!view) view = child->widget()->findChild<CWordPadView*>();
  // Only view kinds 9 and 11 count; with another kind active the result is null, as with no
  // window.
  return view && (view->m_nViewKind == 9 || view->m_nViewKind == 11) ? view : nullptr;
}

std::map<std::string, std::string> SnapshotWindowTexts() {
  std::map<std::string, std::string> texts;
  // Untitled windows are left out, as they have no path to serve as key. If two windows show the
  // same path, the later one's text stays.
  for (const OpenTextWindow& window : OpenTextWindows())
    if (window.view && !window.path.isEmpty())
      texts[window.path.toStdString()] = window.view->GetPlainText().toStdString();
  return texts;
}

namespace {

// The view that shows a file, or the untitled window of that title.
CWordPadView* ViewOfPath(const std::string& path) {
  const QString key = QString::fromStdString(path);
  for (const OpenTextWindow& window : OpenTextWindows())
    if (window.view && (window.path.isEmpty() ? window.title == key : window.path == key)) return window.view;
  return nullptr;
}

}  // namespace

bool ReadWordDocumentText(const std::string& path, std::string& text, std::string& record) {
  // The length is tested first, because size() - 5 would wrap around for a shorter path and substr
  // would throw. Case does not matter: Report.DOCX passes.
  const bool docx = path.size() >= 5 && EqualIgnoringCase(std::string_view(path).substr(path.size() - 5), ".docx");
  if (!docx) {
    // Only the word processor reads other formats; it is not started here.
    record = "  Can't not start Word " + path + "\r\n";
    return false;
  }
  // A refused or damaged document leaves the record to the search: "Can't open".
  std::string reason;
  return ReadDocxFile(path, text, reason);
}

TextSources UiTextSources() {
  TextSources sources;
  // False tells the caller that no window shows the path; otherwise the text is the window's, with
  // edits not yet saved.
  sources.openWindowText = [](const std::string& path, std::string& text) {
    CWordPadView* view = ViewOfPath(path);
    if (!view) return false;
    text = view->GetPlainText().toStdString();
    return true;
  };
  sources.wordDocumentText = ReadWordDocumentText;
  sources.readWorkbook = ReadWorkbookFile;
  return sources;
}

bool ReplaceInOpenWindow(const std::string& path, const std::vector<std::pair<long long, long long>>& ranges,
                         const std::string& replacement) {
  CWordPadView* view = ViewOfPath(path);
  // Nothing is touched when the window has gone or there is nothing to replace, and false reports
  // that.
  if (!view || ranges.empty()) return false;
  QTextCursor cursor(view->document());
  cursor.beginEditBlock();
  const QString with = QString::fromStdString(replacement);
  // From the last range back, so earlier ranges keep their positions.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    cursor.setPosition(static_cast<int>(it->first));
    cursor.setPosition(static_cast<int>(it->second), QTextCursor::KeepAnchor);
    cursor.insertText(with);
  }
  cursor.endEditBlock();
  if (Document* doc = view->viewDocument()) doc->SetModifiedFlag(true);
  return true;
}
