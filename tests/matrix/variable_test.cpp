#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/ProcessState.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// A value class of a kind whose ownership is registered from outside (as
// the table and equation classes do): counts the values destroyed.
struct ForeignValue {
  static int destroyed;
  ~ForeignValue() { ++destroyed; }
};
int ForeignValue::destroyed = 0;

void DestroyForeign(void* value) { delete static_cast<ForeignValue*>(value); }

class VariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    ForeignValue::destroyed = 0;
    RegisterVariableValueHooks(tok::REGRESS_EQ_NAME, {&DestroyForeign, nullptr});
  }
  void TearDown() override { RegisterVariableValueHooks(tok::REGRESS_EQ_NAME, {}); }
};

TEST_F(VariableTest, NewVariableHoldsTheConstructionValues) {
  CVariable v;
  EXPECT_EQ(v.m_Source.m_strFileName, "");
  EXPECT_EQ(v.m_Source.m_iSheet, -1);
  EXPECT_EQ(v.m_Source.m_iRow, -1);
  EXPECT_EQ(v.m_Source.m_iColumn, -1);
  EXPECT_EQ(v.m_pOwner, nullptr);
  EXPECT_EQ(v.m_iListItem, -1);
  EXPECT_FALSE(v.HasValue());
  EXPECT_EQ(v.m_Period, TimePeriod(-1, 1, -1, 1, -1));
  EXPECT_EQ(v.m_pSecondMatrix, nullptr);
  EXPECT_EQ(v.m_bFresh, 1);
  EXPECT_EQ(v.m_iModelRole, 0);
}

// Which values a variable frees, by kind: values of owning kinds go with
// the variable, others are left to their owner.
TEST_F(VariableTest, DestructionFreesOwnedValuesByKind) {
  struct Case {
    int kind;
    int destroyedAfter;
  };
  const Case cases[] = {
      {tok::REGRESS_EQ_NAME, 1},   // registered from outside: freed
      {tok::MATRIX_EQ_NAME, 0},    // nothing registered: left alone
      {tok::STRING_NAME, 0},       // the environment's text
  };
  for (const Case& c : cases) {
    ForeignValue::destroyed = 0;
    auto value = std::make_unique<ForeignValue>();
    {
      CVariable v;
      v.m_nKind = c.kind;
      v.StoreValue(value.get());
    }
    EXPECT_EQ(ForeignValue::destroyed, c.destroyedAfter) << "kind " << c.kind;
    if (c.destroyedAfter == 1) value.release();
  }
}

TEST_F(VariableTest, FreeValueFreesOnceAndClears) {
  CVariable v;
  v.m_nKind = tok::REGRESS_EQ_NAME;
  v.StoreValue(new ForeignValue);
  v.FreeValue();
  EXPECT_FALSE(v.HasValue());
  v.FreeValue();
  EXPECT_EQ(ForeignValue::destroyed, 1);
}

TEST_F(VariableTest, BuiltInOwnershipCannotBeRegisteredOver) {
  RegisterVariableValueHooks(tok::MATRIX_NAME, {&DestroyForeign, nullptr});
  EXPECT_EQ(FindVariableValueHooks(tok::MATRIX_NAME), nullptr);
  EXPECT_NE(FindVariableValueHooks(tok::REGRESS_EQ_NAME), nullptr);
  EXPECT_EQ(FindVariableValueHooks(0), nullptr);
  EXPECT_EQ(FindVariableValueHooks(100000), nullptr);
}

TEST_F(VariableTest, BuiltInKindsOwnTheirRecords) {
  // Each of these values is freed by the variable (the leak checker of the
  // sanitised build sees any that is not).
  CSymbolHouse house;
  house.DeclareVariable("m", tok::MATRIX_NAME, new Matrix(2, 2));
  house.DeclareVariable("p", tok::PARAM_MATRIX_NAME, new Matrix(1, 1));
  house.DeclareVariable("d", tok::DATA_SCOPE_NAME, new DataScope);
  house.DeclareVariable("s", tok::SET_NAME, new SetValue{{"A", "B"}, "A", 0});
  house.DeclareVariable("a", tok::STRING_ARRAY_NAME, new std::vector<std::string>{"x\n"});
  house.DeclareVariable("t", tok::TIME_PERIOD_NAME, new TimePeriod);
  house.DeclareVariable("u", tok::TIME_NAME, new TimePeriod);
  GroupEntry entry{1, 3, 5};  // entries stay with whoever made them
  house.DeclareVariable("g", tok::GROUP_NAME, new GroupValue{{&entry}});
  house.FindVariable("m")->m_pSecondMatrix = std::make_unique<Matrix>(3, 1);
  delete house.FindVariable("g");
  EXPECT_EQ(entry, (GroupEntry{1, 3, 5}));
}

TEST_F(VariableTest, DestroyingAHousedVariableLeavesItsKeyWithoutVariable) {
  CSymbolHouse house;
  CVariable* v = house.DeclareVariable("Gdp", tok::MATRIX_NAME, new Matrix(3, 1));
  delete v;
  ASSERT_EQ(house.m_mapVariables.count("GDP"), 1u);
  EXPECT_EQ(house.m_mapVariables.at("GDP"), nullptr);
  EXPECT_EQ(house.FindVariable("gdp"), nullptr);
}

TEST_F(VariableTest, DestroyingAnOwnerlessVariableTouchesNoHouse) {
  CSymbolHouse house;
  CVariable* housed = house.CreateVariable("x", tok::SCALAR_NAME);
  {
    CVariable loose;
    loose.m_strName = "x";
    loose.m_nKind = tok::MATRIX_NAME;
    loose.StoreValue(new Matrix(1, 1));
  }
  EXPECT_EQ(house.GetVariable("X"), housed);
}

TEST_F(VariableTest, DestroyingAVariableKeepsTheEntryOfAnotherOfTheSameName) {
  // A silent environment outside a run: re-creating a name drops the old
  // entry without deleting the old variable.
  CEnvironmentCore silent;
  silent.m_bSilent = 1;
  Process().currentEnvironment = &silent;
  CSymbolHouse house;
  CVariable* old = house.CreateVariable("x", tok::SCALAR_NAME);
  CVariable* fresh = house.CreateVariable("X", tok::MATRIX_NAME);
  delete old;
  EXPECT_EQ(house.GetVariable("x"), fresh);
  Process().Reset();
}

TEST_F(VariableTest, ParameterValuesKeepTheOrderOfLastSetting) {
  CSymbolHouse house;
  house.SetParamValue(3, 1.5);
  house.SetParamValue(1, 2.0);
  house.SetParamValue(3, 4.0);
  ASSERT_EQ(house.m_aParamValues.size(), 2u);
  EXPECT_EQ(house.m_aParamValues[0].m_nNumber, 1);
  EXPECT_EQ(house.m_aParamValues[0].m_dValue, 2.0);
  EXPECT_EQ(house.m_aParamValues[1].m_nNumber, 3);
  EXPECT_EQ(house.m_aParamValues[1].m_dValue, 4.0);

  struct Case {
    int number;
    double value;
  };
  for (const Case& c : {Case{3, 4.0}, Case{1, 2.0}, Case{2, 0.0}, Case{-1, 0.0}})
    EXPECT_EQ(house.GetParamValue(c.number), c.value) << "parameter " << c.number;
}

}  // namespace
