/*
 * Carries one find request from its scope to the records in a find pane. A folder request is
 * checked first and then either exports the open windows or starts the worker, whose outcome
 * reaches FinishSearch later, through the service's searchEnded connection. The other scopes are
 * searched here before the call returns: the data scopes end with a total line, while the file
 * scopes build a list, search it and hand the outcome to FinishSearch at once. FinishSearch is
 * therefore the common end of both file routes, and the one place here where planned replacements
 * and link lines are carried out.
 */
#include "draw/find/FindInFilesRun.h"

#include <QFileInfo>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "app/commands/CommandRouter.h"
#include "app/shell/ProjectDocument.h"
#include "app/shell/Document.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "draw/find/CFindThread.h"
#include "draw/find/CFindInProjectDlg.h"
#include "draw/find/FindPane.h"
#include "draw/find/FindWindows.h"
#include "draw/html/HtmlPageText.h"
#include "draw/logic/find/FindRecords.h"
#include "draw/logic/find/FolderWalk.h"
#include "draw/logic/find/LinkList.h"
#include "draw/logic/find/PlayerExport.h"
#include "editor/richtext/CWordPadView.h"
#include "host/HostTypes.h"
#include "panes/CLeftListCtrl.h"
#include "panes/logic/ListFind.h"

namespace {

// These ids are looked up with Str, and some of the strings are formats for cformat. Their
// placeholders must keep the order of the arguments below: file count then match count for the
// replace question, line count then file names for the links, folder then file count for the
// export.
constexpr int kConfirmReplaceString = 64336;
constexpr int kReplaceCancelledString = 64337;
constexpr int kNoFolderString = 64338;
constexpr int kSearchRunningString = 64339;
constexpr int kFolderMissingString = 64340;
constexpr int kConfirmLinksString = 64341;
constexpr int kConfirmExportString = 64342;
constexpr int kReplacedInWindowString = 64343;

// The summary text of a result file: "summary.rtf" in the folder named
// after the file (run1.cbr -> run1/summary.rtf).
std::string ResultSummaryPath(const std::string& path) {
  // completeBaseName drops only the last suffix, so a.b.cbr gives the folder a.b and not a.
  const QFileInfo info(QString::fromStdString(path));
  return (info.path() + "/" + info.completeBaseName() + "/summary.rtf").toStdString();
}

// A result entry carries two different paths, its summary text first and the listed file second;
// for other entries both are the same. With no project open the list still gets the untitled
// windows.
std::vector<ListedFile> ProjectFiles() {
  std::vector<ListedFile> files;
  if (ProjectDocument* project = Workbench().Project()) {
    for (int list : {2, 3, 4}) {
      for (const QString& entry : project->FileList(list)) {
        const std::string path = entry.toStdString();
        const bool result = entry.endsWith(".cbr", Qt::CaseInsensitive);
        files.push_back({result ? ResultSummaryPath(path) : path, path, false, {}});
      }
    }
  }
  // Windows whose documents have no file are searched in place.
  for (const OpenTextWindow& window : OpenTextWindows())
    if (window.view && window.path.isEmpty())
      files.push_back({window.title.toStdString(), window.title.toStdString(), true,
                       window.view->GetPlainText().toStdString()});
  return files;
}

// The list stays empty when the active window is no program or result view, and the search then
// runs over nothing. A window with a file is listed by path without its text; one without a file
// brings its text along, under its title.
std::vector<ListedFile> CurrentFile() {
  std::vector<ListedFile> files;
  CWordPadView* view = ActiveProgramOrResultView();
  if (!view) return files;
  Document* doc = view->viewDocument();
  const QString path = doc ? doc->GetPathName() : QString();
  if (!path.isEmpty()) {
    files.push_back({path.toStdString(), path.toStdString(), false, {}});
  } else {
    const std::string title = doc ? doc->GetTitle().toStdString() : std::string();
    files.push_back({title, title, true, view->GetPlainText().toStdString()});
  }
  return files;
}

}  // namespace

