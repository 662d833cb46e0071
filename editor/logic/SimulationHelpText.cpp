/*
 * Splits each combo entry back into name and file at its first "//", then joins the pieces into
 * LoadModel and Run statements. Nothing is kept between calls: the text follows from the choice
 * alone.
 */
#include "editor/logic/SimulationHelpText.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

}  // namespace

// A method outside 0 to 3 gets the first constant, so the index stays inside the table.
const char* SimulationMethodConstant(int method) {
  static const char* const kConstants[] = {"CBS_PARTIAL", "CBS_TOTAL", "CBS_FINAL", "CBS_FORECAST"};
  return method >= 0 && method < 4 ? kConstants[method] : kConstants[0];
}

std::string SimulationComboEntry(const std::string& name, const std::string& file) { return name + " //" + file; }

std::string BuildSimulationProgram(const SimulationHelpChoice& c) {
  std::string model = "MyModel", modelFile;
  // An entry without "//" contributes nothing: the name stays MyModel and no LoadModel is written
  // for it.
  if (std::size_t at = c.model.find("//"); at != std::string::npos) {
    model = c.model.substr(0, at);
    modelFile = c.model.substr(at + 2);
  }
  std::string scenario, scenarioFile;
  if (std::size_t at = c.scenario.find("//"); at != std::string::npos) {
    scenario = ", " + c.scenario.substr(0, at);
    scenarioFile = c.scenario.substr(at + 2);
    // A case stored in the model's own file, compared without case, must not be loaded a second
    // time.
    if (EqualNoCase(scenarioFile, modelFile)) scenarioFile.clear();
  }
  // The placeholder needs both ends empty; a start of 2001 alone gives "[2001 To ]".
  const std::string period =
      c.start.empty() && c.end.empty() ? std::string("[ ? To ? ]") : "[" + c.start + " To " + c.end + "]";
  std::string method = SimulationMethodConstant(c.method);
  // Other methods return inside this block, so the case, the options and the other model affect
  // forecasts only.
  if (c.method != kSimulationForecast) {
    if (!modelFile.empty())
      return "LoadModel \"" + modelFile + "\";\r\nRun " + model + "(" + period + ", " + method + ");";
    return "Run " + model + "(" + period + ", " + method + ");";
  }
  if (c.autoConstant) method += " + CBS_AUTO_CONST";
  if (c.useActual) method += " + CBS_USE_ACTUAL_Y";
  std::string text;
  if (!modelFile.empty() && !scenarioFile.empty())
    text = "LoadModel \"" + scenarioFile + "\";\r\nLoadModel \"" + modelFile + "\";\r\n";
  else if (!modelFile.empty())
    text = "LoadModel \"" + modelFile + "\";\r\n";
  else if (!scenarioFile.empty())
    text = "LoadModel \"" + scenarioFile + "\";\r\n";
  text += "Run " + model + "(" + period + scenario + ", " + method + ")";
  if (c.useOther) {
    const std::string other = c.otherModel.empty() ? std::string("OtherModel") : c.otherModel;
    if (c.otherScenario.empty())
      text += " On " + other + "[ ];";
    else
      text += " On " + other + "[" + c.otherScenario + "];";
  } else {
    text += ";";
  }
  return text;
}
