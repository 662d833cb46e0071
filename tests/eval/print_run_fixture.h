#pragma once
// Runs whole program texts in a program window's environment that has an
// output view, as a run does (errors end the run with their message), and
// keeps what they print and what they hand the host's charts and report.
#include <memory>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "host/RecordingHost.h"
#include "matrix/Matrix.h"

// A recording host that also keeps the printed text as one string and a
// description of every chart.
class OutputHost : public RecordingHost {
 public:
  struct Chart {
    std::string title;
    std::string name;                 // line 0 of the chart matrix's first column text
    std::vector<double> values;       // column by column
    int rows = 0;
    int cols = 0;
  };
  std::string printed;
  std::vector<Chart> charts;
  bool withReportFrame = true;        // false: the host has no report window

  void AppendOutputText(HostHandle view, std::string_view text) override {
    RecordingHost::AppendOutputText(view, text);
    printed += text;
  }
  HostHandle InsertMatrixChart(HostHandle view, const Matrix& matrix, const OutputOptions& options,
                               std::string_view title, bool lineBreak) override {
    Chart chart;
    chart.title = std::string(title);
    chart.rows = matrix.rows();
    chart.cols = matrix.cols();
    chart.values.assign(matrix.data(), matrix.data() + matrix.element_count());
    if (matrix.labels() && !matrix.labels()->m_ColumnTexts.empty()) {
      const std::string& text = matrix.labels()->m_ColumnTexts.front();
      chart.name = text.substr(0, text.find('\n'));
    }
    charts.push_back(chart);
    return RecordingHost::InsertMatrixChart(view, matrix, options, title, lineBreak);
  }
  HostHandle ReportFrame(HostHandle resultWindow) override {
    return withReportFrame ? RecordingHost::ReportFrame(resultWindow) : 0;
  }
};

class ProgramRunTest : public ExpressionRunTest {
 protected:
  static constexpr HostHandle kOutputView = 77;

  void SetUp() override {
    ExpressionRunTest::SetUp();
    // Statements the parser runs at once (SET declarations among them) are
    // run as in a real compile.
    ParseTimeServicesHooks() = savedServices_;
    env_->m_hOutputRichEdit = kOutputView;
  }
  void TearDown() override {
    ExpressionRunTest::TearDown();
  }

  // Parses and runs the program; false when it did not parse or a run
  // error ended it (the message is then in error_).
  bool RunProgram(const std::string& text) {
    env_->m_strProgramText = text;
    ProgramNode* root = Parse(text);
    if (Errors() != 0) {
      error_ = "compile errors";
      return false;
    }
    RunValue value;
    return RunInRun(root, value);
  }

  // The message of the run error that ends the program ("" when none).
  std::string RunError(const std::string& text) {
    RunProgram(text);
    return error_;
  }

  // A matrix variable of the project house with the given columns of values.
  Matrix* ProjectMatrix(const std::string& name, const std::vector<std::vector<double>>& columns) {
    project_.DeclareVariable(name, tok::MATRIX_NAME);
    CVariable* variable = project_.GetVariable(name);
    auto matrix = std::make_unique<Matrix>(static_cast<int>(columns.front().size()), static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (std::size_t r = 0; r < columns[c].size(); ++r) matrix->data()[c * columns[c].size() + r] = columns[c][r];
    matrix->set_name(name);
    Matrix* raw = matrix.release();
    // A name given again replaces its matrix.
    variable->FreeValue();
    variable->StoreValue(VariableValue(raw));
    return raw;
  }

  OutputHost output_;
  ScopedHost outputScope_{output_};
};
