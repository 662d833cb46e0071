#pragma once
// The search of one file (or of the copy of an open window's text) for the
// find-in-files command: plain, any-term and all-terms forms, workbook
// cells, and the planning of replacements, which are made only after the
// user confirmed them (ApplyReplacePlan). Records go to a FindSink; the
// engine touches no window and keeps no state between files but what its
// searcher holds, so each search has its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/logic/find/SearchTerms.h"
#include "draw/logic/find/TextMatcher.h"

struct WorkbookBook;

// Where records and the status text go.
class FindSink {
 public:
  virtual ~FindSink() = default;
  virtual void Write(std::string_view record) = 0;
  virtual void Status(std::string_view text) {}
};

// What one search looks for.
struct FindQuery {
  std::string text;           // as typed
  MatchOptions match;
  bool replace = false;
  std::string replacement;    // used when replace is on
};

// Readers the engine does not have itself; each may be left empty.
struct TextSources {
  // A copy of the text of the open window that shows path (UTF-8, lines
  // separated by '\n'); false when no window shows it.
  std::function<bool(const std::string& path, std::string& text)> openWindowText;
  // The text of a word-processor document (.doc, .docx). On failure,
  // record may hold the line to write in place of "Can't open".
  std::function<bool(const std::string& path, std::string& text, std::string& record)> wordDocumentText;
  // A workbook read whole.
  std::function<bool(const std::string& path, WorkbookBook& book, std::string& reason)> readWorkbook;
};

// A file whose hits will be replaced once the user agrees.
struct ReplacePlan {
  std::string path;
  std::string displayName;
  bool inWindow = false;       // the hits are in an open window's text
  long long matches = 0;
  std::uintmax_t size = 0;     // the file as it was searched
  std::int64_t modified = 0;   // its modification time (ns)
};

// The text of a file as the search reads it.
struct LoadedText {
  enum Kind { kPlain, kRichText, kWordDocument, kWindow } kind = kPlain;
  std::string text;            // UTF-8; for plain files the file's bytes when they are UTF-8
  std::size_t start = 0;       // where the text begins (after a byte-order mark)
  bool fromGb18030 = false;    // decoded from the Chinese code page
  bool hasNul = false;         // the file held a zero byte (the text stops there)
  bool rtfLosesContent = false;// the rich-text reader could not keep everything
  bool passedOver = false;     // the quick check found none of the terms: text left undecoded
};

// A quick check on a plain file's bytes before they are checked and
// decoded: false when the file cannot hold a hit.
using QuickCheck = bool (*)(std::string_view bytes, const void* context);

// Reads the text of a file as the search sees it; false when it cannot be
// read, with the record to write (the "Can't open" record unless a reader
// gave its own).
bool LoadSearchText(const std::string& path, const TextSources& sources, LoadedText& loaded, std::string& record,
                    QuickCheck quickCheck = nullptr, const void* context = nullptr);

class FileSearcher {
 public:
  FileSearcher(FindQuery query, FindSink& sink, TextSources sources);

  // Searches one file and writes its records; returns what it adds to the
  // total: the hits of a plain search, 1 for a file that satisfies an
  // "or" or "and" text, the matching cells of a workbook.
  long long Search(const std::string& path, const std::string& displayName);
  // Searches a text that is not a file (an untitled window's copy).
  long long SearchText(const std::string& text, const std::string& displayName);

  // The replacements planned by the searches so far (replace on).
  const std::vector<ReplacePlan>& Plans() const { return m_plans; }
  std::vector<ReplacePlan> TakePlans() { return std::move(m_plans); }
  long long PlannedMatches() const;
  const FindQuery& Query() const { return m_query; }
  const SearchTerms& Terms() const { return m_terms; }

 private:
  long long SearchWorkbook(const std::string& path, const std::string& displayName);
  long long SearchLoaded(const LoadedText& loaded, const std::string& path, const std::string& displayName,
                         bool replaceable);
  long long WriteHit(const SearchableText& text, TextPositions& positions, std::size_t begin, std::size_t end,
                     const std::string& displayName, std::string* group);

  FindQuery m_query;
  SearchTerms m_terms;
  // The terms as the quick check looks for them (case-folded unless the
  // case counts); empty when a term is not ASCII, so every file is read whole.
  std::vector<std::string> m_quickTerms;
  FindSink& m_sink;
  TextSources m_sources;
  std::vector<ReplacePlan> m_plans;
};

// Makes the planned replacements of one file and writes the file back as a
// whole (atomically), or, for an open window, hands the new text to
// replaceInWindow. Writes the replaced record, or why nothing was replaced
// (the file changed since the search, it cannot be written). Returns the
// number of replacements made.
long long ApplyReplacePlan(const ReplacePlan& plan, const FindQuery& query, FindSink& sink, const TextSources& sources,
                           const std::function<bool(const std::string& path, const std::vector<std::pair<long long, long long>>& ranges,
                                                    const std::string& replacement)>& replaceInWindow = {});

// The text with every match of the query's plain text replaced; the editor
// ranges [start, end) of the matches in the old text. Used for plain text
// (byte-exact outside the matches, so line ends and encoding stay).
std::string ReplaceMatches(std::string_view text, std::size_t start, const FindQuery& query,
                           std::vector<std::pair<long long, long long>>* ranges, long long* count);

// Why a file with hits cannot be replaced; empty when it can.
std::string ReplaceRefusal(const std::string& path, const LoadedText& loaded);
