// Result houses build a variable that several forecast models define as one
// matrix with a column per model.
#include "datafile/OnDemandVariables.h"

#include "data_file_fixture.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"

namespace {

class OnDemandVariablesTest : public DataFileTest {
 protected:
  // A forecast model of env whose house defines X with the values.
  void AddModel(CEnvironment& env, const std::string& name, std::vector<double> values, int type = 3) {
    auto record = std::make_unique<ModelRecord>(name, "base", &env);
    record->m_SimulationSettings.SimulationType = type;
    if (!record->m_pHouse) record->m_pHouse = std::make_unique<CSymbolHouse>();
    AddMatrix(*record->m_pHouse, "X", Series(values, TimePeriod{2000, 1, 2001, 1, 1}, "X"));
    env.KeepModelRecord(std::move(record));
  }
};

TEST_F(OnDemandVariablesTest, ModelsOfAResultJoinIntoOneMatrix) {
  CSymbolHouse project;
  auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  CSymbolHouse result;
  result.m_pSourceEnvironment = env.get();

  AddModel(*env, "A", {1, 2});
  // One model: lookups keep the house's own entries; the model's variable
  // is what the on-demand lookup finds.
  EXPECT_EQ(result.GetVariable("x"), nullptr);
  CVariable* single = LoadVariableOnDemand(result, " x ", env.get());
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->m_pOwner, env->m_aModels.front()->m_pHouse.get());

  AddModel(*env, "B", {3, 4});
  AddModel(*env, "C", {5, 6}, 0);  // not a forecast: left out
  CVariable* joined = result.GetVariable("x");
  ASSERT_NE(joined, nullptr);
  const Matrix* m = joined->GetMatrix();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->cols(), 2);
  // The last model first.
  EXPECT_EQ(m->data()[0], 3.0);
  EXPECT_EQ(m->data()[2], 1.0);
  EXPECT_EQ(m->labels()->m_ColumnTexts.at(0), "X\n@B[base]\n");
  EXPECT_EQ(result.GetVariable("X"), joined);  // built once
  EXPECT_EQ(joined->GetMatrix(), m);           // and its value not rebuilt

  env->m_bSimulationMode = 1;
  EXPECT_EQ(result.GetVariable("X"), nullptr);
  EXPECT_EQ(LoadVariableOnDemand(result, "X", env.get()), nullptr);

  CVariable* fresh = CreateOnDemandVariable(result, "Y");
  EXPECT_EQ(fresh->m_nKind, tok::MATRIX_NAME);
  EXPECT_FALSE(fresh->HasValue());
  EXPECT_NE(CreateOnDemandVariable(result, "y"), nullptr);
}

}  // namespace
