// A dated assignment that reaches past the end of its series widens it;
// the notice is written only when the current model record shows detail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/ModelRecord.h"
#include "matrix/MatrixLabels.h"
#include "print_run_fixture.h"

namespace {

class DatedWideningTest : public ProgramRunTest {
 protected:
  // Stores a series of one column with a row per value, starting at the first point of the period.
  // Ownership passes to the variable through the released pointer; the returned one is for looking
  // only.
  Matrix* Series(const std::string& name, const std::vector<double>& values, const TimePeriod& period) {
    CVariable* variable = env_->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    auto matrix = std::make_unique<Matrix>(static_cast<int>(values.size()), 1);
    for (std::size_t r = 0; r < values.size(); ++r) matrix->data()[r] = values[r];
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = period;
    Matrix* raw = matrix.release();
    variable->StoreValue(VariableValue(raw));
    return raw;
  }
};

TEST_F(DatedWideningTest, WideningAddsRowsAndTellsWhenTheModelShowsDetail) {
  struct Case {
    bool model;
    int showDetail;
    const char* notice;  // "" when nothing is written
  };
  // Detail on, detail off, and no model at all. Only the first writes the notice, and it names the
  // old period and the assigned one, not the widened result.
  const Case cases[] = {
      {true, 1, "\nMatrix X size is expanded from [2000 To 2002] to [2002 To 2004]."},
      {true, 0, ""},
      {false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showDetail);
    // Every row needs a new environment, because the run before has already widened X. The output
    // view must be set again for it and the old text cleared.
    MakeEnvironment(false);
    env_->m_hOutputRichEdit = kOutputView;
    output_.printed.clear();
    Series("X", {1, 2, 3}, TimePeriod(2000, 1, 2002, 1, 1));
    ModelRecord record("M", "", env_.get());
    record.m_SimulationSettings.ShowDetail = c.showDetail;
    env_->m_pCurrentModel = c.model ? &record : nullptr;
    // X(-1) reads values this same statement has just written: 2002 is 2 + 5 = 7, 2003 is 7 + 5 =
    // 12 and 2004 is 12 + 5 = 17. The years 2000 and 2001 keep 1 and 2.
    ASSERT_TRUE(RunProgram("[2002 To 2004] X = X(-1) + 5; [2003 To 2004] W = X + 1;")) << error_;
    const Matrix* x = Var("X")->GetMatrix();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(std::vector<double>(x->data(), x->data() + x->rows()), (std::vector<double>{1, 2, 7, 12, 17}));
    EXPECT_EQ(x->labels()->m_TimePeriod, TimePeriod(2000, 1, 2004, 1, 1));
    // The series period now covers everything from 2000, while the model period holds only the
    // span that was assigned.
    EXPECT_EQ(x->labels()->m_ModelPeriod, TimePeriod(2002, 1, 2004, 1, 1));
    EXPECT_EQ(output_.printed, c.notice);
    const Matrix* w = Var("W")->GetMatrix();
    ASSERT_NE(w, nullptr);
    // A series first made by the run remembers the model that was current then, or null when there
    // was none.
    EXPECT_EQ(w->labels()->m_pModel, c.model ? &record : nullptr);
    // The record is a local of this loop round, so the environment must let go of it before it is
    // destroyed.
    env_->m_pCurrentModel = nullptr;
  }
}

}  // namespace
