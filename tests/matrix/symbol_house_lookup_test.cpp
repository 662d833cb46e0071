/*
 * Pins down how a variable name is resolved through linked symbol houses: which spellings match,
 * how far the search climbs, and when the house of a stopped run joins in. The fixture links three
 * houses as child, parent and grandparent, each holding one variable, and HouseOf tells the kernel
 * which house belongs to an environment. Process state and house services outlive a test, so SetUp
 * saves or resets them and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/ProcessState.h"
#include "matrix/SymbolHouse.h"

namespace {

// An environment as the kernel sees it, with the house it owns.
struct TestEnvironment : CEnvironmentCore {
  CSymbolHouse house;
};

// The downcast holds only for an object that really is a TestEnvironment, as paused is below; with
// a bare CEnvironmentCore it would be undefined behaviour.
CSymbolHouse* HouseOf(const CEnvironmentCore* environment) {
  return &const_cast<TestEnvironment*>(static_cast<const TestEnvironment*>(environment))->house;
}

class SymbolHouseLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    saved_ = HouseServices();
    HouseServices().environmentHouse = &HouseOf;
    parent_.m_pParent = &grandparent_;
    child_.m_pParent = &parent_;
    grandparent_.CreateVariable("Top", tok::SCALAR_NAME);
    parent_.CreateVariable("Gdp", tok::MATRIX_NAME);
    child_.CreateVariable("Local", tok::SCALAR_NAME);
  }
  void TearDown() override {
    HouseServices() = saved_;
    Process().Reset();
  }

  SymbolHouseServices saved_;
  // Members are destroyed in reverse order, so a house goes before the one its m_pParent points
  // to.
  CSymbolHouse grandparent_, parent_, child_;
};

TEST_F(SymbolHouseLookupTest, NamesAreFoundCaseInsensitivelyAndKeepTheirSpelling) {
  struct Case {
    const char* name;
    const char* foundSpelling;  // null: not found
  };
  const Case findCases[] = {
      {" gdp ", "Gdp"},   // trimmed and upper-cased, found in the parent
      {"GDP", "Gdp"},
      {"\tlocal\n", "Local"},
      {"top", nullptr},   // the parent's parent is not consulted
      {"nothing", nullptr},
      {"", nullptr},
  };
  for (const Case& c : findCases) {
    CVariable* v = child_.FindVariable(c.name);
    if (!c.foundSpelling) {
      EXPECT_EQ(v, nullptr) << c.name;
    } else {
      ASSERT_NE(v, nullptr) << c.name;
      EXPECT_EQ(v->m_strName, c.foundSpelling);
    }
  }
  const Case getCases[] = {
      {"local", "Local"},
      {"LOCAL", "Local"},
      {" local", nullptr},  // GetVariable does not trim
      {"gdp", nullptr},     // nor look into the parent
  };
  for (const Case& c : getCases) {
    CVariable* v = child_.GetVariable(c.name);
    if (!c.foundSpelling) {
      EXPECT_EQ(v, nullptr) << c.name;
    } else {
      ASSERT_NE(v, nullptr) << c.name;
      EXPECT_EQ(v->m_strName, c.foundSpelling);
    }
  }
}

TEST_F(SymbolHouseLookupTest, OnlyAsciiLettersAreUpperCasedInKeys) {
  EXPECT_EQ(VariableKey("gdp_ä1"), "GDP_ä1");
  EXPECT_EQ(TrimmedVariableKey("  国内gdp \r\n"), "国内GDP");
  CVariable* v = child_.CreateVariable("国内gdp", tok::SCALAR_NAME);
  EXPECT_EQ(child_.FindVariable("国内GDP"), v);
}

TEST_F(SymbolHouseLookupTest, APausedRunIsVisibleFromOtherHousesOnlyWhilePaused) {
  TestEnvironment paused;
  paused.house.m_pParent = &parent_;
  CVariable* inRun = paused.house.CreateVariable("RunVar", tok::SCALAR_NAME);
  CSymbolHouse other;

  EXPECT_EQ(other.FindVariable("runvar"), nullptr);
  // The pointer refers to a local, so it must be cleared before the test body ends; TearDown
  // resets the process only after paused is destroyed.
  Process().stoppedEnvironment = &paused;
  EXPECT_EQ(other.FindVariable("runvar"), inRun);
  // The paused house stops at its own parent.
  EXPECT_EQ(other.FindVariable("gdp"), parent_.GetVariable("GDP"));
  EXPECT_EQ(other.FindVariable("top"), nullptr);
  // Here the paused house is both the asker and the stopped run, and an unknown name must still
  // end in null.
  EXPECT_EQ(paused.house.FindVariable("nothing"), nullptr);
  Process().stoppedEnvironment = nullptr;  // the run resumes
  EXPECT_EQ(other.FindVariable("runvar"), nullptr);
}

TEST_F(SymbolHouseLookupTest, KeysWithoutVariableAreSkipped) {
  child_.m_mapVariables["GHOST"] = nullptr;
  parent_.m_mapVariables["LOCAL2"] = nullptr;
  EXPECT_EQ(child_.GetVariable("ghost"), nullptr);
  EXPECT_EQ(child_.FindVariable("local2"), nullptr);
  // A key without variable is no existing variable.
  CVariable* created = child_.CreateVariable("Ghost", tok::SCALAR_NAME);
  EXPECT_EQ(child_.GetVariable("GHOST"), created);
  // Leaves a null entry in the map for the cleanup to meet; it must pass over it and keep Local.
  child_.m_mapVariables["EMPTY"] = nullptr;
  child_.RemoveTransientVariables();
  EXPECT_EQ(child_.GetVariable("local")->m_strName, "Local");
}

}  // namespace