// The checks of a folder request come before the header is written, because WriteHeader clears the
// pane: a request refused by them leaves the earlier records standing.
FindStart RunFindRequest(const FindRequest& request, CFindThread& thread) {
  const int pane = request.toPane2 ? 2 : 1;
  if (request.scope == CFindInProjectDlg::kFolder) {
    // An empty folder would make the walk take whatever folder the process
    // stands in; it is asked for instead.
    if (request.folder.empty()) {
      ShowMessageBox(Str(kNoFolderString), kIconExclamation);
      return FindStart::kRefused;
    }
    if (!IsSearchableFolder(request.folder)) {
      ShowMessageBox(cformat(Str(kFolderMissingString), request.folder.c_str()), kIconExclamation);
      return FindStart::kRefused;
    }
    // The search text itself can ask for the export. It is tested ahead of the running check, so a
    // folder search in progress does not hold an export back.
    if (IsPlayerExportText(request.query.text)) {
      ExportWindowsForPlayer(request.folder);
      return FindStart::kStarted;
    }
    // This has to come before the header, which would otherwise wipe the pane while the running
    // search may still be writing into it.
    if (thread.IsRunning()) {
      ShowMessageBox(Str(kSearchRunningString), kIconExclamation);
      return FindStart::kRefused;
    }
    // This writer lives only for the header; CFindThread holds a writer of its own for the records
    // that follow.
    FindPaneWriter(pane).WriteHeader(QString::fromStdString(request.query.text));
    FolderSearchRequest folder;
    folder.query = request.query;
    folder.folder = request.folder;
    folder.masks = request.masks;
    folder.subFolders = request.subFolders;
    if (!thread.Start(folder, pane)) {
      ShowMessageBox("Cannot Start to Find.");
      return FindStart::kRefused;
    }
    return FindStart::kStarted;
  }

  FindPaneWriter writer(pane);
  writer.WriteHeader(QString::fromStdString(request.query.text));
  WaitCursor wait;
  if (request.scope == CFindInProjectDlg::kDataNames || request.scope == CFindInProjectDlg::kDataAll) {
    int found = 0;
    // Without a variable list pane the cast gives null, found stays 0 and the total line is still
    // written.
    if (auto* list = qobject_cast<CLeftListCtrl*>(Workbench().GetPane(kPaneVariableList))) {
      FindOptions options;
      options.matchCase = request.query.match.matchCase;
      options.wholeWord = request.query.match.wholeWord;
      options.namesOnly = request.scope == CFindInProjectDlg::kDataNames;
      // The list gets the pane's edit itself, not the writer; only the count comes back, for the
      // total line.
      found = list->FindAllItems(QString::fromStdString(request.query.text), options, writer.edit());
    }
    writer.Write(find_records::Total(found));
    return FindStart::kSearched;
  }
  const bool project = request.scope == CFindInProjectDlg::kProjectFiles;
  const FolderSearchOutcome outcome =
      RunListSearch(project ? ProjectFiles() : CurrentFile(), request.query, writer, UiTextSources(), project);
  // FinishSearch makes a second writer for the same pane. That loses nothing, since only
  // WriteHeader clears and the other writes append.
  FinishSearch(outcome, request.query, pane);
  return FindStart::kSearched;
}

