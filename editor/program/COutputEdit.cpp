/*
 * Turns a line of compile and run messages into a jump to the place it names. A double-click or a
 * step of GoToNextLocation ends in OpenLocation, which selects the line, parses its text and
 * passes control to the variable list, the workbench or the text view showing the file. The
 * selected line is also the shared state of the stepping, since the next step starts from the
 * caret. Hovering finds no name here; it reuses the one InfoTips holds.
 */
#include "editor/program/COutputEdit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "app/commands/CommandRouter.h"
#include "app/shell/ProjectDocument.h"
#include "app/shell/Document.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "editor/logic/OutputLocation.h"
#include "editor/program/CRightMathView.h"
#include "editor/program/ProgramWindows.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/tips/InfoTips.h"
#include "host/HostTypes.h"
#include "host/ProcessState.h"
#include "services/UiEvaluation.h"
#include "util/DocumentKind.h"

namespace {

constexpr int kLineLimit = 779;
constexpr int kTextLimit = 260000;

// A colon after the first character counts as a drive, so C:\a and C:a both pass; a bare file name
// does not.
bool IsFullPath(const QString& path) {
  return (path.size() > 1 && path.indexOf(':') >= 1) || path.startsWith("\\\\") || QDir::isAbsolutePath(path);
}

// Program and result files are what an output line may open.
bool IsProgramOrResultFile(const QString& path) {
  if (path.endsWith(".cbr", Qt::CaseInsensitive)) return true;
  switch (GetDocumentKind(path.toStdString())) {
    case kDocProgram:
    case kDocRichText:
    case kDocPlainText: return true;
    default: return false;
  }
}

// Both paths are made absolute and cleaned, so ".." is resolved before the comparison. The added
// slash keeps C:/work2/a out of the folder C:/work. Without a saved project the answer is false,
// and OpenLocation then asks.
bool InsideProjectFolder(const QString& path) {
  ProjectDocument* project = Workbench().Project();
  if (!project || project->GetPathName().isEmpty()) return false;
  const QString folder = QDir::cleanPath(QFileInfo(project->GetPathName()).absolutePath());
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return file.startsWith(folder + '/', Qt::CaseInsensitive);
}

bool AskOpenOutside(const QString& path) {
  QString text = Str(64271);
  text.replace("%s", QDir::toNativeSeparators(path));
  return ShowMessageBox(text, kIconQuestion | kBoxYesNo) == kAnswerYes;
}

}  // namespace

// One slot for the whole program, returned by reference so that it can be assigned. While empty it
// tests false, which OpenLocation checks before calling it.
std::function<bool(int number)>& SelectVariableListEntry() {
  static std::function<bool(int)> select;
  return select;
}

COutputEdit::COutputEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setMouseTracking(true);
  // Zero means no limit on lines; the length is limited by characters below.
  document()->setMaximumBlockCount(0);
  QFont font = this->font();
  font.setWeight(QFont::DemiBold);
  setFont(font);
  // The text is kept to its limit: the oldest lines go first.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    // Removing text emits contentsChanged again; the nested call finds the count within the limit
    // and returns here.
    if (document()->characterCount() <= kTextLimit) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    // With 260500 characters the first 500 are selected, then the rest of the line they end in, so
    // no half line stays at the top.
    cursor.setPosition(document()->characterCount() - kTextLimit, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  });
}

int COutputEdit::CaretLine() const { return textCursor().blockNumber(); }

QString COutputEdit::LineText(int line) const {
  return document()->findBlockByNumber(line).text().left(kLineLimit);
}

void COutputEdit::SelectLine(int line) {
  QTextBlock block = document()->findBlockByNumber(line);
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
  // Selecting a long line can scroll to its end; this brings its start back into sight.
  horizontalScrollBar()->setValue(0);
}

int COutputEdit::OpenLocation(int line) {
  if (line < 0 || line >= document()->blockCount()) return 0;
  const QString text = LineText(line);
  SelectLine(line);
  const OutputLocation place = ParseOutputLocation(text.toStdU16String());
  if (place.kind == OutputLocation::kDataList) {
    if (place.number < 1 || !SelectVariableListEntry()) return 0;
    return SelectVariableListEntry()(place.number) ? 1 : 0;
  }
  if (place.kind != OutputLocation::kFile) return 0;
  const QString file = QString::fromStdU16String(place.file);

  CWordPadView* view = nullptr;
  // The cast leaves view null when the frame holds another kind of widget; the line is then
  // handled like one whose file has no window.
  if (QMdiSubWindow* frame = FindRichTextFrame(file, true)) view = dynamic_cast<CWordPadView*>(frame->widget());

  if (!view && GetDocumentKind(file.toStdString()) == kDocWebPage) {
    // The HTML view shows the page; the words searched for are the find
    // output's, which that view marks itself.
    Workbench().OpenFile(file);
    return 1;
  }
  if (!view) {
    // Only a full path names a file here, and only program and result
    // files open; one outside the project's folder asks first.
    if (!IsFullPath(file) || !IsProgramOrResultFile(file)) return 0;
    // A missing file, a refusal or a failed opening still answers 1, because the line did name a
    // file.
    if (!QFileInfo::exists(file)) return 1;
    if (!InsideProjectFolder(file) && !AskOpenOutside(file)) return 1;
    auto* doc = qobject_cast<CWordPadDoc*>(Workbench().OpenFile(file));
    if (!doc) return 1;
    view = doc->GetFirstView();
    if (!view) return 1;
  }
  if (!place.hasPosition) return 0;
  if (place.start < 0) {
    view->setFocus();
    return 0;
  }
  // Each view puts the caret its own way (a large program's view too).
  view->showCharPosition(place.start);
  if (auto* program = dynamic_cast<CRightMathView*>(view)) {
    // The margin paints its arrow from this position, so it is set before the redraw is requested.
    program->m_nCurrentLinePos = place.start;
    program->DrawMarginMarks();
  }
  // This follows the caret placement, which would otherwise drop the selection.
  if (place.end > place.start) view->setSelectionRange(place.start, place.end);
  view->setFocus();
  Workbench().SetStatusText(text);
  return 1;
}

int COutputEdit::GoToNextLocation(bool forward) {
  return StepThroughLocations(CaretLine(), document()->blockCount(), forward,
                              [this](int line) { return OpenLocation(line); });
}

void COutputEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  // The base class has selected a word by now; OpenLocation replaces that with the whole line.
  OpenLocation(cursorForPosition(event->position().toPoint()).blockNumber());
}

void COutputEdit::contextMenuEvent(QContextMenuEvent* event) {
  setFocus();
  QMenu menu(this);
  for (int id : {10096, 10097, 0, 10100}) {
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    // Commands without an action are left out of the menu.
    if (QAction* action = Workbench().Action(id)) menu.addAction(action);
  }
  if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void COutputEdit::mouseMoveEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseMoveEvent(event);
  // The edit tips the name other windows tipped last (it looks up no
  // text of its own); nothing while a program compiles or runs.
  if (Process().runFlag != 0) return;
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  const QString name = tips.LastTipName();
  if (!settings.tipsOn || !settings.AnyMode() || name.isEmpty() || name.size() >= 260) return;
  const QPoint at = event->globalPosition().toPoint();
  if (settings.tipDefine) {
    tips.HoverDefinition(this, name, at);
  } else if (CUiEvaluation* evaluation = Workbench().Evaluation()) {
    if (CVariable* variable = evaluation->FindVariableInData(name.toStdString(), Workbench().PriorityData(), 1, 0))
      tips.Hover(this, variable, at);
  }
}
