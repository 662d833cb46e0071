/*
 * Shows and edits the text of a TextLineStore, laying out single lines as painting, clicks and
 * caret moves need them. The text stays in the store; the view holds the caret and anchor as
 * offsets into it, and a cache of the colouring state at the start of each line reached so far.
 * Edits change the store and then go through Edited, which trims that cache, renews the scroll
 * ranges and sends the signals; plain moves go through MoveCaret or SetSelection. When the store
 * gets a new text from elsewhere, TextReplaced has to follow, or offsets and states still belong
 * to the old one.
 */
#include "editor/program/LargeTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeftMargin = 20;  // the margin the program view keeps for its marks, and the text's own
constexpr qreal kLineWidth = 1e6;  // no wrapping: a line is as wide as its text

// The ids that both handleCommand and updateCommand switch on, so a new id needs a case in each.
enum : int {
  kCopy = 57634,
  kCut = 57635,
  kPaste = 57637,
  kSelectAll = 57642,
  kUndo = 57643,
  kRedo = 57644,
};

// The view points into the string's own buffer: the QString must outlive it and stay unchanged
// meanwhile.
std::u16string_view Utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Copies the characters, so the result stays valid when the store's text changes.
QString QStringOf(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Looks at one UTF-16 unit, so either half of a surrogate pair counts as no word character.
bool IsWordCharacter(char16_t c) { return QChar(c).isLetterOrNumber() || c == u'_'; }

// The caret never stands between the two halves of a character outside
// the basic plane: a step or a deletion takes both.
int PreviousPosition(const std::u16string& text, int position) {
  // With a pair in units 3 and 4, position 5 goes back to 3. A lone half is stepped over as one
  // unit, and position 0 stays.
  if (position <= 0) return 0;
  const auto at = static_cast<std::size_t>(position);
  return position >= 2 && QChar::isLowSurrogate(text[at - 1]) && QChar::isHighSurrogate(text[at - 2]) ? position - 2
                                                                                                      : position - 1;
}

int NextPosition(const std::u16string& text, int position) {
  const int length = static_cast<int>(text.size());
  if (position >= length) return length;
  const auto at = static_cast<std::size_t>(position);
  return position + 1 < length && QChar::isHighSurrogate(text[at]) && QChar::isLowSurrogate(text[at + 1])
             ? position + 2
             : position + 1;
}

}  // namespace

// The store is kept by reference and must outlive the view.
LargeTextView::LargeTextView(TextLineStore& store, const QFont& font, qreal tabStopDistance, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store), m_font(font), m_tabStopDistance(tabStopDistance) {
  setObjectName("LargeTextView");
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFrameShape(QFrame::NoFrame);
  // Files dragged here go on to the main window, which opens them.
  setAcceptDrops(false);
  viewport()->setCursor(Qt::IBeamCursor);
  // The vertical bar counts lines, not pixels; its value is the index of the top line.
  verticalScrollBar()->setSingleStep(1);
  UpdateScrollRanges();
}

LargeTextView::~LargeTextView() = default;

// A repaint is enough, because the colours are looked up afresh in each layout. An invalid colour
// leaves its kind of text in the default pen.
void LargeTextView::SetCategoryColors(const std::array<QColor, kEditKindCount>& colors) {
  m_colors = colors;
  viewport()->update();
}

void LargeTextView::TextReplaced() {
  m_caret = m_anchor = 0;
  // -1 means that no column is remembered for vertical moves.
  m_preferredX = -1;
  m_widest = 0;
  m_startStates.clear();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollRanges();
  viewport()->update();
  emit selectionChanged();
}

// ---------------------------------------------------------------- geometry

int LargeTextView::LineHeight() const { return std::max(1, static_cast<int>(std::ceil(QFontMetricsF(m_font).lineSpacing()))); }

int LargeTextView::FirstVisibleLine() const { return verticalScrollBar()->value(); }

