#pragma once
// Parse errors: every message of the parser and of its actions is
// formatted here, counted as a compile error of the current environment
// and written as an error line.
#include <string>
#include <vector>
#include <string_view>

#include "lang/ParseValue.h"
#include "lang/SourceLocation.h"

class CEnvironment;

// Formats printf-style into the environment's message buffer (at most 999
// characters) and reports it. Callers pass user data only as arguments.
[[gnu::format(printf, 1, 2)]] void yyerror(const char* format, ...);

// Counts one parse error and writes it with the text built from the last
// token read (see the .cpp for the forms).
void ReportParseError(std::string_view text);

// Writes text as an error line at the location (line as location flag,
// start character position as position); does not count.
void ReportErrorAt(const SourceLocation& location, std::string text);

// Counts a compile error whose text is written as it stands, with a line
// as location flag (0: the current place).
void ReportCountedErrorLine(const std::string& text, int lineFlag);

// A message of the parser driver itself (stack overflow).
void ReportDriverMessage(const char* message);
// The driver's texts in the language's wording.
const char* ParserDriverText(const char* message);

// The last token the parser read: its code and value.
void NoteLastToken(int tokenCode, const ParseValue& value);
int LastTokenCode();

// Where error lines go. The output subsystem installs both; without them
// the lines are kept in RecordedErrorLines() (headless use and tests).
struct ParseErrorOutput {
  // Places the text at the current token and adds the file name.
  void (*reportErrorF)(CEnvironment& environment, const std::string& text) = nullptr;
  // Writes text with a location flag (a line, or 0 for the current place)
  // and a position word.
  void (*writeErrorLine)(CEnvironment& environment, const std::string& text, int lineFlag, int position) = nullptr;
};
ParseErrorOutput& ParseErrorOutputHooks();

struct RecordedErrorLine {
  std::string text;
  int lineFlag = 0;  // -1: placed at the current token
  int position = 0;
};
std::vector<RecordedErrorLine>& RecordedErrorLines();