// The replacements and the link lines are two separate questions: declining the first does not
// skip the second.
void FinishSearch(const FolderSearchOutcome& outcome, const FindQuery& query, int pane) {
  if (outcome.stopped) return;
  FindPaneWriter writer(pane);
  if (!outcome.plans.empty()) {
    long long matches = 0;
    // The question names files and matches: two plans with 3 and 4 matches ask about 2 files and 7
    // replacements.
    for (const ReplacePlan& plan : outcome.plans) matches += plan.matches;
    const QString question =
        cformat(Str(kConfirmReplaceString), static_cast<int>(outcome.plans.size()), static_cast<int>(matches));
    if (ShowMessageBox(question, kBoxYesNo | kIconQuestion) != kAnswerYes) {
      writer.WriteText(Str(kReplaceCancelledString) + "\n");
    } else {
      WaitCursor wait;
      const TextSources sources = UiTextSources();
      // Below the search's total, under a heading of their own, so that
      // the pane does not read as more hits after the total.
      writer.Write(find_records::Separator());
      writer.Write(find_records::ReplacementsHeading(query.replacement));
      long long replaced = 0;
      for (const ReplacePlan& plan : outcome.plans) {
        // The total adds up what each call returns, not plan.matches, so it can differ from the
        // number in the question. ReplaceInOpenWindow is handed in for text that has to be changed
        // in a window.
        const long long count = ApplyReplacePlan(plan, query, writer, sources, ReplaceInOpenWindow);
        replaced += count;
        if (count > 0 && plan.inWindow) writer.WriteText("  (" + Str(kReplacedInWindowString) + ")\n");
      }
      writer.Write(find_records::ReplacementsTotal(replaced));
    }
  }
  if (!outcome.links.empty()) {
    int lines = 0;
    QStringList targets;
    // Each target is one file to append to: two targets with 2 and 3 lines ask about 5 lines and
    // show the two names on separate lines.
    for (const auto& [target, list] : outcome.links) {
      lines += static_cast<int>(list.size());
      targets << QString::fromStdString(target);
    }
    const QString question = cformat(Str(kConfirmLinksString), lines, qUtf8Printable(targets.join('\n')));
    if (ShowMessageBox(question, kBoxYesNo | kIconQuestion) == kAnswerYes) {
      for (const auto& [target, list] : outcome.links) AppendLinkLines(target, list, writer);
    }
  }
}

void ExportWindowsForPlayer(const std::string& folder) {
  // The active window first, then the others from the most recently used.
  std::vector<PlayerFile> files;
  if (QMdiArea* area = WorkbenchMdiArea()) {
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Qt lists the most recently activated window last in this order, so reversing puts the active
    // one first.
    std::reverse(order.begin(), order.end());
    for (QMdiSubWindow* child : order) {
      QWidget* widget = child->widget();
      if (!widget) continue;
      QString text, name;
      // The view may be the child's widget itself or sit somewhere inside it.
      auto* view = qobject_cast<CWordPadView*>(widget);
      if (!view) view = widget->findChild<CWordPadView*>();
      Document* doc = nullptr;
      if (view) {
        text = view->GetWindowText();
        doc = view->viewDocument();
      } else if (!HtmlWindowText(widget, text)) {
        continue;
      } else if (auto* shown = dynamic_cast<DocumentView*>(widget)) {
        doc = shown->viewDocument();
      }
      if (doc) name = doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
      else name = child->windowTitle();
      if (text.isEmpty()) continue;
      // One window can give several files, so the question below counts files and not windows.
      std::vector<PlayerFile> more = SplitTextForPlayer(text.toStdString(), PlayerFileStem(name.toStdString()));
      files.insert(files.end(), more.begin(), more.end());
    }
  }
  // When no window had text, written stays 0 and the closing message still appears with that
  // number. A declined question returns without it.
  int written = 0;
  if (!files.empty()) {
    const QString question = cformat(Str(kConfirmExportString), folder.c_str(), static_cast<int>(files.size()));
    if (ShowMessageBox(question, kBoxYesNo | kIconQuestion) != kAnswerYes) return;
    std::vector<std::string> failed;
    written = WritePlayerFiles(folder, files, failed);
    for (const std::string& path : failed) ShowMessageBox(QString::fromStdString("Can not create file " + path));
  }
  ShowMessageBox(cformat("%d text file(s) have been created for iPod under the folder:\n\r%s.", written,
                         folder.c_str()));
}
