/*
 * Flattens a rich-text document into plain UTF-8 for searching and puts replacements back into its
 * runs. Both directions rest on one way of counting: UTF-16 units of the run texts plus one for
 * the break between paragraphs. RichTextSearchText lays the text out that way, and
 * ReplaceInRichText rebuilds the same paragraph starts to map each range to a paragraph. A change
 * to the separator in one must be made in the other.
 */
#include "draw/logic/find/RichTextSearch.h"

#include <algorithm>

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // A surrogate pair joins into one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600, written as four bytes.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner becomes U+FFFD, which is also one UTF-16 unit, so later
      // positions do not shift.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t c;
    std::size_t n;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if (b >= 0xF0) {
      c = b & 0x07;
      n = 4;
    } else if (b >= 0xE0) {
      c = b & 0x0F;
      n = 3;
    } else {
      c = b & 0x1F;
      n = 2;
    }
    // A sequence cut off by the end of the text becomes one U+FFFD and ends the conversion.
    if (i + n > text.size()) {
      out += u'\uFFFD';
      break;
    }
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (c >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper bits give D83D and
      // lower ten bits DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += n;
  }
  return out;
}

std::string RichTextSearchText(const rtf::Document& doc) {
  std::u16string text;
  for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
    if (p > 0) text += u'\n';
    for (const rtf::Run& run : doc.paragraphs[p].runs) text += run.text;
  }
  return Utf16ToUtf8(text);
}

namespace {

// Replaces [begin, end) of one paragraph (offsets within it). A range that
// would swallow an embedded object is left alone.
void ReplaceInParagraph(rtf::Paragraph& paragraph, long long begin, long long end, const std::u16string& replacement) {
  std::vector<rtf::Run>& runs = paragraph.runs;
  if (runs.empty()) return;
  // The target is the run that holds begin and receives the replacement, which is how the new text
  // takes that run's format.
  std::size_t target = runs.size() - 1;
  long long targetStart = -1;
  long long runStart = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const long long runEnd = runStart + static_cast<long long>(runs[r].text.size());
    // This check runs before anything is erased, so a refused range leaves the paragraph
    // unchanged.
    if (runs[r].object >= 0 && runStart < end && runEnd > begin) return;
    if (targetStart < 0 && begin >= runStart && begin < runEnd) {
      target = r;
      targetStart = runStart;
    }
    runStart = runEnd;
  }
  if (targetStart < 0) {
    // No run holds begin, which is accepted at the very end of the paragraph: the text is then
    // added to the last run, unless that is an object.
    if (begin != runStart || runs[target].object >= 0) return;
    targetStart = runStart - static_cast<long long>(runs[target].text.size());
  }
  runStart = 0;
  for (rtf::Run& run : runs) {
    const long long runEnd = runStart + static_cast<long long>(run.text.size());
    const long long from = std::max(begin, runStart), to = std::min(end, runEnd);
    // runEnd was taken before the erase, so offsets keep counting in the old text. Replacing [4,
    // 8) in the runs "Hello " and "world" by "X" erases two units from each, and the insert below
    // gives "HellX" and "rld".
    if (from < to) run.text.erase(static_cast<std::size_t>(from - runStart), static_cast<std::size_t>(to - from));
    runStart = runEnd;
  }
  runs[target].text.insert(static_cast<std::size_t>(begin - targetStart), replacement);
  // Runs emptied by the replacement go, but a paragraph keeps one run.
  const rtf::Run first = runs.front();
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](const rtf::Run& run) { return run.text.empty() && run.object < 0; }),
             runs.end());
  if (runs.empty()) {
    // The copy of the first run brings back its format, so an emptied paragraph still has one for
    // text added later.
    runs.push_back(first);
    runs.back().text.clear();
  }
}

}  // namespace

void ReplaceInRichText(rtf::Document& doc, const std::vector<std::pair<long long, long long>>& ranges,
                       const std::string& replacement) {
  const std::u16string with = Utf8ToUtf16(replacement);
  // Paragraph starts in editor positions (one separator between paragraphs).
  std::vector<long long> starts;
  // Paragraphs of 3 and 5 units start at 0 and 4; position 3 is the end of the first one.
  long long at = 0;
  for (const rtf::Paragraph& paragraph : doc.paragraphs) {
    starts.push_back(at);
    for (const rtf::Run& run : paragraph.runs) at += static_cast<long long>(run.text.size());
    ++at;
  }
  // From the last range back, so earlier ranges keep their positions.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    // The paragraph is the last one whose start is not past the range: with starts 0 and 4,
    // position 4 falls in the second at offset 0. The starts are not recomputed after a
    // replacement, which holds because the ranges are worked off from the back.
    auto p = std::upper_bound(starts.begin(), starts.end(), it->first);
    if (p == starts.begin()) continue;
    const std::size_t index = static_cast<std::size_t>(p - starts.begin() - 1);
    ReplaceInParagraph(doc.paragraphs[index], it->first - starts[index], it->second - starts[index], with);
  }
}
