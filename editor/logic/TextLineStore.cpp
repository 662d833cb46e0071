/*
 * Keeps a text in one string beside an ascending index of line starts, which begins with 0 and
 * holds one further entry for each '\n'. Replace copies the characters it is about to remove, lets
 * Apply change string and index together, then hands the edit to Record. Undo and Redo send stored
 * edits through the same Apply and move them between two stacks. The size of the undo stack
 * doubles as the text's version, so comparing it with the saved depth tells whether the text is
 * modified.
 */
#include "editor/logic/TextLineStore.h"

#include <algorithm>

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Letters outside ASCII do not count, so a whole-word search takes them for the edge of a word.
bool IsWordCharacter(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

}  // namespace

void TextLineStore::SetText(std::u16string text) {
  // The index is built before anything changes: a failed allocation leaves
  // the store as it was.
  std::vector<std::uint32_t> starts;
  // Counting the breaks first gives the exact size, so the index is allocated once.
  starts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  starts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(static_cast<std::uint32_t>(i + 1));
  m_text = std::move(text);
  m_lineStarts = std::move(starts);
  m_undo.clear();
  m_redo.clear();
  m_savedDepth = 0;
  m_typingOpen = false;
}

// ---------------------------------------------------------------- lines

int TextLineStore::LineStart(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return static_cast<int>(m_lineStarts[static_cast<std::size_t>(line)]);
}

int TextLineStore::LineEnd(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return line + 1 < LineCount() ? static_cast<int>(m_lineStarts[static_cast<std::size_t>(line) + 1]) - 1 : Length();
}

// The view points into m_text, so it must not be used after the text changes.
std::u16string_view TextLineStore::Line(int line) const {
  const int start = LineStart(line);
  return std::u16string_view(m_text).substr(static_cast<std::size_t>(start),
                                            static_cast<std::size_t>(LineEnd(line) - start));
}

int TextLineStore::LineOf(int position) const {
  position = std::clamp(position, 0, Length());
  const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), static_cast<std::uint32_t>(position));
  return static_cast<int>(after - m_lineStarts.begin()) - 1;
}

int TextLineStore::PositionOf(int line, int column) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return LineStart(line) + std::clamp(column, 0, LineLength(line));
}

std::u16string TextLineStore::Range(int start, int end) const {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, 0, Length());
  if (end < start) std::swap(start, end);
  return m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// ---------------------------------------------------------------- editing

void TextLineStore::Apply(int position, int removedLength, std::u16string_view inserted) {
  // Both lines are looked up before the text changes, because LineOf relies on the old length and
  // the old index.
  const int firstLine = LineOf(position);
  const int lastLine = LineOf(position + removedLength);
  m_text.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removedLength), inserted);
  // The starts of the lines the removed text ended go, the inserted text's
  // line breaks start new lines, and every later line moves by the change.
  std::vector<std::uint32_t> added;
  for (std::size_t i = 0; i < inserted.size(); ++i)
    if (inserted[i] == u'\n') added.push_back(static_cast<std::uint32_t>(position + static_cast<int>(i) + 1));
  // The first line's own start survives, as it lies at or before the edit. Removing the first
  // break of "a\nb\nc" takes start 2 out of 0, 2, 4; the later 4 then moves by -1, leaving 0, 3.
  const auto from = m_lineStarts.begin() + firstLine + 1;
  const auto to = m_lineStarts.begin() + lastLine + 1;
  const auto rest = m_lineStarts.erase(from, to);
  // Kept as an index, not an iterator, because the insert below may reallocate the vector. It
  // skips the added starts, which are already in new positions.
  const auto restIndex = rest - m_lineStarts.begin() + static_cast<std::ptrdiff_t>(added.size());
  m_lineStarts.insert(rest, added.begin(), added.end());
  const std::int64_t delta = static_cast<std::int64_t>(inserted.size()) - removedLength;
  for (auto it = m_lineStarts.begin() + restIndex; it != m_lineStarts.end(); ++it)
    *it = static_cast<std::uint32_t>(*it + delta);
}

void TextLineStore::Record(Edit edit, Step step) {
  // The new edit is not on the stack yet. Saved at depth 3 and undone to 1, the saved text lay in
  // the redo steps about to be dropped.
  if (!m_redo.empty()) {
    // The redone future is gone; a save in it can no longer be reached.
    if (m_savedDepth > static_cast<std::int64_t>(m_undo.size())) m_savedDepth = -1;
    m_redo.clear();
  }
  const bool typing = step == Step::kTyping && edit.removed.empty() && edit.inserted.find(u'\n') == std::u16string::npos;
  // Typing never joins a step that ends at the saved depth: the stack would keep its size and the
  // changed text would pass for unmodified.
  if (typing && m_typingOpen && !m_undo.empty() && m_savedDepth != static_cast<std::int64_t>(m_undo.size())) {
    Edit& last = m_undo.back();
    if (last.position + static_cast<int>(last.inserted.size()) == edit.position) {
      last.inserted += edit.inserted;
      return;
    }
  }
  m_undo.push_back(std::move(edit));
  m_typingOpen = typing;
  if (static_cast<int>(m_undo.size()) > m_undoLimit) {
    m_undo.erase(m_undo.begin());
    // Dropping the oldest step shifts every depth down by one. A saved depth of 0 becomes -1,
    // since undo can no longer get back to that text.
    m_savedDepth = m_savedDepth > 0 ? m_savedDepth - 1 : -1;
  }
}

