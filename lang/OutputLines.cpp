/*
 * Turns text from the compiler and the running program into output for the host's windows. Printed
 * text goes through OutputText, while errors and warnings are given a source position by
 * FormatLine and pass through AppendMessage. The printf-style functions format their arguments
 * first and then hand on finished text, so percent signs inside an argument aren't interpreted a
 * second time. The parser's error hooks are pointed here at start-up, which gives its errors the
 * same line layout.
 */
#include "lang/OutputLines.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/ParseErrors.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/TimePeriod.h"

namespace {

constexpr int kResultWindowPane = 15;

bool Writes(const CEnvironment& env) { return !env.m_bSilent; }

// Formats in full, whatever the length.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return std::string();
  std::string text;
  try {
    // The extra character is room for the terminating zero that vsnprintf writes; the resize
    // afterwards drops it, so the string's size equals the text's length.
    text.assign(static_cast<std::size_t>(length) + 1, '\0');
  } catch (const std::bad_alloc&) {
    RaiseError("memory not enough.");
    return std::string();
  }
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Compares the whole text, folding ASCII letters only, so the locale has no influence. "PARSE
// ERROR" matches, but a longer message that merely contains the words doesn't.
bool IsParseError(std::string_view text) {
  static constexpr std::string_view kParseError = "parse error";
  if (text.size() != kParseError.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kParseError[i]) return false;
  }
  return true;
}

struct LinePlace {
  int line = 0;
  int position = 0;
  std::string file;
};

// The location flag comes first, then location tracking, then the scanner's token. Only the
// tracking case looks up the file by index; an index that is negative or past the end of the
// source file list falls back to the current file.
LinePlace ChoosePlace(const CEnvironment& env, int locationFlag) {
  LinePlace place;
  if (locationFlag != 0) {
    place.line = env.m_CurrentLocation.line;
    place.position = env.m_CurrentLocation.startChar;
    place.file = env.m_strCurrentFile;
  } else if (env.m_bTrackLocation) {
    // A line raised inside a loaded model file names that file.
    place.line = env.m_CurrentLocation.line;
    place.position = env.m_CurrentLocation.startChar;
    const int index = env.m_CurrentLocation.fileIndex;
    if (index >= 0 && static_cast<std::size_t>(index) < env.m_aSourceFiles.size())
      place.file = env.m_aSourceFiles[static_cast<std::size_t>(index)];
    else
      place.file = env.m_strCurrentFile;
  } else {
    const TokenPositionState& token = TokenPosition();
    place.line = token.line;
    place.position = token.tokenStartChar;
    place.file = env.m_strCurrentFile;
  }
  return place;
}

std::string FormatLine(const CEnvironment& env, int locationFlag, std::string_view kind, std::string_view text) {
  const LinePlace place = ChoosePlace(env, locationFlag);
  std::string line = "  (Line=" + std::to_string(place.line) + ", Pos=" + std::to_string(place.position) +
                     ", " + std::string(kind) + "): ";
  line.append(text);
  line += ".     File= " + place.file + "\r\n";
  return line;
}

// The parser's error lines go through this output.
void ParserReportErrorF(CEnvironment& env, const std::string& text) { WriteErrorLine(env, 0, 0, text); }
void ParserWriteErrorLine(CEnvironment& env, const std::string& text, int lineFlag, int position) {
  WriteErrorLine(env, lineFlag, position, text);
}
// The initializer runs before this file's functions are used in the normal course of the program
// and exists for its side effect of installing both hooks.
const bool kParserOutputInstalled = [] {
  ParseErrorOutputHooks().reportErrorF = &ParserReportErrorF;
  ParseErrorOutputHooks().writeErrorLine = &ParserWriteErrorLine;
  return true;
}();

}  // namespace

void OutputText(CEnvironment& env, std::string_view text) {
  if (!Writes(env) || !env.m_hOutputRichEdit) return;
  Host().AppendOutputText(env.m_hOutputRichEdit, text);
}

void OutputTextF(CEnvironment& env, const char* format, ...) {
  if (!Writes(env) || !env.m_hOutputRichEdit) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  OutputText(env, text);
}

void OutputResourceMessage(CEnvironment& env, std::string_view prefix, int id, std::string_view rest) {
  if (!Writes(env)) return;
  // The joined text is never used as a format: only its doubled percent
  // signs become single ones, as printing it as a format would do.
  const std::string joined = std::string(prefix) + LoadResourceString(id) + std::string(rest);
  std::string text;
  text.reserve(joined.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    text += joined[i];
    // Skips the second sign of a pair, so "5%%" becomes "5%" and "%%%" becomes "%%"; a single
    // sign, as in "%d", stays. The scan covers the joined text, so a pair split between the prefix
    // and the table text is also reduced.
    if (joined[i] == '%' && i + 1 < joined.size() && joined[i + 1] == '%') ++i;
  }
  OutputText(env, text);
}

void PrintTimeLine(CEnvironment& env, const TimePeriod& period, bool lineFeed) {
  if (!Writes(env)) return;
  OutputText(env, "Time = " + period.Format() + (lineFeed ? "\n" : ""));
}

std::string FormatErrorLine(CEnvironment& env, int locationFlag, std::string_view text) {
  // Only the exact parser message is replaced; the substitution applies to errors, and warnings
  // keep their text as given.
  return FormatLine(env, locationFlag, "Error", IsParseError(text) ? std::string_view("Syntax Error") : text);
}

std::string FormatWarningLine(CEnvironment& env, int locationFlag, std::string_view text) {
  return FormatLine(env, locationFlag, "Warning", text);
}

void AppendMessage(CEnvironment& env, std::string_view text) {
  if (!Writes(env) || !env.m_hMessageWindow) return;
  Host().AppendMessageText(env.m_hMessageWindow, text);
}

void WriteErrorLine(CEnvironment& env, int locationFlag, int, std::string_view text) {
  if (!Writes(env)) return;
  AppendMessage(env, FormatErrorLine(env, locationFlag, text));
}

void ReportErrorF(CEnvironment& env, const char* format, ...) {
  // Checked before formatting so that a silent environment doesn't pay for building text that
  // would be dropped.
  if (!Writes(env)) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  WriteErrorLine(env, 0, 0, text);
}

void WriteWarningLine(CEnvironment& env, int locationFlag, int, std::string_view text) {
  if (!Writes(env)) return;
  // Counted after the silence test but before the window test in AppendMessage. A silent
  // environment therefore counts no warnings, while one without a message window still does.
  ++env.m_nWarnings;
  AppendMessage(env, FormatWarningLine(env, locationFlag, text));
}

void ReportWarningF(CEnvironment& env, const char* format, ...) {
  if (!Writes(env)) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  WriteWarningLine(env, 0, 0, text);
}

void OpenResultWindow(CEnvironment& env) {
  const HostHandle window = Host().GetOrOpenPane(kResultWindowPane);
  // Stored even when the host returns no window, so the environment doesn't keep an older handle.
  env.m_hResultWindow = window;
  // A window that already has a title keeps it, so opening it again doesn't rename it.
  if (!window || !Host().ResultWindowTitle(window).empty()) return;
  std::string title = "Result";
  if (env.m_hSourceView) {
    const std::string document = Host().ViewDocumentTitle(env.m_hSourceView);
    // A document titled "sales.prg" gives "Result - sales". Without a dot, find returns npos and
    // substr takes the whole title.
    title += " - " + document.substr(0, document.find('.'));
  }
  Host().SetResultWindowTitle(window, title);
}