// Counts whole lines only, and at least one, so that a very low viewport still gives a usable page
// step.
int LargeTextView::VisibleLineCount() const { return std::max(1, viewport()->height() / LineHeight()); }

// With 1000 lines and 40 visible the vertical range ends at 960, which puts the last line at the
// bottom. The horizontal range rests on m_widest, the widest line laid out so far, since measuring
// every line of a large text would be slow; it therefore grows as wider lines come into view.
void LargeTextView::UpdateScrollRanges() {
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, std::max(0, m_store.LineCount() - VisibleLineCount()));
  vertical->setPageStep(VisibleLineCount());
  QScrollBar* horizontal = horizontalScrollBar();
  const int width = viewport()->width();
  horizontal->setRange(0, std::max(0, m_widest + 2 * kLeftMargin - width));
  horizontal->setPageStep(std::max(1, width));
  horizontal->setSingleStep(std::max(1, static_cast<int>(QFontMetricsF(m_font).averageCharWidth() * 2)));
}

void LargeTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

// Painting reads both bar values itself, so the whole viewport is redrawn and no pixels are
// shifted.
void LargeTextView::scrollContentsBy(int, int) { viewport()->update(); }

// Builds a fresh one-line layout with its colours. Although const, it overwrites m_spans and may
// raise m_widest, so callers that depend on the scroll range must renew it afterwards.
std::unique_ptr<QTextLayout> LargeTextView::LayoutOf(int line) const {
  const std::u16string_view text = m_store.Line(line);
  auto layout = std::make_unique<QTextLayout>(QStringOf(text), m_font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  if (m_tabStopDistance > 0) option.setTabStopDistance(m_tabStopDistance);
  layout->setTextOption(option);
  const EditLineState start = StartStateOf(line);
  EditLineContext context;
  context.lastLine = line == m_store.LineCount() - 1;
  if (m_isDataName) context.isDataName = m_isDataName;
  const int lineEnd = m_store.LineEnd(line);
  // Handed over as a function, so the search through the rest of the text runs only if the scanner
  // asks. It starts at the line's end and covers all later lines.
  context.quoteFollows = [this, lineEnd] {
    return m_store.Text().find(u'"', static_cast<std::size_t>(lineEnd)) != std::u16string::npos;
  };
  // The span buffer is a member reused by each layout; its content lasts only until the next call.
  m_spans.clear();
  ScanEditLine(text, start, context, m_spans);
  QList<QTextLayout::FormatRange> formats;
  // Spans and format ranges both count from the line's start, as the layout holds this line alone.
  for (const EditSpan& span : m_spans) {
    const QColor& colour = m_colors[static_cast<std::size_t>(span.kind)];
    if (!colour.isValid()) continue;
    QTextLayout::FormatRange range;
    range.start = span.start;
    range.length = span.length;
    range.format.setForeground(colour);
    formats.push_back(range);
  }
  layout->setFormats(formats);
  layout->beginLayout();
  // Exactly one line is created, and painting and hit testing rely on it by taking lineAt(0).
  QTextLine laid = layout->createLine();
  if (laid.isValid()) {
    laid.setLineWidth(kLineWidth);
    laid.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  if (laid.isValid()) m_widest = std::max(m_widest, static_cast<int>(std::ceil(laid.naturalTextWidth())));
  return layout;
}

EditLineState LargeTextView::StartStateOf(int line) const {
  // The first line has no predecessor and starts in code.
  if (m_startStates.empty()) m_startStates.push_back(kLineInCode);
  std::vector<EditSpan> spans;
  while (static_cast<int>(m_startStates.size()) <= line) {
    const int previous = static_cast<int>(m_startStates.size()) - 1;
    const auto start = static_cast<EditLineState>(m_startStates.back());
    const std::u16string_view text = m_store.Line(previous);
    EditLineState end = kLineInCode;
    // A line that starts in code without a quote or a slash ends in code.
    if (start != kLineInCode || text.find_first_of(u"\"/") != std::u16string_view::npos) {
      EditLineContext context;
      context.lastLine = previous == m_store.LineCount() - 1;
      const int lineEnd = m_store.LineEnd(previous);
      context.quoteFollows = [this, lineEnd] {
        return m_store.Text().find(u'"', static_cast<std::size_t>(lineEnd)) != std::u16string::npos;
      };
      spans.clear();
      end = ScanEditLine(text, start, context, spans);
    }
    m_startStates.push_back(static_cast<signed char>(end));
  }
  return static_cast<EditLineState>(m_startStates[static_cast<std::size_t>(line)]);
}

// ---------------------------------------------------------------- painting

void LargeTextView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, m_background ? QBrush(m_background()) : palette().base());
  const int height = LineHeight();
  const int first = FirstVisibleLine();
  const int from = first + std::max(0, area.top()) / height;
  const int to = std::min(m_store.LineCount() - 1, first + area.bottom() / height);
  const qreal left = kLeftMargin - horizontalScrollBar()->value();
  // Remembered before the loop, because LayoutOf may raise m_widest while painting.
  const int widest = m_widest;
  const QColor text = m_colors[kEditOther].isValid() ? m_colors[kEditOther] : palette().text().color();
  const int selectionStart = SelectionStart(), selectionEnd = SelectionEnd();
  const qreal breakWidth = QFontMetricsF(m_font).horizontalAdvance(QLatin1Char(' '));
  for (int line = from; line <= to; ++line) {
    const std::unique_ptr<QTextLayout> layout = LayoutOf(line);
    const QPointF at(left, static_cast<qreal>((line - first) * height));
    const int lineStart = m_store.LineStart(line), lineEnd = m_store.LineEnd(line);
    QList<QTextLayout::FormatRange> selection;
    bool breakSelected = false;
    // An empty line inside the selection passes this test with a range of length 0; only its line
    // break is then painted as selected.
    if (selectionStart != selectionEnd && selectionStart <= lineEnd && selectionEnd > lineStart) {
      QTextLayout::FormatRange range;
      range.start = std::max(selectionStart, lineStart) - lineStart;
      range.length = std::min(selectionEnd, lineEnd) - lineStart - range.start;
      range.format.setBackground(palette().highlight());
      range.format.setForeground(palette().highlightedText());
      selection.push_back(range);
      // The last line has no break after it, so nothing is drawn past its text.
      breakSelected = selectionEnd > lineEnd && line + 1 < m_store.LineCount();
    }
    painter.setPen(text);
    layout->draw(&painter, at, selection);
    if (breakSelected) {
      const qreal x = at.x() + layout->lineAt(0).naturalTextWidth();
      painter.fillRect(QRectF(x, at.y(), breakWidth, height), palette().highlight());
    }
    // The line's end counts as part of the line, so a caret just before the break is drawn here
    // and not on the next line.
    if (hasFocus() && m_caret >= lineStart && m_caret <= lineEnd) {
      painter.setPen(palette().text().color());
      layout->drawCursor(&painter, at, m_caret - lineStart, 2);
    }
  }
  // A line wider than any before widens the horizontal range.
  if (m_widest > widest) QTimer::singleShot(0, this, &LargeTextView::UpdateScrollRanges);
}

