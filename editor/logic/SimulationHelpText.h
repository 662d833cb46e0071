#pragma once
// The statements the simulation help dialog writes: load the model (and
// the case) files, then run the model over a period by a method, for a
// forecast with its options, its case and optionally another model's
// results.
#include <string>

struct SimulationHelpChoice {
  // The combo texts as shown: "name //file" entries, or empty.
  std::string model;
  std::string scenario;
  std::string start, end;
  int method = 0;  // 0 partial, 1 total, 2 final, 3 forecast
  bool autoConstant = false;
  bool useActual = false;
  bool useOther = false;
  std::string otherModel, otherScenario;
};

inline constexpr int kSimulationForecast = 3;
// CBS_PARTIAL, CBS_TOTAL, CBS_FINAL, CBS_FORECAST.
const char* SimulationMethodConstant(int method);

// The program text (lines separated by CR LF).
std::string BuildSimulationProgram(const SimulationHelpChoice& choice);

// The entry of a model or case in the dialog's combo: name, " //", file.
std::string SimulationComboEntry(const std::string& name, const std::string& file);
