#pragma once
// What a compiling or running program writes: printed output to the
// environment's output view, and compile and run messages, one line per
// error or warning, to its message window. In a silent environment, or
// when the window is missing, nothing is written.
#include <string>
#include <string_view>

class CEnvironment;
struct TimePeriod;

// Appends text to the output view as it stands.
void OutputText(CEnvironment& env, std::string_view text);
// printf-style form of OutputText; the format is the program's own text.
[[gnu::format(printf, 2, 3)]] void OutputTextF(CEnvironment& env, const char* format, ...);
// prefix + the string-table text of id + rest, where a doubled percent sign
// prints as one (string-table texts write "%%" for "%").
void OutputResourceMessage(CEnvironment& env, std::string_view prefix, int id, std::string_view rest);
// "Time = " and the period's text, then "\n" when lineFeed is set.
void PrintTimeLine(CEnvironment& env, const TimePeriod& period, bool lineFeed);
// (The output view's matrix writer, PrintMatrix, is the print statement's:
// eval/PrintStatement.h.)

// The text of an error or warning line (without writing it):
// "  (Line=%d, Pos=%d, Error): %s.     File= %s\r\n". With a location flag,
// or while location tracking is on, the line and position are those of the
// current location, else those of the scanner's current token.
std::string FormatErrorLine(CEnvironment& env, int locationFlag, std::string_view text);
std::string FormatWarningLine(CEnvironment& env, int locationFlag, std::string_view text);

// One error line in the message window (not counted: the compile and run
// sequences count). A text "Parse Error" (any case) reads "Syntax Error".
// The position word is not used; the position comes from the location.
void WriteErrorLine(CEnvironment& env, int locationFlag, int position, std::string_view text);
[[gnu::format(printf, 2, 3)]] void ReportErrorF(CEnvironment& env, const char* format, ...);
// One warning line; counts the warning.
void WriteWarningLine(CEnvironment& env, int locationFlag, int position, std::string_view text);
[[gnu::format(printf, 2, 3)]] void ReportWarningF(CEnvironment& env, const char* format, ...);

// Gets or opens the result window (kept as the environment's), and titles
// an untitled one "Result", with " - " and the program file's title up to
// its first "." when the environment has a source view.
void OpenResultWindow(CEnvironment& env);

// Appends text to the message window as it stands.
void AppendMessage(CEnvironment& env, std::string_view text);