// In viewport coordinates; the result lies outside the viewport when the caret is scrolled away.
QRect LargeTextView::CaretRect() const {
  const int line = m_store.LineOf(m_caret);
  const std::unique_ptr<QTextLayout> layout = LayoutOf(line);
  const qreal x = layout->lineAt(0).cursorToX(m_caret - m_store.LineStart(line));
  return QRect(static_cast<int>(kLeftMargin - horizontalScrollBar()->value() + x),
               (line - FirstVisibleLine()) * LineHeight(), 2, LineHeight());
}

// ---------------------------------------------------------------- caret and selection

QString LargeTextView::SelectedText() const { return QStringOf(m_store.Range(SelectionStart(), SelectionEnd())); }

// Both ends are clamped to the text, and the caret may lie before the anchor. Closing the typing
// step keeps characters typed before and after the move from being undone together.
void LargeTextView::SetSelection(int anchor, int caret, bool centre) {
  m_anchor = std::clamp(anchor, 0, m_store.Length());
  m_caret = std::clamp(caret, 0, m_store.Length());
  m_preferredX = -1;
  m_store.CloseTypingStep();
  EnsureCaretVisible(centre);
  viewport()->update();
  emit selectionChanged();
}

// Without extend the anchor follows the caret and the selection collapses. Vertical moves pass
// keepColumn so that the remembered x survives.
void LargeTextView::MoveCaret(int position, bool extend, bool keepColumn) {
  m_caret = std::clamp(position, 0, m_store.Length());
  if (!extend) m_anchor = m_caret;
  if (!keepColumn) m_preferredX = -1;
  m_store.CloseTypingStep();
  EnsureCaretVisible();
  viewport()->update();
  emit selectionChanged();
}

