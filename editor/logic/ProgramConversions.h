#pragma once
// Conversions of selected program text into the line formats of the older
// model, scenario and report files. Pure text functions: no variables, no
// compile. Lines of the input are separated by carriage returns (as the
// program view hands its selection over); each output line ends with CR LF.
#include <string>
#include <string_view>

enum class ProgramConversion : int {
  kModel = 0,     // command 33026
  kScenario = 1,  // command 33027
  kReport = 2,    // command 33028
};

struct ConversionResult {
  // The selection had no text once its comment blocks were cut out: the
  // command ends without a window and without a message.
  bool nothingSelected = false;
  std::u16string text;  // trimmed; empty: the conversion left nothing
};

// The whole command: comment blocks whose markers end their lines are cut
// out, the text is trimmed, converted by kind ("Delt(" becomes "Del(" for
// models) and trimmed again.
ConversionResult ConvertProgramText(std::u16string_view selection, ProgramConversion kind);

// The single conversions (the text as the command passes it on).
std::u16string ConvertModelText(std::u16string_view text);
std::u16string ConvertScenarioText(std::u16string_view text);
std::u16string ConvertReportText(std::u16string_view text);

// A model line with a dummy: DUMMY[1990 TO 1995] becomes DUM9095 (years of
// the 1900s and 2000s alike); other lines are kept.
std::u16string ConvertDummyLine(std::u16string_view line);

struct ScenarioLine {
  std::u16string start, end, name, values, code;
};
// One scenario line ("[start TO end]", a name, "=" and values); false when
// it has no period.
bool ParseScenarioLine(std::u16string_view line, ScenarioLine& out);
