/*
 * Turns a mouse or caret position in a text view into a word, the word into a variable, and the
 * variable into a hover tip, a status line or a data window. GetTextUnderMouse and GetWordAt pick
 * the text and report its range, FindName looks it up without evaluating it, and RichTextHover
 * remembers the range so that moves within one word do not restart its tip. DataCommands works in
 * two steps: Update finds and remembers a variable or an expression while it prepares the caption,
 * and Run uses what Update left and then clears it.
 */
#include "editor/tips/RichTextLookup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "matrix/Matrix.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "util/DefinitionLine.h"
#include "windows/forms/ShowVariableInWindow.h"

namespace {

// Characters read on each side of a position. At position 100 the look-up sees 80 to 100 and 100
// to 120, so a name reaching further is cut there.
constexpr int kReach = 20;
constexpr int kMaxSelection = 780;
constexpr int kLineEndSlack = 10;

CUiEvaluation* Evaluation() { return Workbench().Evaluation(); }

// A name looked up in the data of one kind; nothing is evaluated.
CVariable* FindName(const QString& text, int kind, int fallback, int keywords) {
  // Callers hand over whatever text they got, an empty one included. Text that is no plain name
  // stops here and never reaches the data.
  CUiEvaluation* evaluation = Evaluation();
  if (!evaluation || !IsHoverNameText(text.toStdU16String())) return nullptr;
  return evaluation->FindVariableInData(text.toStdString(), kind, fallback, keywords);
}

QString TextRange(QTextDocument* document, int from, int to) {
  QTextCursor cursor(document);
  cursor.setPosition(std::max(from, 0));
  // characterCount includes the closing paragraph separator, so the last valid cursor position is
  // one less. QTextCursor ignores a position out of range, which would leave the selection empty
  // instead of clipped.
  cursor.setPosition(std::min(to, document->characterCount() - 1), QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

// A name the look-up found nowhere: the status bar names it, the data
// searched and where the user picks that data, so an empty tip is not a
// mystery. Numbers and operators are no names and say nothing.
void SayNotFound(const QString& text) {
  if (!CanBeDefinedName(text.toStdString()) || !IsHoverNameText(text.toStdU16String())) return;
  Workbench().SetStatusText(
      QString::fromStdString(NameNotFoundInDataText(text.toStdString(), Workbench().PriorityData())));
}

// Qt reports the end of a paragraph as U+2029 and a line break within one as U+2028, so a test for
// the newline alone would miss both.
bool IsLineEnd(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n'; }

}  // namespace

QString GetWordAt(QTextEdit* view, int p, LookupHit& hit, bool checkMouse) {
  // Reset before the first return, so that a caller never reads the range of an earlier look-up
  // when no word is found.
  hit = LookupHit{};
  if (!view) return {};
  QTextDocument* document = view->document();
  const int last = document->characterCount() - 1;
  if (p < 0 || p > last) return {};
  // Only a line end needs this test: for a mouse anywhere to the right of the text, Qt gives the
  // position at the end of that line.
  if (checkMouse && IsLineEnd(document->characterAt(p))) {
    QTextCursor at(document);
    at.setPosition(p);
    const int x = view->cursorRect(at).center().x();
    const int mouse = view->viewport()->mapFromGlobal(QCursor::pos()).x();
    // The mouse beyond the end of a line points at no word.
    if (std::abs(mouse - x) > kLineEndSlack) return {};
  }
  const int from = std::max(p - kReach, 0);
  const QString before = TextRange(document, from, p);
  const QString after = TextRange(document, p, p + kReach);
  int left = 0, right = 0;
  const std::u16string word = WordAround(before.toStdU16String(), after.toStdU16String(), left, right);
  if (word.empty()) return {};
  // left and right count from p, so p = 5 with left 3 and right 4 gives the range 2 to 9. The
  // bounds keep the range within the text that was read.
  hit.start = std::max(p - left, from);
  hit.end = std::min(p + right, p + kReach);
  return QString::fromStdU16String(word);
}

QString GetTextUnderMouse(QTextEdit* view, LookupHit& hit, bool wordOnly) {
  hit = LookupHit{};
  if (!view) return {};
  const QPoint mouse = view->viewport()->mapFromGlobal(QCursor::pos());
  if (!view->viewport()->rect().contains(mouse)) return {};
  const QTextCursor under = view->cursorForPosition(mouse);
  // Below the last line the nearest position is not under the mouse.
  const QRect caret = view->cursorRect(under);
  // One caret height of slack: a caret 16 pixels high with its bottom at 115 accepts the mouse
  // down to 131.
  if (mouse.y() > caret.bottom() + caret.height()) return {};
  const int c = under.position();
  const QTextCursor selection = view->textCursor();
  const int a = selection.selectionStart();
  const int b = selection.selectionEnd();
  QTextCursor first(view->document()), end(view->document());
  first.setPosition(a);
  end.setPosition(b);
  // Counts paragraphs, not screen lines: a long paragraph wrapped over several rows is still one
  // line.
  const int lines = end.blockNumber() - first.blockNumber() + 1;
  const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
  const bool both = (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier);
  if (SelectionIsHoverText(a, b, c, lines, wordOnly, both)) {
    hit.start = a;
    hit.end = b;
    return selection.selectedText();
  }
  return GetWordAt(view, c, hit);
}

QString GetWordAtCaret(QTextEdit* view) {
  if (!view) return {};
  LookupHit hit;
  // The caret look-up passes false because the mouse may be anywhere, and its distance from the
  // line end says nothing about the caret.
  return GetWordAt(view, view->textCursor().selectionStart(), hit, false);
}

CVariable* FindVariableUnderMouse(QTextEdit* view, int kind) {
  LookupHit hit;
  // The first try may take the selection as its text. The second takes the word alone and searches
  // the priority kind, so the result can come from another kind than the one asked for.
  CVariable* v = FindName(GetTextUnderMouse(view, hit, false), kind, 1, 1);
  if (v) return v;
  return FindName(GetTextUnderMouse(view, hit, true), Workbench().PriorityData(), 1, 1);
}

CVariable* FindVariableAtCaret(QTextEdit* view) { return FindName(GetWordAtCaret(view), 0, 1, 1); }

RichTextHover::RichTextHover(QTextEdit* view, std::function<bool()> busy)
    : QObject(view), m_pView(view), m_busy(std::move(busy)) {
  beep = [] { QApplication::beep(); };
  if (view) {
    // Without tracking, Qt sends mouse moves only while a button is held. The filter sits on the
    // viewport because that is the widget that receives them.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
  }
}

bool RichTextHover::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed and goes on to the view, so selecting and scrolling work as before.
  if (m_pView && watched == m_pView->viewport() && event->type() == QEvent::MouseMove) OnMouseMove();
  return QObject::eventFilter(watched, event);
}

void RichTextHover::OnMouseMove() {
  if (!m_pView) return;
  if (Workbench().IsCalculationRunning() || (m_busy && m_busy())) return;
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  LookupHit hit;
  const QString text = GetTextUnderMouse(m_pView, hit, true);
  // Off any word only a definition tip is closed; a data or chart tip stays open until the pointer
  // reaches another word.
  if (text.isEmpty()) {
    Workbench().SetStatusText(QString());
    if (settings.tipDefine) tips.Hide();
    return;
  }
  // While the pointer is near the tip, neither test on this value hides it, so the user can cross
  // other words on the way to it.
  const bool near = tips.IsCursorNearTipWindow();
  if (tips.IsShowing() && !near && settings.tipDefine &&
      text.compare(tips.LastTipName(), Qt::CaseInsensitive) != 0)
    tips.Hide();
  // Resting on the word of the last tip starts no new one.
  if ((hit.start == m_nTipStart || hit.end == m_nTipEnd) && !(hit.end > hit.start && !tips.IsShowing())) return;
  // Reached for a new word, or for the last one again when its tip is no longer showing.
  CVariable* v = FindName(text, Workbench().PriorityData(), 1, 1);
  if (!near && !settings.tipDefine && tips.IsShowing()) tips.Hide();
  // The word alone named nothing, so a selection under the mouse gets its turn.
  if (!v) v = FindVariableUnderMouse(m_pView, Workbench().PriorityData());
  if (!v) SayNotFound(text);
  // Leaves before the range is remembered, so the next move over the same word looks it up again.
  // A definition tip goes on without a variable, with the bare word.
  if (!v && !settings.tipDefine) return;
  if (v) Workbench().SetStatusText(QString::fromStdString(GetVariableSummary(v, settings)));
  if (!tips.IsShowing()) {
    if (settings.tipDefine)
      tips.HoverDefinition(m_pView, v ? QString::fromStdString(v->GetName()) : text, QCursor::pos());
    else
      tips.Hover(m_pView, v, QCursor::pos());
  }
  m_nTipStart = hit.start;
  m_nTipEnd = hit.end;
}

// Looks under the mouse first and at the caret second, so the keys also work when the mouse is
// elsewhere. ShowNow is not given the kind; only the definition takes a path of its own.
void RichTextHover::ShowInfoTip(int kind) {
  if (!m_pView) return;
  InfoTips& tips = InfoTips::Instance();
  CVariable* v = FindVariableUnderMouse(m_pView, Workbench().PriorityData());
  if (!v) {
    LookupHit hit;
    v = FindName(GetWordAtCaret(m_pView), Workbench().PriorityData(), 1, 1);
    (void)hit;
  }
  if (kind == 2) {
    LookupHit hit;
    QString name = v ? QString::fromStdString(v->GetName()) : GetTextUnderMouse(m_pView, hit, true);
    if (name.isEmpty()) name = GetWordAtCaret(m_pView);
    tips.ShowDefinitionNow(m_pView, name, QCursor::pos());
  } else {
    tips.ShowNow(m_pView, v, QCursor::pos());
  }
  // Forgets the hovered range, so that the next mouse move does not take its word for the one
  // already handled.
  m_nTipStart = m_nTipEnd = -1;
  if (!tips.TipProduced() && kind != 2) {
    LookupHit hit;
    QString word = GetTextUnderMouse(m_pView, hit, true);
    if (word.isEmpty()) word = GetWordAtCaret(m_pView);
    SayNotFound(word);
    if (beep) beep();
  }
}

void DataCommands::Update(QTextEdit* view, int id, const QString& baseCaption, CommandState& state) {
  // The offset serves as the data kind and as the index into m_pVariable: 0 project, 1 result, 2
  // model.
  const int k = id - 10070;
  if (!view || k < 0 || k > 2) return;
  // Cleared before the length test, so a selection over the limit leaves nothing for Run to show.
  m_pVariable[k] = nullptr;
  if (k == 0) m_strExpression.clear();
  const QTextCursor selection = view->textCursor();
  if (selection.selectionEnd() - selection.selectionStart() > kMaxSelection) {
    state.enabled = false;
    return;
  }
  QString text = selection.selectedText().trimmed();
  if (text.isEmpty()) text = GetWordAtCaret(view);
  CVariable* v = nullptr;
  // The order is selection, word at the caret, then mouse; the mouse counts only when the first
  // two are empty.
  if (text.isEmpty()) {
    v = FindVariableUnderMouse(view, k);
  } else if (CUiEvaluation* evaluation = Evaluation()) {
    v = evaluation->FindVariableInData(text.toStdString(), k, 0, 0);
  }
  if (v) {
    state.text = QString::fromStdString(DataCommandCaption(baseCaption.toStdString(), v->GetName()));
    // Tables of three and four dimensions keep the item disabled although the caption names them.
    state.enabled = v->HasValue() && v->m_nKind != tok::C3DTABLE_NAME && v->m_nKind != tok::C4DTABLE_NAME;
    m_pVariable[k] = v;
    return;
  }
  if (k == 0 && !text.isEmpty()) {
    // Shown as a question: the expression is evaluated only when chosen.
    state.text = QString::fromStdString(DataCommandExpressionCaption(baseCaption.toStdString(), text.toStdString()));
    state.enabled = true;
    m_strExpression = text;
    return;
  }
  state.enabled = false;
}

void DataCommands::Run(QTextEdit*, int id) {
  const int k = id - 10070;
  if (k < 0 || k > 2) return;
  CVariable* v = m_pVariable[k];
  // Only the project command evaluates, and only when Update found no variable of that name.
  if (!v && k == 0 && !m_strExpression.isEmpty())
    if (CUiEvaluation* evaluation = Evaluation()) v = evaluation->EvaluateTextToVariable(m_strExpression.toStdString());
  if (v && (v->HasValue() || v->m_nKind == tok::SCALAR_NAME)) ShowDataCommandVariable(v);
  // The pointers are borrowed and not kept beyond one command. A second Run without an Update in
  // between does nothing.
  for (CVariable*& remembered : m_pVariable) remembered = nullptr;
  m_strExpression.clear();
}

void ShowDataCommandVariable(CVariable* variable) { ShowVariableInWindow(variable); }

void AppendMatrixText(QTextEdit* view, const Matrix& m, int digits) {
  if (!view) return;
  if (digits == -1) digits = Process().options.floatDigits;
  const std::string text = MatrixTextForView(m, digits, Workbench().Options().m_nFloatNum);
  QTextCursor cursor = view->textCursor();
  // Dropping the selection first makes insertText add after it; with the selection kept, the text
  // would be replaced. The caret ends behind the table, so the next one follows it.
  cursor.setPosition(cursor.selectionEnd());
  cursor.insertText(QStringLiteral("\n") + QString::fromStdString(text));
  view->setTextCursor(cursor);
  view->viewport()->update();
}

void InsertBookmarkHeading(QTextEdit* view, int titleId, int n, const QString& text) {
  if (!view) return;
  const std::string heading = BookmarkHeadingText(LoadResourceString(titleId), n, text.toStdString());
  // This cursor keeps its selection, which insertText replaces.
  QTextCursor cursor = view->textCursor();
  cursor.insertText(QString::fromStdString(heading));
  view->setTextCursor(cursor);
}
