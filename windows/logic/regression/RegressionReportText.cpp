/*
 * Puts together the report text of one estimated equation from ready-made pieces. The options
 * decide which lines appear, and ReportBodyText and ClassicTableText are separate calls with their
 * own switches. WithLineFeeds evens out the mixed line ends.
 */
#include "windows/logic/regression/RegressionReportText.h"

#include "host/AppOptions.h"

namespace regression {

std::string ReportHeaderLine(int number, const std::string& name) {
  return "\n//(" + std::to_string(number) + ") " + name + " =========\r\n";
}

std::string ReportBodyText(int number, const ReportTexts& texts, const OlsOptions& options) {
  std::string text = ReportHeaderLine(number, texts.name);
  // The equation gets no "//" in front, so it stays a live statement, closed by its own ";".
  if (options.m_bOlsBasicStats) text += "//" + texts.statement + ";\r\n" + texts.fittedEquation + ";\r\n";
  if (options.m_bOlsStdError) text += "//" + texts.stdLine + "\r\n";
  if (options.m_bOlsTValue) text += "//" + texts.tLine + "\r\n";
  if (options.m_bOlsProbability) text += "//" + texts.probLine + "\n";
  if (options.m_bOlsBasicStats) text += "//" + texts.summary + "\r\n";
  text += "\r\n";
  return text;
}

std::string ClassicTableText(const ReportTexts& texts, const OlsOptions& options) {
  if (!options.m_bOlsClassicTable) return {};
  std::string text = "/*\n" + texts.tableHead;
  // Rows get their line feed here, while head and foot must bring their own.
  for (const std::string& row : texts.tableRows) text += row + "\n";
  text += std::string(80, '-') + "\n" + texts.tableFoot + std::string(80, '=') + "\n*/\n";
  return text;
}

std::string WithLineFeeds(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the line feed of a pair, so "\r\n" gives one line end and "\r\r\n" two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace regression
