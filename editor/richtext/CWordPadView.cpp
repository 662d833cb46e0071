/*
 * Shows and edits a CWordPadDoc's text in a QTextEdit, with access by character position and line,
 * format records, a ruler, a margin strip and its own key, mouse and clipboard handling. The text
 * belongs to the document's QTextDocument; the constructor attaches it and registers the view, and
 * the destructor unregisters it. A line here is a whole paragraph, not a wrapped row, and
 * positions run from 0 to GetTextLength(). Formats are read by intersecting what the selection
 * covers and changed through records whose mask names the attributes to alter. Keys not handled in
 * keyPressEvent go on to QTextEdit.
 */
#include "editor/richtext/CWordPadView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "app/commands/Cmd.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "editor/richtext/RichPrinter.h"
#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CTabRulerBar.h"
#include "editor/richtext/ColorMenu.h"
#include "editor/richtext/EmbeddedObjectKinds.h"
#include "editor/richtext/ObjectGeometry.h"
#include "editor/richtext/RichFormatConversion.h"
#include "editor/richtext/RtfTextDocument.h"

namespace {

// The 15 pixels left of the text hold the marks of program and result views.
constexpr int kMarginWidth = 15;

// Mime types of rich text on the clipboard.
const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "Rich Text Format"};

// Covers the strip that setViewportMargins keeps free left of the text. It is a child of the view,
// not of the viewport, so it does not scroll; PaintMargin draws its contents.
class MarginArea : public QWidget {
 public:
  explicit MarginArea(CWordPadView* view) : QWidget(view), m_view(view) {
    setObjectName("marginArea");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), m_view->viewport()->palette().base());
    m_view->PaintMargin(painter, rect());
  }

 private:
  CWordPadView* m_view;
};

// Just these six characters count as blank when typing is grouped for undo; a no-break or
// ideographic space counts as part of a word.
bool IsWhiteSpace(QChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

CWordPadView::CWordPadView(CWordPadDoc* doc, QWidget* parent) : QTextEdit(parent), m_pDocument(doc) {
  setObjectName("CWordPadView");
  setAccessibleName(QString::fromUtf8("正文"));
  // Without a document the view keeps the empty one that QTextEdit made for itself.
  if (m_pDocument) {
    setDocument(m_pDocument->textDocument());
    m_pDocument->AddView(this);
  }
  // Must follow setDocument(): the handlers go to the document in use, and one set later would not
  // have them.
  embedded::RegisterHandlers(*document());
  setAcceptRichText(true);
  m_pMarginArea = new MarginArea(this);
  setViewportMargins(kMarginWidth, 0, 0, 0);
  ApplyWrapMode();
  setAutoFormatting(QTextEdit::AutoNone);
  // Automatic word selection follows the option (rich-edit behaviour);
  // QTextEdit selects by character and by double-click word in either case.
  Workbench().AddPrinterWindow(this);
  // Loading a file changes the contents too; the m_bLoading test keeps that from being reported as
  // an edit by the user.
  connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    if ((removed || added) && m_pDocument && !m_pDocument->m_bLoading) emit textEdited();
  });
  m_defParaFormat = GetParaFormatSelection();
}

CWordPadView::~CWordPadView() {
  Workbench().RemovePrinterWindow(this);
  if (m_pDocument) m_pDocument->RemoveView(this);
}

Document* CWordPadView::viewDocument() const { return m_pDocument; }

// ---------------------------------------------------------------- options

void CWordPadView::ApplyWrapMode() {
  // 0 does not wrap, 2 wraps at the printed page's text width, and any other value wraps at the
  // window.
  switch (m_nWordWrap) {
    case 0:
      setLineWrapMode(QTextEdit::NoWrap);
      break;
    case 2: {
      const QSize paper = PaperSizeTwips();
      const int textTwips = paper.width() - m_rectMargin.left() - m_rectMargin.right();
      setLineWrapMode(QTextEdit::FixedPixelWidth);
      // Twips to pixels at 1440 twips per inch: paper 11906 wide with margins of 1440 on both
      // sides leaves 9026 twips, which at 96 dpi is 601 pixels. The minimum of 50 keeps margins
      // wider than the paper from giving a zero or negative width.
      setLineWrapColumnOrWidth(std::max(50, textTwips * logicalDpiX() / 1440));
      break;
    }
    default:
      setLineWrapMode(QTextEdit::WidgetWidth);
      break;
  }
}

