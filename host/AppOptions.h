#pragma once
// The application's settings that the core reads. The application loads
// them from its profile and its option pages write them; the core only
// reads them (new environments copy the simulation and output blocks).
#include <array>
#include <cstdint>

// Twelve 32-bit words that steer a simulation (48 bytes in the profile).
struct ModelSettings {
  std::int32_t SimulationType = 3;     // 0 partial, 1 total, 2 final test, 3 forecast
  std::int32_t LackOfDataAction = 0;   // 0 error, 1 use zero, 2 use the last value
  double Tolerance = 0.0001;           // relative change; words 2-3
  std::int32_t IterationLimit = 100;   // per time point and order
  std::int32_t Word5 = 2000;           // not read by the simulation
  std::int32_t Word6 = 2000;           // not read by the simulation
  std::int32_t ShowDetail = 0;
  std::int32_t ShowSummary = 0;
  std::int32_t AutoConst = 1;          // automatic constant adjustment
  std::int32_t UseActualY = 1;         // fix endogenous values with actual data
  std::int32_t UseActualX = 1;         // exogenous values from actual data
};
static_assert(sizeof(ModelSettings) == 48, "ModelSettings is twelve 32-bit words");

// The regression options record (64 bytes in the profile).
struct OlsOptions {
  std::int32_t m_bOlsFittedChart = 1;
  std::int32_t m_bOlsResidualChart = 1;
  std::int32_t m_bOlsCorrelation = 0;
  std::int32_t m_bOlsStdError = 0;
  std::int32_t m_bOlsAutoConst = 1;
  std::int32_t m_bOlsContribChart = 0;
  std::int32_t m_bOlsProbability = 0;
  std::int32_t m_bOlsTValue = 1;
  std::int32_t m_bOlsClassicTable = 0;
  std::int32_t m_bOlsBasicStats = 1;
  std::int32_t m_bOlsPageBreak = 0;
  std::int32_t reserved = 0;           // aligns the double that follows
  double m_dOlsTolerance = 0.001;
  std::int32_t m_iOlsMaxIter = 100;
  std::int32_t tail = 0;
};
static_assert(sizeof(OlsOptions) == 64, "OlsOptions is a 64-byte record");

// The 29-word output options block copied into each new environment; words
// 3, 4, 5 and 7 are graph switches, words 22 and 23 float32 graph sizes.
using OutputOptions = std::array<std::int32_t, 29>;

struct AppOptions {
  int fastCalculation = 0;             // run without cancel polls
  int floatDigits = 6;                 // significant digits of printed numbers
  int calcErrorStrict = 1;             // zero divisions and bad logs in matrices are errors
  int timeEnable = 0;                  // first value of a new environment's time-cut flag
  int simultaneousDerivative = 0;      // new derivative engines start in simultaneous mode
  int loadZeroMatrix = 1;              // workbook series whose values are all 0 are loaded too
  ModelSettings optionModel;
  OlsOptions olsOptions;
  OutputOptions outputOptions{};
};
