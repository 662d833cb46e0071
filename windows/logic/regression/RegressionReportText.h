#pragma once
// The text a regression window appends for each result it shows: a
// numbered header line, the statement and the estimated equation, the
// lines of standard errors, t values, probabilities and statistics as the
// regression options choose, and the classic table. Everything but the
// estimated equation is a comment, so the text runs again as a program.
// Lines end in "\r\n" as the report writer makes them; the view turns them
// into its own paragraph breaks.
#include <string>
#include <vector>

struct OlsOptions;

namespace regression {

// The texts of one estimated equation that the report quotes.
struct ReportTexts {
  std::string name;            // the equation variable's name, empty when none
  std::string statement;       // the statement as written (without its ";")
  std::string fittedEquation;  // the estimated equation (may start with an AR comment line)
  std::string stdLine, tLine, probLine, summary;
  // The classic table: head, coefficient rows, foot.
  std::string tableHead;
  std::vector<std::string> tableRows;
  std::string tableFoot;
};

// "\n//(n) name =========\r\n".
std::string ReportHeaderLine(int number, const std::string& name);

// The header line and the lines the options switch on, ending in "\r\n".
std::string ReportBodyText(int number, const ReportTexts& texts, const OlsOptions& options);

// The classic table as a comment block ("/*\n" ... "*/\n"); empty when the
// option is off.
std::string ClassicTableText(const ReportTexts& texts, const OlsOptions& options);

// The text with "\r\n" and lone "\r" made "\n".
std::string WithLineFeeds(std::string text);

}  // namespace regression