// Applies the mode already stored in m_nWordWrap, so the new value has to be set first, as
// CWordPadDoc::RestoreWrapOption does. The status text stands while a long text is wrapped again.
void CWordPadView::WrapChanged() {
  Workbench().SetStatusText(Str(5224));
  ApplyWrapMode();
  Workbench().SetStatusText(QString());
}

void CWordPadView::printerChanged() {
  // Only wrapping at the page width depends on the printer's paper.
  if (m_nWordWrap == 2) ApplyWrapMode();
}

// ---------------------------------------------------------------- text access

int CWordPadView::GetTextLength() const { return document()->characterCount() - 1; }

// Gives one character for each document position, so an index into the result is also a position:
// the paragraphs "ab" and "c" give "ab\nc", with c at 3 in both. Line breaks inside a paragraph
// become '\v' to stay distinct from paragraph ends.
QString CWordPadView::GetPlainText() const {
  QString text;
  text.reserve(GetTextLength());
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (b != document()->begin()) text += '\n';
    QString line = b.text();
    line.replace(QChar::LineSeparator, '\v');
    text += line;
  }
  return text;
}

// Each paragraph end takes two characters here, so offsets into this text are not document
// positions: in "ab\r\nc" the c is at 4, not 3.
QString CWordPadView::GetWindowText() const {
  QString text = GetPlainText();
  text.replace('\n', "\r\n");
  return text;
}

void CWordPadView::SetWindowText(const QString& text) {
  QString plain = text;
  // The pair has to be replaced first; otherwise "\r\n" would turn into two paragraph ends.
  plain.replace("\r\n", "\n").replace('\r', '\n');
  // Replacing the text through a cursor keeps the undo history, which QTextEdit::setPlainText()
  // would clear.
  QTextCursor cursor(document());
  // In one edit the caret's place is not worked out before the end, so a
  // long text is laid out as it is shown rather than all at once.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(plain);
  cursor.endEditBlock();
}

// A negative end means the end of the text; limits outside the text are clamped, and an empty or
// reversed range gives an empty string.
QString CWordPadView::GetTextRange(int start, int end) const {
  const int length = GetTextLength();
  start = std::clamp(start, 0, length);
  end = std::clamp(end < 0 ? length : end, 0, length);
  if (end <= start) return QString();
  QTextCursor cursor(document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  // selectedText() marks paragraph ends with U+2029 and line breaks with U+2028; they are turned
  // into the same characters that GetPlainText uses.
  text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\v');
  return text;
}

void CWordPadView::GetSel(int& start, int& end) const {
  const QTextCursor cursor = textCursor();
  start = cursor.selectionStart();
  end = cursor.selectionEnd();
}

// The anchor goes to start and the caret to end, so a start beyond end is kept as a backward
// selection. A negative end means the end of the text: SetSel(0, -1) selects everything.
void CWordPadView::SetSel(int start, int end) {
  const int length = GetTextLength();
  if (end < 0) end = length;
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  QTextCursor cursor(document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QString CWordPadView::GetSelText() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\v');
  return text;
}

void CWordPadView::ReplaceSel(const QString& text, bool) {
  QString plain = text;
  plain.replace("\r\n", "\n").replace('\r', '\n');
  QTextCursor cursor = textCursor();
  cursor.insertText(plain);
  // textCursor() returns a copy, so the view's caret follows the insertion only when the cursor is
  // set back.
  setTextCursor(cursor);
}

int CWordPadView::GetLineCount() const { return document()->blockCount(); }

// A negative position stands for the start of the selection; one past the end gives the last line.
int CWordPadView::LineFromChar(int position) const {
  if (position < 0) position = textCursor().selectionStart();
  return document()->findBlock(std::clamp(position, 0, GetTextLength())).blockNumber();
}

// A negative line stands for the caret's line, and a line past the last gives -1, so callers must
// check before using the result as a position.
int CWordPadView::LineIndex(int line) const {
  if (line < 0) line = textCursor().blockNumber();
  if (line >= document()->blockCount()) return -1;
  return document()->findBlockByNumber(line).position();
}

int CWordPadView::LineLength(int line) const {
  const QTextBlock block = document()->findBlockByNumber(line);
  // A block's length counts its paragraph separator: "abc" has length 4 and gives 3.
  return block.isValid() ? block.length() - 1 : 0;
}

QString CWordPadView::GetLineText(int line) const {
  const QTextBlock block = document()->findBlockByNumber(line);
  return block.isValid() ? block.text() : QString();
}

// Takes the paragraph at the viewport's top left corner, so a wrapped paragraph that is partly
// scrolled off still counts as the first visible line.
int CWordPadView::GetFirstVisibleLine() const { return cursorForPosition(QPoint(0, 0)).blockNumber(); }

void CWordPadView::LineScroll(int lines) {
  const int first = GetFirstVisibleLine();
  ScrollToFirstLine(std::max(0, first + lines));
}

void CWordPadView::ScrollToFirstLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 0, GetLineCount() - 1));
  const QRectF rect = document()->documentLayout()->blockBoundingRect(block);
  // The scroll bar counts in document pixels, so a block's top is its scroll value. The bar limits
  // it to its range, so lines near the end may not reach the top of the window.
  verticalScrollBar()->setValue(static_cast<int>(rect.top()));
}