void LargeTextView::EnsureCaretVisible(bool centre) {
  const int line = m_store.LineOf(m_caret);
  const int first = FirstVisibleLine();
  const int shown = VisibleLineCount();
  if (line < first || line >= first + shown) {
    if (centre)
      verticalScrollBar()->setValue(line - shown / 2);
    else
      verticalScrollBar()->setValue(line < first ? line : line - shown + 1);
  }
  // The layout comes before the range update: it may raise m_widest, and the bar would otherwise
  // clamp the value set below to the old, narrower range.
  const std::unique_ptr<QTextLayout> layout = LayoutOf(line);
  UpdateScrollRanges();
  const int x = static_cast<int>(layout->lineAt(0).cursorToX(m_caret - m_store.LineStart(line)));
  QScrollBar* horizontal = horizontalScrollBar();
  const int width = viewport()->width() - 2 * kLeftMargin;
  // Scrolls a third of the width further than needed, so that the next few characters cause no new
  // scroll. With a width of 300 and x at 900, the value becomes 700 and the caret stands 200 into
  // the text area.
  if (x < horizontal->value())
    horizontal->setValue(std::max(0, x - width / 3));
  else if (x > horizontal->value() + width)
    horizontal->setValue(x - width + width / 3);
}

// The inverse of CaretRect. Points below the last line map to that line, and points in the left
// margin to the line's start. The clamp needs a store with at least one line.
int LargeTextView::PositionAt(const QPoint& point) const {
  const int line = std::clamp(FirstVisibleLine() + std::max(0, point.y()) / LineHeight(), 0, m_store.LineCount() - 1);
  const std::unique_ptr<QTextLayout> layout = LayoutOf(line);
  const qreal x = point.x() - kLeftMargin + horizontalScrollBar()->value();
  return m_store.LineStart(line) + layout->lineAt(0).xToCursor(x);
}

// Skips the gap before the position, line breaks included, then the word before it: in "foo +
// bar", position 6 leads to 0.
int LargeTextView::WordStart(int position) const {
  const std::u16string& text = m_store.Text();
  while (position > 0 && !IsWordCharacter(text[static_cast<std::size_t>(position) - 1])) --position;
  while (position > 0 && IsWordCharacter(text[static_cast<std::size_t>(position) - 1])) --position;
  return position;
}

// Skips the rest of the word, then the gap up to the next word or the line's break: in "foo +
// bar", position 0 leads to 6.
int LargeTextView::WordEnd(int position) const {
  const std::u16string& text = m_store.Text();
  const int length = m_store.Length();
  while (position < length && IsWordCharacter(text[static_cast<std::size_t>(position)])) ++position;
  while (position < length && !IsWordCharacter(text[static_cast<std::size_t>(position)]) &&
         text[static_cast<std::size_t>(position)] != u'\n')
    ++position;
  return position;
}

// ---------------------------------------------------------------- editing

