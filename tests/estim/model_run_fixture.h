#pragma once
// Runs model programs in a program window's environment over series of the
// project's data, and keeps the output and the message-window lines.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../eval/print_run_fixture.h"
#include "lang/ModelRecord.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"

class MessageHost : public OutputHost {
 public:
  std::string messages;
  void AppendMessageText(HostHandle window, std::string_view text) override {
    OutputHost::AppendMessageText(window, text);
    messages += text;
  }
};

class ModelRunTest : public ProgramRunTest {
 protected:
  static constexpr HostHandle kMessages = 78;

  void SetUp() override {
    ProgramRunTest::SetUp();
    env_->m_hMessageWindow = kMessages;
  }

  // A yearly series of the project's data from the first year on.
  void ProjectSeries(const std::string& name, int firstYear, const std::vector<double>& values) {
    Matrix* m = ProjectMatrix(name, {values});
    m->labels()->m_TimePeriod = TimePeriod(firstYear, 1, firstYear + static_cast<int>(values.size()) - 1, 1, 1);
  }

  // Each program is compiled into an environment of its own (a model name
  // is declared once per compile); the project's data stay.
  bool RunModelProgram(const std::string& text) {
    MakeEnvironment(false);
    env_->m_hOutputRichEdit = kOutputView;
    env_->m_hMessageWindow = kMessages;
    messageHost_.printed.clear();
    messageHost_.messages.clear();
    return RunProgram(text);
  }
  std::string ModelRunError(const std::string& text) {
    RunModelProgram(text);
    return error_;
  }
  const std::string& Printed() const { return messageHost_.printed; }

  ModelRecord* LastModel() const { return env_->m_aModels.empty() ? nullptr : env_->m_aModels.back().get(); }

  // The model's value of a series at a year (column from 0).
  double ModelValue(const std::string& name, int year, int column = 0) const {
    ModelRecord* model = LastModel();
    CVariable* v = model ? model->m_pHouse->GetVariable(name) : nullptr;
    const Matrix* m = v ? v->GetMatrix() : nullptr;
    if (!m || !m->labels()) return std::nan("");
    const int row = year - m->labels()->m_TimePeriod.startYear;
    if (row < 0 || row >= m->rows() || column >= m->cols()) return std::nan("");
    return m->data()[column * m->rows() + row];
  }

  MessageHost messageHost_;
  ScopedHost messageScope_{messageHost_};
};
