#pragma once
// The open windows that find in files reads: the rich-text views of the
// workbench's child windows (program, result and regression windows and
// plain text windows), each with its document's path or title and a copy
// of its text. Used on the user-interface thread only.
#include <QList>
#include <QPointer>
#include <QString>
#include <map>
#include <string>

#include "draw/logic/find/FileSearch.h"

class CWordPadView;
class QMdiArea;

struct OpenTextWindow {
  QPointer<CWordPadView> view;
  QString path;    // empty for a window without a file
  QString title;
};

// The workbench's MDI area, or null (window tests without a main window).
QMdiArea* WorkbenchMdiArea();
// The rich-text views of the child windows, in window order.
QList<OpenTextWindow> OpenTextWindows();
// The view of the active child window when it is a program or result view.
CWordPadView* ActiveProgramOrResultView();

// Copies of the texts of the windows that show files, by path: what the
// worker searches instead of the file while the file is open.
std::map<std::string, std::string> SnapshotWindowTexts();

// The readers of the user-interface thread: open windows first, word
// documents (.docx read here; other word-processor files need the word
// processor, which is not run) and workbooks.
TextSources UiTextSources();
// Reads a .docx document's text; the ".doc" record otherwise.
bool ReadWordDocumentText(const std::string& path, std::string& text, std::string& record);

// Replaces the editor ranges of an open window's text, as one undoable
// edit; the window's document becomes modified, nothing is saved.
bool ReplaceInOpenWindow(const std::string& path, const std::vector<std::pair<long long, long long>>& ranges,
                         const std::string& replacement);