QPoint CWordPadView::PosFromChar(int position) const {
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(position, 0, GetTextLength()));
  // In viewport coordinates: a character scrolled off above the window has a negative y.
  return cursorRect(cursor).topLeft();
}

int CWordPadView::CharFromPos(const QPoint& point) const { return cursorForPosition(point).position(); }

void CWordPadView::HideSelection(bool hide) {
  // Needed for more than speed: a second hide would save the already changed palette as the
  // original, and the selection colours would be lost.
  if (hide == m_bSelectionHidden) return;
  m_bSelectionHidden = hide;
  if (hide) {
    m_savedPalette = palette();
    QPalette p = m_savedPalette;
    // The selection itself stays; it is only painted in the colours of ordinary text.
    p.setColor(QPalette::Highlight, p.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    setPalette(p);
  } else {
    setPalette(m_savedPalette);
  }
}

bool CWordPadView::CanUndo() const { return document()->isUndoAvailable(); }
bool CWordPadView::CanRedo() const { return document()->isRedoAvailable(); }
void CWordPadView::EmptyUndoBuffer() { document()->clearUndoRedoStacks(); }

void CWordPadView::showCharPosition(int position) {
  SetSel(position, position);
  ensureCursorVisible();
}

int CWordPadView::selectionStart() const { return textCursor().selectionStart(); }
int CWordPadView::selectionEnd() const { return textCursor().selectionEnd(); }
void CWordPadView::setSelectionRange(int start, int end) { SetSel(start, end); }

QSize CWordPadView::PaperSizeTwips() const { return ApplicationPaperSizeTwips(); }

// ---------------------------------------------------------------- formats

CharFormatRecord CWordPadView::GetSelectionCharFormat() const {
  const QTextCursor cursor = textCursor();
  const QFont defaultFont = document()->defaultFont();
  if (!cursor.hasSelection()) return RecordOfCharFormat(cursor.charFormat(), defaultFont);
  CharFormatRecord shared;
  bool first = true;
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // Both ranges leave out their end: a fragment of length 5 at 3 ends at 8, so a selection
      // starting at 8 does not touch it.
      if (f.position() + f.length() <= start || f.position() >= end) continue;
      const CharFormatRecord one = RecordOfCharFormat(f.charFormat(), defaultFont);
      if (first) {
        shared = one;
        first = false;
      } else {
        IntersectCharFormat(shared, one);
      }
    }
  }
  // A selection can hold no fragment at all, such as the paragraph end between two empty
  // paragraphs; the cursor's own format is used then.
  if (first) return RecordOfCharFormat(cursor.charFormat(), defaultFont);
  return shared;
}