void LargeTextView::Edited(int fromLine) {
  // The start states of the lines after the edited one may have changed.
  if (static_cast<int>(m_startStates.size()) > fromLine + 1) m_startStates.resize(static_cast<std::size_t>(fromLine) + 1);
  // The ranges come first, because the bar could not scroll to a newly added line under the old
  // one. The signals come last, when caret and scroll position are settled.
  UpdateScrollRanges();
  EnsureCaretVisible();
  viewport()->update();
  emit textChanged();
  emit selectionChanged();
}

// Inserts at the caret when nothing is selected, and deletes when the text is empty. Typing,
// pasting, line breaks and input methods all end here.
void LargeTextView::ReplaceSelection(const QString& text, TextLineStore::Step step) {
  QString normal = text;
  // The two-character break is replaced first; otherwise it would turn into two line breaks. The
  // store separates lines by a single newline.
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'))
      .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
      .replace(QChar::LineSeparator, QLatin1Char('\n'));
  const int from = SelectionStart();
  const int line = m_store.LineOf(from);
  m_caret = m_anchor = m_store.Replace(from, SelectionEnd(), Utf16(normal), step);
  m_preferredX = -1;
  Edited(line);
}

// Adds or removes one leading tab per line, as a single replacement and so one step in the store.
void LargeTextView::IndentLines(bool outdent) {
  const int a = SelectionStart(), b = SelectionEnd();
  int first = m_store.LineOf(a);
  const int last = m_store.LineOf(b);
  const int end = b > m_store.LineStart(last) ? last + 1 : last;
  if (a > m_store.LineStart(first)) ++first;  // a line whose start is not selected stays
  if (first >= end) return;
  const int from = m_store.LineStart(first);
  const int to = end < m_store.LineCount() ? m_store.LineStart(end) : m_store.Length();
  std::u16string lines;
  for (int line = first; line < end; ++line) {
    std::u16string_view text = m_store.Line(line);
    if (!outdent)
      lines += u'\t';
    else if (!text.empty() && text.front() == u'\t')
      text.remove_prefix(1);
    lines += text;
    // The text's last line has no newline to restore; adding one would lengthen the text by an
    // empty line.
    if (line + 1 < end || end < m_store.LineCount()) lines += u'\n';
  }
  // Removing tabs where there are none changes nothing, so no undo step and no textChanged arise.
  if (lines == m_store.Range(from, to)) return;
  const int after = m_store.Replace(from, to, lines);
  // The changed lines stay selected, so the key can be pressed again for the next level.
  m_anchor = from;
  m_caret = after;
  Edited(first);
}

void LargeTextView::BreakLine() {
  const int line = m_store.LineOf(SelectionStart());
  // Only the part before the selection counts: with two leading tabs and the caret after the
  // first, the new line gets one. The view points into the store, so it is used up before the
  // replacement.
  const std::u16string_view before = m_store.Line(line).substr(0, static_cast<std::size_t>(SelectionStart() - m_store.LineStart(line)));
  std::size_t tabs = 0;
  while (tabs < before.size() && before[tabs] == u'\t') ++tabs;
  ReplaceSelection(QStringLiteral("\n") + QString(static_cast<qsizetype>(tabs), QLatin1Char('\t')));
}

bool LargeTextView::FindNext(const QString& text, bool matchCase, bool wholeWord) {
  // Starts at the selection's end, so a repeated call moves on past the match it selected last.
  const TextLineStore::Match match = m_store.Find(Utf16(text), SelectionEnd(), matchCase, wholeWord);
  if (!match.found()) return false;
  SetSelection(match.start, match.end, true);
  return true;
}

int LargeTextView::ReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord,
                              bool wholeText) {
  const int a = SelectionStart(), b = SelectionEnd();
  int end = wholeText ? m_store.Length() : b;
  const int start = wholeText ? 0 : a;
  const int count = m_store.ReplaceAll(Utf16(find), Utf16(replace), start, end, matchCase, wholeWord);
  if (count == 0) return 0;
  if (wholeText) {
    // The replacements may have shortened the text, so the old position is limited to the new
    // length.
    m_anchor = m_caret = std::min(a, m_store.Length());
  } else {
    m_anchor = a;
    m_caret = end;
  }
  Edited(m_store.LineOf(start));
  return count;
}