int TextLineStore::Replace(int start, int end, std::u16string_view text, Step step) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, 0, Length());
  if (end < start) std::swap(start, end);
  // Nothing changes, so no step is recorded and the redo steps survive.
  if (start == end && text.empty()) return start;
  // The removed characters must be copied before Apply overwrites them; Undo has no other source
  // for them.
  Edit edit{start, Range(start, end), std::u16string(text)};
  Apply(start, end - start, text);
  Record(std::move(edit), step);
  return start + static_cast<int>(text.size());
}

int TextLineStore::Undo() {
  if (m_undo.empty()) return -1;
  Edit edit = std::move(m_undo.back());
  m_undo.pop_back();
  Apply(edit.position, static_cast<int>(edit.inserted.size()), edit.removed);
  const int caret = edit.position + static_cast<int>(edit.removed.size());
  // The edit goes straight to the other stack, not through Record, which would clear the redo
  // steps.
  m_redo.push_back(std::move(edit));
  m_typingOpen = false;
  return caret;
}

int TextLineStore::Redo() {
  if (m_redo.empty()) return -1;
  Edit edit = std::move(m_redo.back());
  m_redo.pop_back();
  Apply(edit.position, static_cast<int>(edit.removed.size()), edit.inserted);
  const int caret = edit.position + static_cast<int>(edit.inserted.size());
  m_undo.push_back(std::move(edit));
  m_typingOpen = false;
  return caret;
}

// ---------------------------------------------------------------- search

TextLineStore::Match TextLineStore::Find(std::u16string_view what, int from, bool matchCase, bool wholeWord) const {
  if (what.empty()) return {};
  const std::size_t n = what.size();
  std::size_t at = static_cast<std::size_t>(std::clamp(from, 0, Length()));
  auto equal = [matchCase](char16_t a, char16_t b) { return matchCase ? a == b : FoldAscii(a) == FoldAscii(b); };
  while (at + n <= m_text.size()) {
    const auto hit = std::search(m_text.begin() + static_cast<std::ptrdiff_t>(at), m_text.end(), what.begin(),
                                 what.end(), equal);
    if (hit == m_text.end()) return {};
    const std::size_t start = static_cast<std::size_t>(hit - m_text.begin());
    const bool joinedBefore = start > 0 && IsWordCharacter(m_text[start - 1]);
    const bool joinedAfter = start + n < m_text.size() && IsWordCharacter(m_text[start + n]);
    if (!wholeWord || (!joinedBefore && !joinedAfter))
      return {static_cast<int>(start), static_cast<int>(start + n)};
    // Moves on by one character, not by the match's length, so that an overlapping candidate is
    // still tried after a rejected one.
    at = start + 1;
  }
  return {};
}

// The search runs on the unchanged text and resumes after each match, so inserted text is never
// searched: replacing "a" by "aa" ends. A match reaching past end stops the loop.
int TextLineStore::ReplaceAll(std::u16string_view what, std::u16string_view with, int start, int& end,
                              bool matchCase, bool wholeWord) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  // One pass builds the replaced stretch; the store takes it as one edit.
  std::u16string replaced;
  int count = 0;
  int copied = start;
  for (Match match = Find(what, start, matchCase, wholeWord); match.found() && match.end <= end;
       match = Find(what, match.end, matchCase, wholeWord)) {
    replaced.append(m_text, static_cast<std::size_t>(copied), static_cast<std::size_t>(match.start - copied));
    replaced += with;
    copied = match.end;
    ++count;
  }
  if (count == 0) return 0;
  const int stretchEnd = copied;
  // Both lengths still include the unchanged text before the first match, so it cancels out.
  // Replacing "a" by "bb" in all of "xaya" gives 4 + 6 - 4 = 6.
  const int newEnd = end + static_cast<int>(replaced.size()) - (stretchEnd - start);
  // Only the stretch from the first to the last match changes.
  const int first = Find(what, start, matchCase, wholeWord).start;
  replaced.erase(0, static_cast<std::size_t>(first - start));
  Replace(first, stretchEnd, replaced);
  end = newEnd;
  return count;
}

bool IsLargeProgramText(std::string_view text) {
  if (text.size() >= kLargeTextBytes) return true;
  // The last line needs no break, hence the 1: 29999 breaks already make a large text.
  return std::count(text.begin(), text.end(), '\n') + 1 >= kLargeTextLines;
}