void CWordPadView::SetSelectionCharFormat(const CharFormatRecord& record) {
  const QTextCharFormat format = CharFormatOfRecord(record);
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection())
    cursor.mergeCharFormat(format);
  // Without a selection, this sets the format that the next typed characters take.
  mergeCurrentCharFormat(format);
}

ParaFormatRecord CWordPadView::GetParaFormatSelection() const {
  const QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  ParaFormatRecord shared;
  bool first = true;
  // The test of first takes in the caret's paragraph when nothing is selected: with the caret at
  // 0, start and end are both 0 and 0 < 0 would skip it. Later paragraphs count only if they begin
  // before the end of the selection.
  for (QTextBlock b = document()->findBlock(start); b.isValid() && (first || b.position() < end);
       b = b.next()) {
    const ParaFormatRecord one = RecordOfBlock(b);
    if (first) {
      shared = one;
      first = false;
    } else {
      IntersectParaFormat(shared, one);
    }
  }
  return shared;
}

void CWordPadView::SetParaFormat(const ParaFormatRecord& record) {
  QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  // An edit block spans the whole document, not just this cursor, so the changes to all selected
  // paragraphs are undone in one step.
  cursor.beginEditBlock();
  ApplyParaFormat(*document(), start, end, record);
  cursor.endEditBlock();
}

void CWordPadView::SetParaFormatAll(const ParaFormatRecord& record) {
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  ApplyParaFormat(*document(), 0, GetTextLength(), record);
  cursor.endEditBlock();
}

void CWordPadView::SetUniformTabStops(int millimetres) {
  ParaFormatRecord tabs;
  tabs.dwMask = ParaFormatRecord::kTabStops;
  tabs.cTabCount = ParaFormatRecord::kMaxTabStops;
  // 567 twips make a centimetre. Multiplying before dividing keeps rounding from adding up: at 5
  // mm the first stop is 2835 / 10 = 283 and the second 5670 / 10 = 567, not 2 * 283 = 566.
  for (int i = 0; i < ParaFormatRecord::kMaxTabStops; ++i)
    tabs.rgxTabs[static_cast<std::size_t>(i)] = (i + 1) * millimetres * 567 / 10;
  SetParaFormatAll(tabs);
  // Paragraphs typed later take the same stops.
  setTabStopDistance(millimetres * 567 / 10 / richtext::kTwipsPerUnit);
}

// The effect is tested in both dwMask and dwEffects, so it must be a bit with the same value in
// the two fields.
void CWordPadView::ToggleSelectionEffect(std::uint32_t effect) {
  const CharFormatRecord current = GetSelectionCharFormat();
  CharFormatRecord change;
  // The mask names both attributes, so turning one on also clears the other: a subscript toggled
  // to superscript does not keep both.
  change.dwMask = cfm::kSubscript | cfm::kSuperscript;
  // Set unless the whole selection has it already; a second toggle clears it.
  const bool has = (current.dwMask & effect) && (current.dwEffects & effect);
  change.dwEffects = has ? 0 : effect;
  SetSelectionCharFormat(change);
}

void CWordPadView::InsertPageBreak() { ReplaceSel(QString(QChar(0x0C))); }

void CWordPadView::SetSelectionColor(int colorId) {
  CharFormatRecord change;
  change.dwMask = cfm::kColor;
  // Automatic is an effect flag, not a colour value, so no text colour is filled in for it.
  if (colorId == kAutomaticColorId) {
    change.dwEffects = cfe::kAutoColor;
  } else {
    change.crTextColor = ColorRefOf(GetMenuColor(colorId));
  }
  SetSelectionCharFormat(change);
}

void CWordPadView::SetLineNumberMode(bool on) {
  // The indent is moved by a relative amount, so applying the same mode twice would shift the text
  // twice.
  if (on == m_bLineNumbers) return;
  m_bLineNumbers = on;
  // Every paragraph once: its start indent moves by 288 twips.
  const qreal shift = (on ? 288 : -288) / richtext::kTwipsPerUnit;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    // setBlockFormat() replaces the whole format, so the change is made on a copy that carries the
    // other paragraph attributes along.
    QTextBlockFormat f = b.blockFormat();
    f.setLeftMargin(f.leftMargin() + shift);
    QTextCursor at(b);
    at.setBlockFormat(f);
  }
  cursor.endEditBlock();
  viewport()->update();
}