void LargeTextView::Undo() {
  const int caret = m_store.Undo();
  if (caret < 0) return;
  m_caret = m_anchor = caret;
  Edited(0);
}

void LargeTextView::Redo() {
  const int caret = m_store.Redo();
  if (caret < 0) return;
  m_caret = m_anchor = caret;
  Edited(0);
}

void LargeTextView::Copy() const {
  // Without a selection the clipboard keeps what it has.
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void LargeTextView::Paste() {
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty()) ReplaceSelection(text);
}

// ---------------------------------------------------------------- keys and mouse

void LargeTextView::keyPressEvent(QKeyEvent* event) {
  // The platform's shortcuts are tested before the plain keys, because they can share one: where
  // Shift+Delete means cut, it must not reach the Delete case.
  if (event == QKeySequence::Copy) return Copy();
  if (event == QKeySequence::Cut) {
    Copy();
    if (HasSelection()) ReplaceSelection(QString());
    return;
  }
  if (event == QKeySequence::Paste) return Paste();
  if (event == QKeySequence::SelectAll) return SetSelection(0, m_store.Length());
  if (event == QKeySequence::Undo) return Undo();
  if (event == QKeySequence::Redo) return Redo();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const int line = m_store.LineOf(m_caret);
  // Moves by lines at a fixed x. From x 200 through a line only 50 wide, the caret stands at that
  // line's end, then returns to 200 on the next long one, because x itself is stored and not the
  // place reached.
  auto vertical = [&](int lines) {
    const std::unique_ptr<QTextLayout> here = LayoutOf(line);
    const qreal x = m_preferredX >= 0 ? m_preferredX : here->lineAt(0).cursorToX(m_caret - m_store.LineStart(line));
    const int target = std::clamp(line + lines, 0, m_store.LineCount() - 1);
    const std::unique_ptr<QTextLayout> there = LayoutOf(target);
    MoveCaret(m_store.LineStart(target) + there->lineAt(0).xToCursor(x), shift, true);
    m_preferredX = x;
  };
  switch (event->key()) {
    case Qt::Key_Left:
      // With a selection, a plain arrow only collapses it to that side and takes no further step.
      if (HasSelection() && !shift) return MoveCaret(SelectionStart(), false);
      return MoveCaret(control ? WordStart(m_caret) : PreviousPosition(m_store.Text(), m_caret), shift);
    case Qt::Key_Right:
      if (HasSelection() && !shift) return MoveCaret(SelectionEnd(), false);
      return MoveCaret(control ? WordEnd(m_caret) : NextPosition(m_store.Text(), m_caret), shift);
    case Qt::Key_Up: return vertical(-1);
    case Qt::Key_Down: return vertical(1);
    case Qt::Key_PageUp:
      // The view scrolls by a page before the caret moves by the same number of lines, so the
      // caret keeps its height on the screen where the range allows.
      verticalScrollBar()->setValue(FirstVisibleLine() - VisibleLineCount());
      return vertical(-VisibleLineCount());
    case Qt::Key_PageDown:
      verticalScrollBar()->setValue(FirstVisibleLine() + VisibleLineCount());
      return vertical(VisibleLineCount());
    case Qt::Key_Home: return MoveCaret(control ? 0 : m_store.LineStart(line), shift);
    case Qt::Key_End: return MoveCaret(control ? m_store.Length() : m_store.LineEnd(line), shift);
    case Qt::Key_Backspace:
      if (!HasSelection()) {
        if (m_caret == 0) return;
        // Moving the anchor selects what is to go, and the common replacement below deletes it.
        m_anchor = control ? WordStart(m_caret) : PreviousPosition(m_store.Text(), m_caret);
      }
      return ReplaceSelection(QString());
    case Qt::Key_Delete:
      if (!HasSelection()) {
        if (m_caret == m_store.Length()) return;
        m_anchor = control ? WordEnd(m_caret) : NextPosition(m_store.Text(), m_caret);
      }
      return ReplaceSelection(QString());
    case Qt::Key_Return:
    case Qt::Key_Enter: return BreakLine();
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab indents a selection instead of replacing it; without one, it is typed like any
      // character.
      if (HasSelection()) return IndentLines(event->key() == Qt::Key_Backtab || shift);
      if (event->key() == Qt::Key_Backtab) return;
      return ReplaceSelection(QStringLiteral("\t"), TextLineStore::Step::kTyping);
    default: break;
  }
  const QString text = event->text();
  // Control characters, such as the one Escape carries, are not printable and go on to the base
  // class with the other unused keys.
  if (!text.isEmpty() && !control && text.at(0).isPrint()) return ReplaceSelection(text, TextLineStore::Step::kTyping);
  QAbstractScrollArea::keyPressEvent(event);
}

void LargeTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  m_mouseSelecting = true;
  MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LargeTextView::mouseMoveEvent(QMouseEvent* event) {
  // A move without the left button held ends the drag, so a release that never arrived does not
  // keep selecting.
  if (!m_mouseSelecting || !(event->buttons() & Qt::LeftButton)) {
    m_mouseSelecting = false;
    return;
  }
  MoveCaret(PositionAt(event->position().toPoint()), true);
}

void LargeTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Grows both ways from the click over word characters; between two other characters the
  // selection stays empty.
  const int at = PositionAt(event->position().toPoint());
  int start = at, end = at;
  const std::u16string& text = m_store.Text();
  while (start > 0 && IsWordCharacter(text[static_cast<std::size_t>(start) - 1])) --start;
  while (end < m_store.Length() && IsWordCharacter(text[static_cast<std::size_t>(end)])) ++end;
  SetSelection(start, end);
}

void LargeTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = m_contextMenu ? m_contextMenu() : nullptr;
  if (!menu) return;
  // The menu deletes itself on closing and popup returns at once, so m_contextMenu has to supply a
  // new heap object for each call.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LargeTextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
  viewport()->update();
  emit focusEntered();
  emit selectionChanged();
}

void LargeTextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void LargeTextView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text enters the store; it joins the typing step like key presses.
  if (!event->commitString().isEmpty()) ReplaceSelection(event->commitString(), TextLineStore::Step::kTyping);
  event->accept();
}

QVariant LargeTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImFont: return m_font;
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---------------------------------------------------------------- commands

QString LargeTextView::nameAtCursor(QString* locationLine) const {
  // The parent widget answers if it implements NameAtCursorSource; otherwise the name is empty and
  // locationLine stays untouched.
  auto* owner = dynamic_cast<NameAtCursorSource*>(parentWidget());
  return owner ? owner->nameAtCursor(locationLine) : QString();
}

// True means the id belongs to this view, even when there was nothing to copy or undo; false
// leaves it to the caller.
bool LargeTextView::handleCommand(int id) {
  switch (id) {
    case kCopy: Copy(); return true;
    case kCut:
      Copy();
      if (HasSelection()) ReplaceSelection(QString());
      return true;
    case kPaste: Paste(); return true;
    case kSelectAll: SetSelection(0, m_store.Length()); return true;
    case kUndo: Undo(); return true;
    case kRedo: Redo(); return true;
    default: return false;
  }
}

bool LargeTextView::updateCommand(int id, CommandState& state) {
  switch (id) {
    case kCopy:
    case kCut: state.enabled = HasSelection(); return true;
    case kPaste: {
      // The clipboard may offer no data at all, hence the null test before hasText.
      const QMimeData* data = QApplication::clipboard()->mimeData();
      state.enabled = data && data->hasText();
      return true;
    }
    case kSelectAll: state.enabled = true; return true;
    case kUndo: state.enabled = m_store.CanUndo(); return true;
    case kRedo: state.enabled = m_store.CanRedo(); return true;
    default: return false;
  }
}
