#pragma once
// Runs regression programs in a program window's environment with an
// output view, and reads the estimated equations and reference files.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../eval/print_run_fixture.h"
#include "estim/RegressEquation.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

// A CSV file with a header line, as columns of numbers.
struct CsvTable {
  std::vector<std::string> names;
  std::vector<std::vector<double>> columns;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline CsvTable ReadCsv(const std::string& path) {
  CsvTable table;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  std::getline(in, line);
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    table.names.push_back(name);
  }
  table.columns.resize(table.names.size());
  while (std::getline(in, line)) {
    if (line.empty() || line == "\r") continue;
    std::stringstream cells(line);
    std::size_t c = 0;
    for (std::string cell; std::getline(cells, cell, ',') && c < table.columns.size(); ++c)
      table.columns[c].push_back(std::stod(cell));
  }
  return table;
}

// Every number that follows "key": in a JSON text, in order.
inline std::vector<double> JsonNumbers(const std::string& json, const std::string& key) {
  std::vector<double> values;
  const std::string quoted = "\"" + key + "\"";
  for (std::size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1)) {
    std::size_t colon = json.find(':', at + quoted.size());
    if (colon == std::string::npos) break;
    const char* start = json.c_str() + colon + 1;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end != start) values.push_back(value);
  }
  return values;
}

// The LOADDATA block of a table: its columns as undated series (or dated
// from startMark, e.g. "[1920]", to endMark).
inline std::string DataBlock(const CsvTable& table, const std::string& startMark = "",
                             const std::string& endMark = "") {
  std::ostringstream text;
  text.precision(17);
  text << "LOADDATA";
  for (const std::string& name : table.names) text << ' ' << name;
  text << "\n";
  if (!startMark.empty()) text << startMark << "\n";
  for (std::size_t r = 0; r < table.columns.front().size(); ++r) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) text << (c ? " " : "") << table.columns[c][r];
    text << "\n";
  }
  if (!endMark.empty()) text << endMark << "\n";
  text << "END LOADDATA;\n";
  return text.str();
}

// Log relative error, capped at 15 (absolute where the certified value is 0).
inline double Lre(double computed, double certified) {
  const double error = certified == 0 ? std::abs(computed) : std::abs(computed - certified) / std::abs(certified);
  if (error == 0) return 15;
  return std::min(15.0, -std::log10(error));
}

class RegressionRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    Process().options.olsOptions = OlsOptions{};
  }

  // The equation a variable of the program's house holds (null when none).
  const CRegressEquation* Equation(const std::string& name) {
    CVariable* variable = env_->m_pHouse->FindVariable(name);
    return variable && variable->m_nKind == tok::REGRESS_EQ_NAME
               ? static_cast<const CRegressEquation*>(variable->GetValuePointer())
               : nullptr;
  }
  // Runs the program and expects it to finish.
  void Run(const std::string& program) { ASSERT_TRUE(RunProgram(program)) << error_ << "\n" << program; }

  static std::vector<double> Values(const Matrix* m) {
    return m ? std::vector<double>(m->data(), m->data() + m->element_count()) : std::vector<double>{};
  }
};
