// Model records: what a new record takes from its environment, the names
// of its simulation type, and the lookup by model and case name.
#include "lang/ModelRecord.h"
#include "matrix/SymbolHouse.h"
#include "tests/lang/model_program_fixture.h"

// Checks how a model record is built, kept and found. KeepModelRecord takes over the unique_ptr
// and returns a plain pointer, and the index follows the order of keeping, here 0 and then 1. A
// record takes the simulation type at its construction, so changing the environment to 2
// afterwards leaves the first record at 1. Lookup ignores the case of both the model name and the
// case name.
TEST_F(ProgramRunTest, NewModelRecordsTakeTheEnvironmentsSettingsAndPosition) {
  env_->m_SimulationSettings.SimulationType = 1;
  ModelRecord* first = env_->KeepModelRecord(std::make_unique<ModelRecord>("M", "Untitled", env_.get()));
  env_->m_SimulationSettings.SimulationType = 2;
  ModelRecord* second = env_->KeepModelRecord(std::make_unique<ModelRecord>("M", "Case2", env_.get()));
  EXPECT_EQ(first->m_iModelIndex, 0);
  EXPECT_EQ(second->m_iModelIndex, 1);
  EXPECT_EQ(first->m_SimulationSettings.SimulationType, 1);
  EXPECT_EQ(second->m_SimulationSettings.SimulationType, 2);
  EXPECT_EQ(first->m_Period, TimePeriod(-1, 1, -1, 1, 0));
  ASSERT_NE(first->m_pHouse, nullptr);
  EXPECT_EQ(first->m_pHouse->m_pModel, first);

  EXPECT_EQ(FindModelRecord(env_->m_aModels, "m", "UNTITLED"), first);
  EXPECT_EQ(FindModelRecord(env_->m_aModels, "M", "case2"), second);
  EXPECT_EQ(FindModelRecord(env_->m_aModels, "M", "Case3"), nullptr);
  // The null entry stands before the match, so the lookup has to step over it to reach the record.
  EXPECT_EQ(FindModelRecord(std::vector<ModelRecord*>{nullptr, second}, "M", "Case2"), second);
}

TEST(ModelRecordNames, SimulationTypeNames) {
  const struct {
    int type, variant;
    const char* name;
  } cases[] = {
      {0, 0, "PartialTest"},
      {1, 0, "TotalTest"},
      {2, 0, "FinalTest"},
      {3, 0, "Forecast"},
      {0, 1, "Partial Test (独立测试)"},
      {3, 1, "Forecast (动态预测)"},
      {4, 0, ""},
  };
  for (const auto& c : cases) {
    // A record can be built without an environment, and type 4, which has no name, must give an
    // empty text.
    ModelRecord record("M", "Untitled", nullptr);
    record.m_SimulationSettings.SimulationType = c.type;
    EXPECT_EQ(record.GetSimulationTypeName(c.variant), c.name) << c.type << "/" << c.variant;
  }
}

// Both ends count as covered, so a period covers itself. In the third row the inner period starts
// at 1990.1, one quarter before 1990.2, and is refused.
TEST(ModelRecordPeriods, CoveringPeriods) {
  const struct {
    TimePeriod a, b;
    bool covers;
  } cases[] = {
      {{1990, 1, 1999, 4, 4}, {1990, 1, 1999, 4, 4}, true},
      {{1990, 1, 1999, 4, 4}, {1991, 2, 1991, 2, 4}, true},
      {{1990, 2, 1999, 4, 4}, {1990, 1, 1995, 1, 4}, false},
      {{1990, 1, 1999, 3, 4}, {1995, 1, 1999, 4, 4}, false},
      {{1990, 1, 2000, 1, 1}, {1989, 1, 1995, 1, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TimePeriodCovers(c.a, c.b), c.covers) << c.b.Format();
}
