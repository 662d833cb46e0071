/*
 * Searches files, window texts and workbooks for a query, writes the hits as records to a sink,
 * and replaces in a separate second step. LoadSearchText turns a path into UTF-8 text with flags
 * for what a later write could not keep. The searcher looks for the terms in that text and, for a
 * replacing query, stores a ReplacePlan instead of changing anything. ApplyReplacePlan then checks
 * that the file still has the size and time noted in the plan, loads and matches the text anew,
 * and writes the result. The plan carries no match ranges, so both steps must be given the same
 * query.
 */
#include "draw/logic/find/FileSearch.h"

#include <sys/stat.h>

#include <cstring>

#include "datafile/AtomicFileWriter.h"
#include "datafile/TextEncoding.h"
#include "datafile/workbook/WorkbookBook.h"
#include "draw/logic/find/FindRecords.h"
#include "draw/logic/find/RichTextSearch.h"
#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"
#include "host/RegularFile.h"
#include "host/StringTable.h"
#include "util/DocumentKind.h"
#include "util/FormatText.h"
#include "util/TextCase.h"

namespace {

// Reasons a file's hits are not replaced (string table).
constexpr int kReasonBinary = 64331;
constexpr int kReasonKind = 64332;
constexpr int kReasonEncoding = 64333;
constexpr int kReasonRtfContent = 64334;
constexpr int kReasonChanged = 64335;
constexpr const char* kWordSaveMessage = "Can not save as Word(*.doc) file";

std::string Reason(int id, const char* fallback) {
  std::string text = LoadResourceString(id);
  return text.empty() ? fallback : text;
}

bool EndsWithIgnoringCaseView(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && EqualIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

bool IsWordDocumentPath(std::string_view path) {
  return EndsWithIgnoringCaseView(path, ".doc") || EndsWithIgnoringCaseView(path, ".docx");
}

// The whole file; false when it cannot be opened or read. What is not a
// regular file (a FIFO, a device, also through a link) is refused before it
// is opened: an open of a FIFO waits for a writer for ever.
bool ReadWholeFile(const std::string& path, std::string& bytes) { return ReadRegularFile(path, bytes); }

// Size and modification time (in nanoseconds) together tell whether a file changed between search
// and replacement. On failure both outputs stay as they were.
bool FileStamp(const std::string& path, std::uintmax_t& size, std::int64_t& modified) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  size = static_cast<std::uintmax_t>(info.st_size);
  modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

// A workbook number as the workbook kit gives it as text.
std::string CellNumberText(double value) {
  std::string text = FormatText("%f", value);
  // Zeros are cut only when there is a decimal point: 2.500000 becomes 2.5 and 3.000000 becomes 3,
  // while a text without a point, such as 100, keeps its zeros.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

bool WriteFileWhole(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  // Stops at the first step that fails, so Commit is not reached after a failed write.
  return writer.Open() && writer.WriteText(bytes) && writer.Commit();
}

// Whether the bytes can hold the searched terms. Only ASCII terms are
// checked: the ASCII bytes of a GB18030 file keep their order when it is
// decoded (a two-byte character stands between the bytes around it), so a
// term missing from the bytes is missing from the text too.
struct QuickTerms {
  // Borrowed, so the list must outlive the load that gets this struct as its context. Without
  // matchCase the terms must already be in lower case, because QuickCheckBytes folds the file's
  // bytes but not the terms.
  const std::vector<std::string>* terms;
  TermForm form;
  bool matchCase;
};

bool QuickCheckBytes(std::string_view bytes, const void* context) {
  const QuickTerms& quick = *static_cast<const QuickTerms*>(context);
  std::string_view searched = bytes;
  // Kept per thread so that its capacity is reused from file to file. The view searched may point
  // into it, so it must not be changed while the terms are looked up.
  thread_local std::string folded;
  if (!quick.matchCase) {
    folded.assign(bytes);
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    searched = folded;
  }
  auto occurs = [&](const std::string& term) {
    return ::memmem(searched.data(), searched.size(), term.data(), term.size()) != nullptr;
  };
  // Under kAll one absent term rules the file out; in the other forms one present term is enough.
  // True means only that the real search has to run, since whole-word matching is not looked at
  // here.
  if (quick.form == TermForm::kAll) {
    for (const std::string& term : *quick.terms)
      if (!occurs(term)) return false;
    return true;
  }
  for (const std::string& term : *quick.terms)
    if (occurs(term)) return true;
  return false;
}

bool IsAsciiText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// Tries an open window first, then the Word reader, then the file's bytes, so the text in a window
// goes before what is on disk. The record is set to the cannot-open message at the start, so a
// false return has something to show; the Word reader may put its own message in its place.
bool LoadSearchText(const std::string& path, const TextSources& sources, LoadedText& loaded, std::string& record,
                    QuickCheck quickCheck, const void* context) {
  loaded = LoadedText();
  record = find_records::CannotOpen(path);
  if (sources.openWindowText && sources.openWindowText(path, loaded.text)) {
    loaded.kind = LoadedText::kWindow;
    return true;
  }
  if (IsWordDocumentPath(path)) {
    loaded.kind = LoadedText::kWordDocument;
    if (!sources.wordDocumentText) return false;
    std::string text, own;
    if (!sources.wordDocumentText(path, text, own)) {
      if (!own.empty()) record = own;
      return false;
    }
    loaded.text = NormalizeLineEnds(text);
    return true;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  // A rich-text file that the reader rejects falls through and is searched as plain text, markup
  // included.
  if (GetDocumentKind(path) == kDocRichText && rtf::LooksLikeRtf(bytes)) {
    rtf::Document doc;
    if (rtf::ReadRtf(bytes, doc).ok()) {
      loaded.kind = LoadedText::kRichText;
      loaded.text = RichTextSearchText(doc);
      // Notes from the reader do not hinder the search, but ReplaceRefusal turns the replacement
      // down because of them.
      loaded.rtfLosesContent = !doc.notes.empty();
      return true;
    }
  }
  loaded.kind = LoadedText::kPlain;
  // The text ends at the first zero byte: of "abc", zero, "def" only "abc" is searched. hasNul
  // makes ReplaceRefusal bar the replacement, which would otherwise write the file back without
  // its rest.
  if (const void* nul = std::memchr(bytes.data(), 0, bytes.size())) {
    loaded.hasNul = true;
    bytes.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
  }
  // Runs on the raw bytes to spare the decoding. A file passed over still returns true: it was
  // read and cannot match, which is no error and gets no record.
  if (quickCheck && !quickCheck(bytes, context)) {
    loaded.passedOver = true;
    return true;
  }
  if (IsUtf8Text(bytes)) {
    // The byte order mark stays in the text and is skipped by start, so it is not searched, yet
    // ReplaceMatches copies it into the new file.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) loaded.start = 3;
    loaded.text = std::move(bytes);
  } else {
    loaded.fromGb18030 = true;
    loaded.text = Gb18030ToUtf8(bytes);
  }
  return true;
}

// An empty result means the replacement may go ahead. It is asked when the plan is made and again
// before the file is written.
std::string ReplaceRefusal(const std::string& path, const LoadedText& loaded) {
  switch (loaded.kind) {
    case LoadedText::kWindow: return {};
    case LoadedText::kWordDocument: return kWordSaveMessage;
    case LoadedText::kRichText:
      return loaded.rtfLosesContent ? Reason(kReasonRtfContent, "the rich text holds what cannot be kept") : std::string();
    case LoadedText::kPlain: break;
  }
  if (GetDocumentKind(path) == kDocWorkbook) return Reason(kReasonKind, "only text and rich-text files are replaced");
  if (loaded.hasNul) return Reason(kReasonBinary, "the file holds a zero byte");
  if (loaded.fromGb18030) {
    // The file is written back in its own code page only when that gives
    // back every byte it had.
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || Utf8ToGb18030(loaded.text) != bytes)
      return Reason(kReasonEncoding, "the file's encoding cannot be kept");
  }
  return {};
}

// Copies the text before start unchanged, then gaps and replacements in turn: with "b" replaced by
// "XY", "abcabc" gives "a", "XY", "ca", "XY", "c". The ranges refer to the original text and are
// not shifted by earlier replacements. Both ranges and count may be null.
std::string ReplaceMatches(std::string_view text, std::size_t start, const FindQuery& query,
                           std::vector<std::pair<long long, long long>>* ranges, long long* count) {
  SearchableText searchable(text, query.match.matchCase);
  TextMatcher matcher(query.text, query.match);
  TextPositions positions(text, start);
  std::string out;
  out.reserve(text.size());
  out.append(text.substr(0, start));
  std::size_t from = start, begin = 0, end = 0;
  long long n = 0;
  while (matcher.Find(searchable, from, begin, end)) {
    if (ranges) {
      const long long at = positions.At(begin).position;
      ranges->emplace_back(at, at + positions.Length(begin, end));
    }
    out.append(text.substr(from, begin - from));
    out.append(query.replacement);
    // Goes on behind the match in the original text, so a replacement is not searched itself: "a"
    // replaced by "aa" turns "aba" into "aabaa" and ends.
    from = end;
    ++n;
  }
  out.append(text.substr(from));
  if (count) *count = n;
  return out;
}

// The terms are parsed from m_query, since the parameter has been moved from by then; this needs
// m_query to be declared before m_terms.
FileSearcher::FileSearcher(FindQuery query, FindSink& sink, TextSources sources)
    : m_query(std::move(query)), m_terms(ParseSearchTerms(m_query.text)), m_sink(sink), m_sources(std::move(sources)) {
  if (m_terms.form == TermForm::kMixed) return;
  for (const std::string& term : m_terms.terms) {
    // All or nothing: one empty or non-ASCII term clears the list, and Search then loads without
    // the quick check. With a partial list, a file holding just the unchecked term of a kAny query
    // would be passed over.
    if (term.empty() || !IsAsciiText(term)) {
      m_quickTerms.clear();
      return;
    }
    m_quickTerms.push_back(m_query.match.matchCase ? term : LowerAscii(term));
  }
}

long long FileSearcher::PlannedMatches() const {
  long long n = 0;
  for (const ReplacePlan& plan : m_plans) n += plan.matches;
  return n;
}

long long FileSearcher::Search(const std::string& path, const std::string& displayName) {
  if (GetDocumentKind(path) == kDocWorkbook) return SearchWorkbook(path, displayName);
  m_sink.Status("Finding " + path + " ...");
  LoadedText loaded;
  std::string record;
  const QuickTerms quick{&m_quickTerms, m_terms.form, m_query.match.matchCase};
  const bool checked = !m_quickTerms.empty();
  if (!LoadSearchText(path, m_sources, loaded, record, checked ? QuickCheckBytes : nullptr, &quick)) {
    m_sink.Write(record);
    m_sink.Status("");
    return 0;
  }
  if (loaded.passedOver) {
    m_sink.Status("");
    return 0;
  }
  const long long found = SearchLoaded(loaded, path, displayName, true);
  m_sink.Status("");
  return found;
}

// The display name doubles as the path, so a plan made here later hands it to openWindowText and
// replaceInWindow.
long long FileSearcher::SearchText(const std::string& text, const std::string& displayName) {
  LoadedText loaded;
  loaded.kind = LoadedText::kWindow;
  loaded.text = text;
  return SearchLoaded(loaded, displayName, displayName, true);
}

long long FileSearcher::WriteHit(const SearchableText& text, TextPositions& positions, std::size_t begin,
                                 std::size_t end, const std::string& displayName, std::string* group) {
  const TextPositions::Place place = positions.At(begin);
  // A match that runs over a line break ends behind its line; the excerpt is stretched to the
  // match's end so that the offsets passed on stay inside it.
  const std::size_t lineEnd = std::max(place.lineEnd, end);
  const std::string_view line = text.Original().substr(place.lineBegin, lineEnd - place.lineBegin);
  const std::string record =
      find_records::Hit(place.line, place.position, place.position + positions.Length(begin, end),
                        find_records::LineForRecord(line, begin - place.lineBegin, end - place.lineBegin), displayName);
  if (group) {
    *group += record;
  } else {
    m_sink.Write(record);
  }
  return 1;
}

// Returns the number of matches for a plain query, but at most 1 for the kAny and kAll forms,
// which report on the file as a whole. Those forms return early, so a replacement is planned for
// plain queries alone.
long long FileSearcher::SearchLoaded(const LoadedText& loaded, const std::string& path,
                                     const std::string& displayName, bool replaceable) {
  const std::string_view all(loaded.text);
  SearchableText text(all, m_query.match.matchCase);
  TextPositions positions(all, loaded.start);
  std::size_t begin = 0, end = 0;
  switch (m_terms.form) {
    case TermForm::kMixed:
      return 0;
    case TermForm::kAny:
      for (const std::string& term : m_terms.terms) {
        // The terms are tried in list order, not text order: a first term near the end of the text
        // is reported even when the second stands at its start.
        if (TextMatcher(term, m_query.match).Find(text, loaded.start, begin, end)) {
          WriteHit(text, positions, begin, end, displayName, nullptr);
          return 1;
        }
      }
      return 0;
    case TermForm::kAll: {
      // Records are held back until all terms are found, so a file that lacks the last term leaves
      // no partial output.
      std::string group;
      for (const std::string& term : m_terms.terms) {
        if (!TextMatcher(term, m_query.match).Find(text, loaded.start, begin, end)) return 0;
        WriteHit(text, positions, begin, end, displayName, &group);
      }
      if (!group.empty()) m_sink.Write(group);
      return 1;
    }
    case TermForm::kPlain:
      break;
  }
  TextMatcher matcher(m_query.text, m_query.match);
  long long found = 0;
  std::size_t from = loaded.start;
  while (matcher.Find(text, from, begin, end)) {
    found += WriteHit(text, positions, begin, end, displayName, nullptr);
    from = end;
  }
  if (m_query.replace && found > 0 && replaceable) {
    const std::string refusal = ReplaceRefusal(path, loaded);
    if (!refusal.empty()) {
      m_sink.Write(find_records::CannotReplace(refusal, displayName));
    } else {
      ReplacePlan plan;
      plan.path = path;
      plan.displayName = displayName;
      plan.inWindow = loaded.kind == LoadedText::kWindow;
      plan.matches = found;
      // A window has no stamp; ApplyReplacePlan compares size and time for files only.
      if (!plan.inWindow) FileStamp(path, plan.size, plan.modified);
      m_plans.push_back(std::move(plan));
    }
  }
  return found;
}

long long FileSearcher::SearchWorkbook(const std::string& path, const std::string& displayName) {
  m_sink.Status("Finding " + path + " ...");
  WorkbookBook book;
  std::string reason;
  if (!m_sources.readWorkbook || !m_sources.readWorkbook(path, book, reason)) {
    m_sink.Write(find_records::CannotOpen(path));
    m_sink.Status("");
    return 0;
  }
  const bool matchCase = m_query.match.matchCase;
  const std::string pattern = matchCase ? m_query.text : FoldedCopy(m_query.text);
  long long found = 0;
  // The scan covers the first 100 rows and 50 columns of every sheet.
  for (std::size_t s = 0; s < book.sheets.size(); ++s) {
    for (const auto& [key, cell] : book.sheets[s].Cells()) {
      const int row = WorkbookSheet::RowOf(key), column = WorkbookSheet::ColumnOf(key);
      // Leaving the loop relies on Cells() running through the rows in rising order. A column too
      // far right is merely skipped, because the next row may start again at a low one. Indexes
      // count from 0 and the records from 1, so row index 99 is reported as row 100.
      if (row >= 100) break;
      if (column >= 50) continue;
      const std::string shown = cell.kind == WorkbookCell::kNumber ? CellNumberText(cell.number) : cell.text;
      if (shown.empty()) continue;
      const std::string compared = matchCase ? shown : FoldedCopy(shown);
      // Whole word means the whole cell here: "cat" hits the cell "cat" but not "cat food".
      // Otherwise an empty pattern is turned away first, as find would report it in every cell.
      const bool hit = m_query.match.wholeWord ? compared == pattern
                                               : !pattern.empty() && compared.find(pattern) != std::string::npos;
      if (!hit) continue;
      ++found;
      m_sink.Write(find_records::WorkbookHit(static_cast<int>(s) + 1, row + 1, column + 1, shown, displayName));
    }
  }
  m_sink.Status("");
  return found;
}

// Returns the number of replacements made, or 0 after writing a record that says why nothing was
// replaced.
long long ApplyReplacePlan(const ReplacePlan& plan, const FindQuery& query, FindSink& sink, const TextSources& sources,
                           const std::function<bool(const std::string&, const std::vector<std::pair<long long, long long>>&,
                                                    const std::string&)>& replaceInWindow) {
  auto refuse = [&](const std::string& reason) {
    sink.Write(find_records::CannotReplace(reason, plan.displayName));
    return 0LL;
  };
  std::vector<std::pair<long long, long long>> ranges;
  long long count = 0;
  LoadedText loaded;
  std::string reason;
  std::string newBytes;
  if (plan.inWindow) {
    if (!sources.openWindowText || !sources.openWindowText(plan.path, loaded.text) || !replaceInWindow)
      return refuse(Reason(kReasonChanged, "the text changed since the search"));
    ReplaceMatches(loaded.text, 0, query, &ranges, &count);
    if (count == 0 || !replaceInWindow(plan.path, ranges, query.replacement))
      return refuse(Reason(kReasonChanged, "the text changed since the search"));
  } else {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
    if (!FileStamp(plan.path, size, modified) || size != plan.size || modified != plan.modified)
      return refuse(Reason(kReasonChanged, "the file changed since the search"));
    // The window source is taken out so that the text comes from the file even if a window has
    // opened on it since. Otherwise the window's text would be loaded as kWindow, which
    // ReplaceRefusal lets through, and be written over the file.
    TextSources fileOnly = sources;
    fileOnly.openWindowText = nullptr;
    if (!LoadSearchText(plan.path, fileOnly, loaded, reason)) {
      sink.Write(reason);
      return 0;
    }
    if (std::string refusal = ReplaceRefusal(plan.path, loaded); !refusal.empty()) return refuse(refusal);
    if (loaded.kind == LoadedText::kRichText) {
      std::string bytes;
      rtf::Document doc;
      // Read a second time because LoadedText holds just the searchable text, while the
      // replacement needs the document with its formatting.
      if (!ReadWholeFile(plan.path, bytes) || !rtf::ReadRtf(bytes, doc).ok()) {
        sink.Write(find_records::CannotOpen(plan.path));
        return 0;
      }
      // Called for its ranges and count; the returned string is dropped, since ReplaceInRichText
      // makes the change in the document itself.
      ReplaceMatches(loaded.text, 0, query, &ranges, &count);
      ReplaceInRichText(doc, ranges, query.replacement);
      newBytes = rtf::WriteRtf(doc);
    } else {
      newBytes = ReplaceMatches(loaded.text, loaded.start, query, &ranges, &count);
      if (loaded.fromGb18030) newBytes = Utf8ToGb18030(newBytes);
    }
    // Must come before the write, and also ensures that ranges.back() below has an element.
    if (count == 0) return refuse(Reason(kReasonChanged, "the file changed since the search"));
    if (!WriteFileWhole(plan.path, newBytes)) {
      sink.Write(find_records::CannotOpen(plan.path));
      return 0;
    }
  }
  // The last replacement's place in the new text, so that the record leads
  // to the replaced words.
  const long long replacementLength = TextPositions(query.replacement).Length(0, query.replacement.size());
  long long shift = 0;
  // Adds up how far the earlier replacements move the last one, leaving out its own change in
  // length. With ranges 2-5 and 10-13 and a replacement of length 5, shift is 5 - 3 = 2 and the
  // last start is 12.
  for (std::size_t i = 0; i + 1 < ranges.size(); ++i) shift += replacementLength - (ranges[i].second - ranges[i].first);
  const long long lastStart = ranges.back().first + shift;
  int line = 1;
  {
    TextPositions positions(loaded.text, loaded.start);
    SearchableText searchable(loaded.text, query.match.matchCase);
    TextMatcher matcher(query.text, query.match);
    // Repeats the search to get the last match's byte offset, which positions.At needs; the ranges
    // hold positions, not offsets.
    std::size_t from = loaded.start, begin = 0, end = 0, last = loaded.start;
    while (matcher.Find(searchable, from, begin, end)) {
      last = begin;
      from = end;
    }
    line = positions.At(last).line;
  }
  sink.Write(find_records::Replaced(line, lastStart, lastStart + replacementLength, count, plan.displayName));
  return count;
}
