/*
 * Writes and reads the line-based index of a result file and derives the folder and file names
 * that go with it. The reader walks the text once, in the order the writer produces it, through a
 * line reader that counts lines for its error texts. Each step stores a reason and returns false
 * on failure, which ends the parse at once. Everything is collected in a local index that replaces
 * the caller's only after the last section has been read, so a change to the sections or their
 * order must be made in both the writer and the reader.
 */
#include "windows/logic/ResultFileIndex.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// These headers are both written and compared literally, so changing one makes indexes written
// earlier unreadable.
constexpr const char* kFormatHeader = "[Save Format 0=Summary Only, 1=Binary Data, 2=Excel Data]";
constexpr const char* kSummaryHeader = "[Summary File]";
constexpr const char* kSymbolHeader = "[Symbol File]";
constexpr const char* kModelHeader = "[Model File]";
constexpr const char* kTableHeader = "[Table File]";
constexpr const char* kSheetHeader = "[Sheet File]";

// Also drops "\r", which the trimming at the front in Trim does not.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}
std::string_view Trim(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// A whole decimal number (white space around it allowed).
bool ParseInt(std::string_view text, int& value) {
  text = Trim(text);
  // Fifteen characters are plenty for an int with its sign and fit a 64-bit long. Where long has
  // 32 bits, errno reports the overflow instead of the INT_MIN and INT_MAX tests below.
  if (text.empty() || text.size() > 15) return false;
  // strtol needs a terminating null, which a view into the index text does not have.
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(copy.c_str(), &end, 10);
  // The end test refuses trailing text: "12x" stops at the x and is no number.
  if (errno != 0 || end != copy.c_str() + copy.size() || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// The index's lines, "\r\n" or "\n" ended; a last line without an end counts.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    // A text that ends in a line break gives no extra empty line: "a\n" yields "a" and then false.
    if (pos_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    // Counts the line just handed out, so after a successful Next number() is that line's number,
    // from 1.
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

// The reader's position together with the caller's reason string. The checks return true to go on
// and false once reason is set, so that the parser can chain them with ||.
struct Reading {
  LineReader lines;
  std::string& reason;

  bool Fail(const std::string& what) {
    reason = "line " + std::to_string(lines.number() + 1) + ": " + what;
    return false;
  }
  bool Line(std::string_view& line, const char* what) {
    if (!lines.Next(line)) {
      reason = std::string("the index ends before ") + what;
      return false;
    }
    return true;
  }
  bool Header(const char* header) {
    std::string_view line;
    if (!Line(line, header)) return false;
    // Blanks after a header are tolerated, blanks before it are not.
    if (TrimRight(line) != header) {
      reason = "line " + std::to_string(lines.number()) + ": " + header + " expected";
      return false;
    }
    return true;
  }
  bool Number(int& value, const char* what, int low, int high) {
    std::string_view line;
    if (!Line(line, what)) return false;
    // value may already be overwritten when the range test fails; the parser passes only locals
    // here, so nothing reaches the caller.
    if (!ParseInt(line, value) || value < low || value > high) {
      reason = "line " + std::to_string(lines.number()) + ": " + what + " is not a number from " +
               std::to_string(low) + " to " + std::to_string(high);
      return false;
    }
    return true;
  }
  bool Flag(bool& value, const char* what) {
    int v = 0;
    if (!Number(v, what, 0, 1)) return false;
    value = v == 1;
    return true;
  }
  // For a line that was read but holds the wrong content; always false, so the caller can return
  // it directly.
  bool At(const char* what) {
    reason = "line " + std::to_string(lines.number()) + ": " + what;
    return false;
  }
};

// "1990" or "1990.3": year and sub-period.
bool ParsePoint(std::string_view text, int& year, int& sub, bool& hasSub) {
  // Without a dot the position is npos, and substr(0, npos) below takes the whole text as the
  // year.
  const std::size_t dot = text.find('.');
  hasSub = dot != std::string_view::npos;
  if (!ParseInt(text.substr(0, dot), year)) return false;
  sub = 1;
  if (hasSub && !ParseInt(text.substr(dot + 1), sub)) return false;
  return true;
}

}  // namespace

std::string FormatReportItemLine(const ResultIndexItem& item) {
  return item.name + "=" + std::to_string(item.row) + "=" + std::to_string(item.kind);
}

bool ParseReportItemLine(std::string_view line, ResultIndexItem& item) {
  line = TrimRight(line);
  const std::size_t last = line.rfind('=');
  // An "=" at index 0 leaves no room for a second one before it, and last - 1 would wrap around.
  if (last == std::string_view::npos || last == 0) return false;
  // Searching from the end keeps "=" inside names: "a=b=3=1" gives the name "a=b", row 3 and kind
  // 1.
  const std::size_t middle = line.rfind('=', last - 1);
  if (middle == std::string_view::npos) return false;
  ResultIndexItem read;
  read.name = std::string(line.substr(0, middle));
  if (!ParseInt(line.substr(middle + 1, last - middle - 1), read.row)) return false;
  if (!ParseInt(line.substr(last + 1), read.kind)) return false;
  item = std::move(read);
  return true;
}

std::string FormatResultFileIndex(const ResultFileIndex& index) {
  std::string out;
  auto line = [&out](const std::string& text) {
    out += text;
    out += "\r\n";
  };
  line(kFormatHeader);
  line(std::to_string(index.saveFormat));
  line(kSummaryHeader);
  // The summary flag is a constant 1; no field of the index stands behind it.
  line("1");
  line(kSymbolHeader);
  line(index.symbolFile ? "1" : "0");
  line(kModelHeader);
  line(std::to_string(index.models.size()));
  for (const ResultIndexModel& model : index.models) {
    line(model.name);
    line(model.caseName);
    line(std::to_string(model.typeCode));
    line(model.periodText);
    for (const ResultIndexVariable& v : model.variables) line(v.name + "," + std::to_string(v.role));
    // The empty line ends the variable list, which has no count of its own. A variable's line
    // holds at least a comma and so cannot be mistaken for it.
    line("");
  }
  line(kTableHeader);
  line(index.tableFile ? "1" : "0");
  line(kSheetHeader);
  line(index.sheetFile ? "1" : "0");
  // The item count and the items exist only behind a sheet flag of 1. Items of an index without
  // the sheet file are not written.
  if (index.sheetFile) {
    line(std::to_string(index.reportItems.size()));
    for (const ResultIndexItem& item : index.reportItems) line(FormatReportItemLine(item));
  }
  return out;
}

bool ParseResultFileIndex(std::string_view text, ResultFileIndex& index, std::string& reason) {
  Reading r{LineReader(text), reason};
  ResultFileIndex read;
  // Read only to check that the flag is 0 or 1; its value is not kept.
  bool summary = false;
  if (!r.Header(kFormatHeader) || !r.Number(read.saveFormat, "the save format", 0, 2)) return false;
  if (!r.Header(kSummaryHeader) || !r.Flag(summary, "the summary flag")) return false;
  if (!r.Header(kSymbolHeader) || !r.Flag(read.symbolFile, "the symbol flag")) return false;
  int models = 0;
  if (!r.Header(kModelHeader) || !r.Number(models, "the model count", 0, 100000)) return false;
  for (int m = 0; m < models; ++m) {
    ResultIndexModel model;
    std::string_view line;
    if (!r.Line(line, "a model's name")) return false;
    model.name = std::string(TrimRight(line));
    if (!r.Line(line, "a model's case name")) return false;
    model.caseName = std::string(TrimRight(line));
    // Both names later become parts of a file name, so they are checked while the index is read.
    if (!IsSafeFileNamePart(model.name) || !IsSafeFileNamePart(model.caseName))
      return r.At("a model or case name that cannot name a file");
    if (!r.Number(model.typeCode, "a model's simulation type", 0, 3)) return false;
    if (!r.Line(line, "a model's period")) return false;
    model.periodText = std::string(Trim(line));
    // The period is parsed only as a check; the model keeps the text, and this value is dropped.
    TimePeriod period;
    if (!ParseModelPeriodText(model.periodText, period)) return r.At("a model's period is not a period");
    for (;;) {
      if (!r.Line(line, "the end of a model's variables")) return false;
      line = Trim(line);
      if (line.empty()) break;
      // The last comma separates the role, so a name may hold commas: "a,b,2" is the variable
      // "a,b" with role 2.
      const std::size_t comma = line.rfind(',');
      ResultIndexVariable v;
      if (comma == std::string_view::npos || comma == 0 || !ParseInt(line.substr(comma + 1), v.role))
        return r.At("a model variable's line is not name,role");
      v.name = std::string(TrimRight(line.substr(0, comma)));
      // A line of blanks before its comma names no variable.
      if (v.name.empty()) return r.At("a model variable's line is not name,role");
      model.variables.push_back(std::move(v));
    }
    read.models.push_back(std::move(model));
  }
  if (!r.Header(kTableHeader) || !r.Flag(read.tableFile, "the table flag")) return false;
  if (!r.Header(kSheetHeader) || !r.Flag(read.sheetFile, "the sheet flag")) return false;
  if (read.sheetFile) {
    int items = 0;
    if (!r.Number(items, "the report item count", 0, INT_MAX)) return false;
    // The count only bounds the loop and reserves no memory, so one that is too large fails at the
    // end of the text.
    for (int i = 0; i < items; ++i) {
      std::string_view line;
      if (!r.Line(line, "a report item")) return false;
      ResultIndexItem item;
      if (!ParseReportItemLine(line, item)) return r.At("a report item is not name=row=kind");
      read.reportItems.push_back(std::move(item));
    }
  }
  index = std::move(read);
  return true;
}

bool ParseModelPeriodText(std::string_view text, TimePeriod& period) {
  text = Trim(text);
  // The length test keeps a single character from serving as both brackets.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
  text = Trim(text.substr(1, text.size() - 2));
  int frequency = 1;
  // "[1990.1 To 2000.4 #4]" gives frequency 4 here and leaves "1990.1 To 2000.4"; without a "#"
  // the frequency stays 1.
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    if (!ParseInt(text.substr(hash + 1), frequency)) return false;
    text = Trim(text.substr(0, hash));
  }
  // The blanks belong to the separator, hence the step of 4 characters to the end point.
  const std::size_t to = text.find(" To ");
  if (to == std::string_view::npos) return false;
  TimePeriod read;
  bool startSub = false, endSub = false;
  if (!ParsePoint(Trim(text.substr(0, to)), read.startYear, read.startSub, startSub)) return false;
  if (!ParsePoint(Trim(text.substr(to + 4)), read.endYear, read.endSub, endSub)) return false;
  // The yearly form has no sub-periods and no frequency field; the other
  // form has both.
  if ((hash == std::string_view::npos) != (!startSub && !endSub)) return false;
  read.frequency = frequency;
  period = read;
  return true;
}

bool IsSafeFileNamePart(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  // As unsigned char, the bytes of UTF-8 letters are 0x80 or more and pass; as a signed char they
  // would be negative and count as control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
    switch (c) {
      case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return false;
      default: break;
    }
  }
  return true;
}

std::string ResultFolderOf(const std::string& indexPath) {
  // A path that is nothing but the extension would leave an empty folder name, so it is refused
  // too.
  if (indexPath.size() <= 4) return {};
  std::string ext = indexPath.substr(indexPath.size() - 4);
  // Folds only A to Z, whatever the locale; the returned path keeps its own case.
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext != ".cbr") return {};
  return indexPath.substr(0, indexPath.size() - 4);
}

std::string ResultDataExtension(int saveFormat) { return saveFormat == 2 ? ".xls" : ".cbd"; }

// Model "m", case "base", type "total" and extension ".cbd" give "m_base_total.cbd".
std::string ResultModelFileName(std::string_view model, std::string_view caseName, std::string_view typeName,
                                std::string_view extension) {
  std::string name(model);
  name += '_';
  name += caseName;
  name += '_';
  name += typeName;
  name += extension;
  return name;
}
