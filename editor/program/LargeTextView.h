#pragma once
// The text view of a program window whose program is too large for a
// rich-text document: it edits a TextLineStore and lays out, colours and
// paints only the lines on screen, so opening, scrolling and typing cost
// what the window shows, not the length of the text. One line of the text
// is one line of the window (no wrapping). It has a caret and a selection
// (keys and mouse), typing, the editing keys, the clipboard, undo and
// redo, block indent and auto indent as in program windows; the program
// view around it gives it the commands of the window.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "app/shell/NameAtCursor.h"
#include "editor/logic/EditScanner.h"
#include "editor/logic/TextLineStore.h"

class QMenu;
class QTextLayout;

class LargeTextView : public QAbstractScrollArea, public CommandTarget, public NameAtCursorSource {
  Q_OBJECT
 public:
  LargeTextView(TextLineStore& store, const QFont& font, qreal tabStopDistance, QWidget* parent = nullptr);
  ~LargeTextView() override;

  TextLineStore& Store() const { return m_store; }
  // The colours of the categories of the program colouring, and whether an
  // upper-case name is a name of the project's data (its own category).
  void SetCategoryColors(const std::array<QColor, kEditKindCount>& colors);
  void SetDataNameTest(std::function<bool(std::string_view)> test) { m_isDataName = std::move(test); }
  // The menu of a right click (the program view's), made when asked.
  void SetContextMenu(std::function<QMenu*()> menu) { m_contextMenu = std::move(menu); }
  // The background colour, asked at each paint (it follows the run state).
  void SetBackground(std::function<QColor()> background) { m_background = std::move(background); }
  // The store's text was put in anew: caret at the start, colouring and
  // layout from scratch.
  void TextReplaced();

  // --- caret and selection (positions of the store)
  int Caret() const { return m_caret; }
  int Anchor() const { return m_anchor; }
  int SelectionStart() const { return std::min(m_anchor, m_caret); }
  int SelectionEnd() const { return std::max(m_anchor, m_caret); }
  bool HasSelection() const { return m_anchor != m_caret; }
  QString SelectedText() const;
  // Selects from anchor to caret and scrolls the caret into view (its line
  // near the middle of the window when centre and it was out of sight).
  void SetSelection(int anchor, int caret, bool centre = false);
  // Replaces the selection by text ("\r\n" and '\r' become line breaks).
  void ReplaceSelection(const QString& text, TextLineStore::Step step = TextLineStore::Step::kOwn);
  // Finds text after the selection and selects it; false when not found.
  bool FindNext(const QString& text, bool matchCase, bool wholeWord);
  // Replaces every occurrence within the selection (whole text: everything);
  // the selection keeps its stretch. Returns the count.
  int ReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord, bool wholeText);
  void Undo();
  void Redo();

  // The first line on screen and how many lines the window holds.
  int FirstVisibleLine() const;
  int VisibleLineCount() const;

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  // The name at the caret is the program view's to tell (go to definition).
  QString nameAtCursor(QString* locationLine) const override;

 signals:
  // The text changed (an edit, an undo or a redo).
  void textChanged();
  // The caret or the selection moved.
  void selectionChanged();
  // The view took the focus.
  void focusEntered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override { return false; }

 private:
  // One line laid out, coloured and with the selection's part of it.
  std::unique_ptr<QTextLayout> LayoutOf(int line) const;
  // The state the line starts in, scanning the lines before it as far as
  // they are not known yet.
  EditLineState StartStateOf(int line) const;
  void Edited(int fromLine);
  // Tab and Shift+Tab over a selection: a tab more or less at the start of
  // each line whose start is selected, in one undo step.
  void IndentLines(bool outdent);
  // Return: a line break and the tabs the caret's line starts with.
  void BreakLine();
  void MoveCaret(int position, bool extend, bool keepColumn = false);
  void EnsureCaretVisible(bool centre = false);
  void UpdateScrollRanges();
  int LineHeight() const;
  int PositionAt(const QPoint& point) const;
  QRect CaretRect() const;
  int WordStart(int position) const;
  int WordEnd(int position) const;
  void Copy() const;
  void Paste();

  TextLineStore& m_store;
  QFont m_font;
  qreal m_tabStopDistance;
  std::array<QColor, kEditKindCount> m_colors{};
  std::function<bool(std::string_view)> m_isDataName;
  std::function<QColor()> m_background;
  std::function<QMenu*()> m_contextMenu;
  int m_caret = 0;
  int m_anchor = 0;
  // The x the caret keeps on moving up and down, -1 when none.
  qreal m_preferredX = -1;
  // The widest line laid out so far (the horizontal scroll range).
  mutable int m_widest = 0;
  // Start states of the first lines, as far as known.
  mutable std::vector<signed char> m_startStates;
  mutable std::vector<EditSpan> m_spans;
  bool m_mouseSelecting = false;
};
