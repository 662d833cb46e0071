#pragma once
// The text of a large program as its window edits it: one buffer of
// UTF-16 characters with an index of where each line starts, the edits
// that change it (each undoable, typing grouped into one step), the
// conversions between positions and lines, and search. A text of millions
// of lines costs its characters and four bytes a line, nothing per line
// beyond that.
//
// Positions count UTF-16 characters; a line break is the one character
// '\n' and belongs to the line it ends. Lines are numbered from 0; an
// empty text has one empty line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextLineStore {
 public:
  TextLineStore() = default;
  explicit TextLineStore(std::u16string text) { SetText(std::move(text)); }

  // Puts a text in, with no undo history and not modified.
  void SetText(std::u16string text);
  const std::u16string& Text() const { return m_text; }
  int Length() const { return static_cast<int>(m_text.size()); }

  // --- lines
  int LineCount() const { return static_cast<int>(m_lineStarts.size()); }
  int LineStart(int line) const;
  // The position of the line's break, or the text's end on its last line.
  int LineEnd(int line) const;
  int LineLength(int line) const { return LineEnd(line) - LineStart(line); }
  std::u16string_view Line(int line) const;
  // The line a position is on (positions are clamped into the text).
  int LineOf(int position) const;
  // The position of a column of a line, both clamped into the text.
  int PositionOf(int line, int column) const;
  std::u16string Range(int start, int end) const;

  // --- editing
  // How an edit joins the undo history: a step of its own, or typing,
  // which joins the typing step before it while it continues where that
  // one ended on the same line.
  enum class Step { kOwn, kTyping };
  // Replaces the characters [start, end) (clamped, in either order) by
  // text; returns the position after the inserted text.
  int Replace(int start, int end, std::u16string_view text, Step step = Step::kOwn);
  // The next typing starts a step of its own.
  void CloseTypingStep() { m_typingOpen = false; }
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // Undoes or redoes one step; returns the position the caret goes to
  // (after the step's text), -1 when there was nothing to do.
  int Undo();
  int Redo();
  // Modified since the last SetText or MarkSaved (undoing back to that
  // point is unmodified again).
  bool IsModified() const { return m_savedDepth != static_cast<std::int64_t>(m_undo.size()); }
  void MarkSaved() { m_savedDepth = static_cast<std::int64_t>(m_undo.size()); }
  // The steps the history keeps at most (the oldest go first).
  void SetUndoLimit(int steps) { m_undoLimit = steps > 0 ? steps : 1; }

  // --- search
  struct Match {
    int start = -1;
    int end = -1;
    bool found() const { return start >= 0; }
  };
  // The first occurrence of what at or after from (towards the end),
  // ASCII letters compared without case unless matchCase; whole word: not
  // joined to a letter, digit or '_' on either side.
  Match Find(std::u16string_view what, int from, bool matchCase, bool wholeWord) const;
  // Replaces every occurrence inside [start, end) in one undo step;
  // returns the count and moves end by the change of length.
  int ReplaceAll(std::u16string_view what, std::u16string_view with, int start, int& end, bool matchCase,
                 bool wholeWord);

 private:
  struct Edit {
    int position = 0;
    std::u16string removed;
    std::u16string inserted;
  };
  // The edit itself, on the text and the line index.
  void Apply(int position, int removedLength, std::u16string_view inserted);
  void Record(Edit edit, Step step);

  std::u16string m_text;
  std::vector<std::uint32_t> m_lineStarts{0};
  std::vector<Edit> m_undo;
  std::vector<Edit> m_redo;
  // The undo depth of the saved text; -1 when no undo or redo reaches it.
  std::int64_t m_savedDepth = 0;
  int m_undoLimit = 10000;
  bool m_typingOpen = false;
};

// Whether a program window keeps a text (UTF-8, lines ended by '\n') in a
// line store rather than a rich-text document: a rich-text document's
// keystroke at the end of the text costs about 1 ms per thousand lines (its
// opening about 4 ms), so from this many lines or bytes on a keystroke
// would make a visible pause.
inline constexpr int kLargeTextLines = 30000;
inline constexpr std::size_t kLargeTextBytes = 2u << 20;
bool IsLargeProgramText(std::string_view text);