// Keeps track of whether the format bar holds the keyboard; mousePressEvent reads the flag to end
// its editing when the text is clicked.
void CWordPadView::formatBarNotify(int code) {
  switch (code) {
    case kFocusGained:
      m_bFormatBarFocus = true;
      break;
    case kFocusLost:
      m_bFormatBarFocus = false;
      break;
    case kReturn:
    case kEscape:
      m_bFormatBarFocus = false;
      setFocus();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- keys and mouse

bool CWordPadView::TypeCharacter(QKeyEvent* event) {
  const QString text = event->text();
  // False leaves the key to QTextEdit: shortcuts, and input of more than one UTF-16 unit, are not
  // grouped here.
  if (text.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QChar c = text.front();
  if (!c.isPrint() && c != '\t') return false;
  const bool white = IsWhiteSpace(c);
  // Each word and each run of blanks is one undo step.
  if (m_bLastCharBlank != white) {
    StopGroupTyping();
    m_bLastCharBlank = white;
  }
  // Inside a running group QTextEdit inserts the character itself and can join it to the typing
  // before. Only the first character after a stop goes in below, through an edit block of its own.
  // In "ab c", once a is typed, the kind changes at the blank and again at c, so the group is
  // stopped twice.
  if (!m_bStopGroupTyping) return false;
  m_bStopGroupTyping = false;
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(QString(c));
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
  return true;
}

bool CWordPadView::IndentBlock(bool outdent) {
  const QTextCursor selection = textCursor();
  const int a = selection.selectionStart(), b = selection.selectionEnd();
  int first = LineFromChar(a);
  const int last = LineFromChar(b);
  const int end = b > LineIndex(last) ? last + 1 : last;
  if (a > LineIndex(first)) ++first;   // a line whose start is not selected stays
  // A selection inside a single line that misses its start leaves nothing to shift; keyPressEvent
  // still drops the key, so Tab does not replace the selected text.
  if (first >= end) return true;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  // Adding or removing tabs never changes the number of lines, so first and end stay valid
  // throughout the loop.
  for (int line = first; line < end; ++line) {
    QTextBlock block = document()->findBlockByNumber(line);
    QTextCursor at(block);
    if (!outdent) {
      at.insertText(QString('\t'));
    } else if (block.text().startsWith('\t')) {
      at.deleteChar();
    }
  }
  cursor.endEditBlock();
  // The tabs have moved the character positions, so the selection is worked out again from line
  // numbers. It covers the shifted lines whole, and pressing Tab again acts on the same lines.
  const int from = LineIndex(first);
  const int to = end < GetLineCount() ? LineIndex(end) : GetTextLength();
  SetSel(from, to);
  emit textEdited();
  return true;
}

// Runs after QTextEdit has made the new paragraph, so the line to copy from is the one above the
// caret. Only leading tabs are carried over, not spaces.
void CWordPadView::AutoIndentAfterReturn() {
  const int line = textCursor().blockNumber();
  if (line < 1) return;
  const QString previous = GetLineText(line - 1);
  int tabs = 0;
  while (tabs < previous.size() && previous[tabs] == '\t') ++tabs;
  if (tabs == 0) return;
  HideSelection(true);
  QTextCursor cursor = textCursor();
  cursor.insertText(QString(tabs, '\t'));
  setTextCursor(cursor);
  HideSelection(false);
}

void CWordPadView::keyPressEvent(QKeyEvent* event) {
  // Other modifiers, such as the keypad's, are masked out so that the exact comparisons below also
  // hold for the keypad's Enter and Plus.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = event->key();
  if (key == Qt::Key_F10 && mods == Qt::ShiftModifier) {
    const QRect caret = cursorRect();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret.bottomLeft(), viewport()->mapToGlobal(caret.bottomLeft()));
    contextMenuEvent(&menu);
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier) {
    handleCommand(6033);
    return;
  }
  // Shift turns the = key into + on many keyboards, so the same key press may arrive under either
  // code.
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
    handleCommand(6031);
    return;
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_L) {
    handleCommand(6032);
    return;
  }
  // From here on the keys are treated specially only in program editing; other views leave them to
  // QTextEdit.
  if (m_bProgramEditing && !isReadOnly()) {
    // Typing after a superscript or subscript continues on the base line.
    if (!textCursor().hasSelection() && !event->text().isEmpty()) {
      const QTextCharFormat f = currentCharFormat();
      if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
          f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        QTextCharFormat normal;
        normal.setVerticalAlignment(QTextCharFormat::AlignNormal);
        mergeCurrentCharFormat(normal);
      }
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && textCursor().hasSelection() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
      // Qt usually reports Shift+Tab as Key_Backtab, but a Tab with Shift held is taken as outdent
      // too.
      IndentBlock(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
      return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & Qt::ControlModifier)) {
      // Return counts as a blank: it ends a word's undo group before the new paragraph goes in,
      // and the next letter then starts another group.
      if (!m_bLastCharBlank) StopGroupTyping();
      m_bLastCharBlank = true;
      QTextEdit::keyPressEvent(event);
      AutoIndentAfterReturn();
      return;
    }
    if (TypeCharacter(event)) return;
  }
  QTextEdit::keyPressEvent(event);
}

