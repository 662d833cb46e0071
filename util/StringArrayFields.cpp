/*
 * Reads and writes line-based fields inside strings held in a vector, and keeps a word vector that
 * grows on demand. Reading and writing a field share one scan that turns a field number into an
 * offset. Readers answer an index outside the vector with an empty string or the default word,
 * while writers return on a negative index and otherwise grow the vector first. No state is kept
 * between calls.
 */
#include "util/StringArrayFields.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "util/WhiteSpaceTrim.h"
#include "host/Utf8Cut.h"

namespace {

constexpr std::size_t kFieldCharacters = 260;

bool HasElement(const std::vector<std::string>& array, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < array.size();
}

// Start of field f in record, or npos when the record has fewer line feeds.
std::size_t FieldStart(std::string_view record, int f) {
  // Skips f line feeds. In "a\nb\n" field 1 starts at offset 2 and field 2 at offset 4, the
  // record's size, so the latter reads as empty and not as npos.
  std::size_t pos = 0;
  for (int skipped = 0; skipped < f; ++skipped) {
    std::size_t lineFeed = record.find('\n', pos);
    if (lineFeed == std::string_view::npos) return std::string_view::npos;
    pos = lineFeed + 1;
  }
  return pos;
}

}  // namespace

std::string GetArrayField(const std::vector<std::string>& array, int i, int f) {
  if (!HasElement(array, i) || f < 0) return {};
  std::string_view record = array[static_cast<std::size_t>(i)];
  std::size_t start = FieldStart(record, f);
  if (start == std::string_view::npos) return {};
  std::size_t end = record.find('\n', start);
  if (end == std::string_view::npos) end = record.size();
  return TrimWhiteSpace(record.substr(start, end - start));
}

void SetArrayField(std::vector<std::string>& array, int i, int f, std::string text) {
  if (i < 0 || f < 0) return;
  text.resize(Utf8Prefix(text, kFieldCharacters).size());
  const std::size_t index = static_cast<std::size_t>(i);
  if (array.size() <= index) array.resize(index + 1);
  std::string& record = array[index];

  // An unterminated last line is a field of its own: end it first, so that
  // the new text replaces it or follows it instead of being glued onto it.
  if (!record.empty() && record.back() != '\n') record.push_back('\n');

  // Each field now ends with a line feed, so this count is the number of fields. For "a\nb",
  // closed above to "a\nb\n", it is 2: f = 1 replaces "b", while f = 4 appends two line feeds as
  // the empty fields 2 and 3 and then the text.
  const int lineFeeds = static_cast<int>(std::count(record.begin(), record.end(), '\n'));
  if (f < lineFeeds) {
    // With f below the count, neither this search nor the next can come back as npos.
    std::size_t start = FieldStart(record, f);
    std::size_t end = record.find('\n', start);
    record.replace(start, end - start, text);
  } else {
    record.append(static_cast<std::size_t>(f - lineFeeds), '\n');
    record += text;
    record.push_back('\n');
  }
}

void CopyArrayString(std::vector<std::string>& target, int j,
                     const std::vector<std::string>& source, int i) {
  if (j < 0) return;
  // Taken as a copy before target grows: both arguments may be the same vector, and a resize would
  // invalidate a reference to the element.
  std::string element = HasElement(source, i) ? source[static_cast<std::size_t>(i)] : std::string();
  const std::size_t index = static_cast<std::size_t>(j);
  if (target.size() <= index) target.resize(index + 1, std::string(" "));
  target[index] = std::move(element);
}

std::string JoinArrayStrings(const std::vector<std::string>& array) {
  std::string joined;
  for (const std::string& element : array) joined += element;
  return joined;
}

std::string GetArrayStringOneLine(const std::vector<std::string>& array, int i) {
  if (!HasElement(array, i)) return {};
  std::string line = array[static_cast<std::size_t>(i)];
  std::replace(line.begin(), line.end(), '\n', ' ');
  return TrimTrailingWhiteSpace(line);
}

std::string GetArrayStringTail(const std::vector<std::string>& array, int i) {
  if (!HasElement(array, i)) return {};
  std::string tail = array[static_cast<std::size_t>(i)];
  std::size_t lineFeed = tail.find('\n');
  if (lineFeed != std::string::npos) tail.erase(0, lineFeed + 1);
  std::replace(tail.begin(), tail.end(), '\n', '\t');
  return TrimTrailingWhiteSpace(tail);
}

void SetWordAtGrow(std::vector<std::uint16_t>& array, int n, std::uint16_t value) {
  if (n < 0) return;
  const std::size_t index = static_cast<std::size_t>(n);
  if (array.size() <= index) array.resize(index + 1, kDefaultWord);
  array[index] = value;
}

std::uint16_t GetWordAtOrDefault(const std::vector<std::uint16_t>& array, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= array.size()) return kDefaultWord;
  return array[static_cast<std::size_t>(n)];
}