void CWordPadView::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  Workbench().SetLastFocusedView(this);
}

// The viewport shows the document shifted by the scroll values: with the text scrolled down by
// 300, a click at (10, 20) is document point (10, 320). paintEvent goes the other way.
QPointF CWordPadView::DocumentPoint(const QPoint& viewportPoint) const {
  return QPointF(viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// An embedded object takes up one character, so only a selection of exactly one character can be
// an object; an empty rectangle means that character is ordinary text. Returns its position, or
// -1.
int CWordPadView::SelectedObject() const {
  const QTextCursor cursor = textCursor();
  if (cursor.selectionEnd() - cursor.selectionStart() != 1) return -1;
  return ObjectRect(*document(), cursor.selectionStart()).isEmpty() ? -1 : cursor.selectionStart();
}

void CWordPadView::mousePressEvent(QMouseEvent* event) {
  // A click on an object (an embedded chart) selects it, so its commands
  // and its context menu act on it.
  const int object = ObjectAt(*document(), DocumentPoint(event->position().toPoint()));
  if (object >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    QTextCursor select(document());
    select.setPosition(object);
    select.setPosition(object + 1, QTextCursor::KeepAnchor);
    setTextCursor(select);
    if (m_bFormatBarFocus) m_bFormatBarFocus = false;
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
    event->accept();
    // QTextEdit must not see this click: it would put a plain caret there and drop the object's
    // selection.
    return;
  }
  if (event->button() == Qt::RightButton) {
    // The caret moves to the clicked character unless it is inside the
    // selection (which the context menu then works on).
    const QTextCursor under = cursorForPosition(event->position().toPoint());
    const QTextCursor current = textCursor();
    if (!current.hasSelection() || under.position() < current.selectionStart() ||
        under.position() >= current.selectionEnd())
      setTextCursor(under);
  }
  if (m_bFormatBarFocus) {
    // A click back into the text ends the format bar's editing first.
    m_bFormatBarFocus = false;
    setFocus();
  }
  QTextEdit::mousePressEvent(event);
}

void CWordPadView::paintEvent(QPaintEvent* event) {
  // The text is painted first so that the frame ends up on top of the object's drawing.
  QTextEdit::paintEvent(event);
  // A selected object is framed (its own drawing covers the selection's
  // colour).
  const int object = SelectedObject();
  if (object < 0) return;
  const QRectF rect = ObjectRect(*document(), object).translated(-horizontalScrollBar()->value(),
                                                                  -verticalScrollBar()->value());
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
  // The pen is 2 pixels wide and centred on its line, so moving in by 1 keeps the whole stroke
  // inside the object.
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

void CWordPadView::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  LayoutMarginArea();
}

void CWordPadView::LayoutMarginArea() {
  // The ruler and the margin strip are children of the view itself, so they are placed in its
  // contents rectangle, with the strip starting below the ruler when there is one.
  const QRect r = contentsRect();
  const int top = m_pRuler ? CTabRulerBar::kHeight : 0;
  if (m_pRuler) m_pRuler->setGeometry(r.left(), r.top(), r.width(), top);
  m_pMarginArea->setGeometry(r.left(), r.top() + top, kMarginWidth, r.height() - top);
}

void CWordPadView::ShowRuler(bool show) {
  if (show == (m_pRuler != nullptr)) return;
  if (show) {
    m_pRuler = new CTabRulerBar(this);
    // The ruler follows the paragraph at the caret, the unit and the page.
    connect(this, &QTextEdit::cursorPositionChanged, m_pRuler, &CTabRulerBar::SyncFromView);
    // Scrolling sideways leaves the marks as they are, so a repaint is enough; a caret move reads
    // them again.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_pRuler, qOverload<>(&QWidget::update));
    m_pRuler->SyncFromView();
    m_pRuler->show();
  } else {
    // Deleting the ruler also ends the connections made above.
    delete m_pRuler;
    m_pRuler = nullptr;
  }
  // The space left on top must equal the height LayoutMarginArea gives the ruler. This call moves
  // only the viewport, so the ruler and the strip are placed right after it.
  setViewportMargins(kMarginWidth, show ? CTabRulerBar::kHeight : 0, 0, 0);
  LayoutMarginArea();
}

// ---------------------------------------------------------------- clipboard

bool CWordPadView::canInsertFromMimeData(const QMimeData* source) const {
  for (const char* type : kRtfMimeTypes)
    if (source->hasFormat(type)) return true;
  return source->hasText();
}

// QTextEdit's copy and drag call this and take ownership of the result. The selection is offered
// both as plain text, with embedded objects left out, and as RTF with its formats.
QMimeData* CWordPadView::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  const QTextCursor cursor = textCursor();
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
  text.remove(QChar::ObjectReplacementCharacter);
  data->setText(text);
  const std::string rtf =
      rtf::WriteRtf(richtext::ModelOfTextDocument(*document(), cursor.selectionStart(), cursor.selectionEnd()));
  const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
  // Programs ask for RTF under different names, so the same bytes are stored under each of them.
  for (const char* type : kRtfMimeTypes) data->setData(type, bytes);
  return data;
}

void CWordPadView::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly()) return;
  // RTF is preferred because it keeps the formats. Data that cannot be read as RTF is passed over
  // for the next type, and at last for the plain text.
  for (const char* type : kRtfMimeTypes) {
    if (!source->hasFormat(type)) continue;
    const QByteArray bytes = source->data(type);
    rtf::Document model;
    // The length is passed on explicitly because RTF may hold binary data with zero bytes.
    if (rtf::ReadRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), model).ok()) {
      QTextCursor cursor = textCursor();
      richtext::InsertModel(model, cursor);
      setTextCursor(cursor);
      ensureCursorVisible();
      return;
    }
  }
  if (source->hasText()) {
    QTextCursor cursor = textCursor();
    QString text = source->text();
    text.replace("\r\n", "\n").replace('\r', '\n');
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
  }
}

// ---------------------------------------------------------------- context menu

QMenu* CWordPadView::CreateContextMenu() {
  auto* menu = new QMenu(this);
  // The state of each entry is read once, as the menu is built, so a new menu is made for every
  // request.
  auto add = [this, menu](int id, const QString& text) {
    QAction* act = menu->addAction(text);
    CommandState state;
    updateCommand(id, state);
    act->setEnabled(state.enabled);
    if (state.checkable || state.checked) {
      act->setCheckable(true);
      act->setChecked(state.checked);
    }
    connect(act, &QAction::triggered, this, [this, id] { handleCommand(id); });
  };
  add(57635, QString::fromUtf8("剪切(&T)"));
  add(57634, QString::fromUtf8("复制(&C)"));
  add(57637, QString::fromUtf8("粘贴(&P)"));
  menu->addSeparator();
  add(57696, QString::fromUtf8("字体(&F)..."));
  add(5046, QString::fromUtf8("&Bullet Style"));
  add(5044, QString::fromUtf8("P&aragraph..."));
  return menu;
}

void CWordPadView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  if (!menu) return;
  // popup() returns while the menu is still open, so it cannot be deleted here; without this
  // attribute each closed menu would stay on as a child of the view.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}
