/*
 * Tests the attribute titles that a symbol house keeps and the common time period it widens. A
 * house starts without titles; adding the first real one brings in the four default titles, and
 * further ones go in just before the equation title. Adding and finding both turn keywords into
 * their titles first and compare without regard to case, and both answer with a position counted
 * from 0. The recording host stands in for the variable list, so the tests can read back which
 * columns it was asked to add.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "matrix/AttributeTitles.h"
#include "matrix/SymbolHouse.h"

namespace {

using Titles = std::vector<std::string>;

class AttributeTitlesTest : public ::testing::Test {
 protected:
  // This runs after the members below are built, so the recording host is already installed and
  // the reset has to leave it in place.
  void SetUp() override { Process().Reset(); }

  RecordingHost host_;
  // Declared after host_ because it refers to it: members are built in this order and destroyed in
  // reverse.
  ScopedHost scoped_{host_};
};

TEST_F(AttributeTitlesTest, KeywordsStandForTheStringTableTitles) {
  EXPECT_EQ(MapAttributeKeyword("NOTE"), "注释");
  EXPECT_EQ(MapAttributeKeyword("Unit"), "单位");
  EXPECT_EQ(MapAttributeKeyword("source"), "资料来源");
  // A word that is no keyword comes back unchanged, with its case kept.
  EXPECT_EQ(MapAttributeKeyword("Remark"), "Remark");
}

// Adding a title already present returns its position and adds nothing, so UNIT after unit gives 2
// again. An empty title gives -1 and does not even bring in the defaults.
TEST_F(AttributeTitlesTest, TitlesAreAddedBetweenTheNoteAndTheEquation) {
  struct Step {
    const char* add;
    int index;
  };
  struct Case {
    const char* label;
    std::vector<Step> steps;
    Titles titles;
  };
  const std::vector<Case> cases = {
      {"unit first", {{"unit", 2}}, {"变量名", "注释", "单位", "等式", "文件"}},
      {"note first", {{"note", 1}}, {"变量名", "注释", "等式", "文件"}},
      {"a default title", {{"文件", 3}}, {"变量名", "注释", "等式", "文件"}},
      {"unit then source",
       {{"unit", 2}, {"Source", 3}, {"UNIT", 2}},
       {"变量名", "注释", "单位", "资料来源", "等式", "文件"}},
      {"own titles keep their order",
       {{"Alpha", 2}, {"beta", 3}, {"ALPHA", 2}},
       {"变量名", "注释", "Alpha", "beta", "等式", "文件"}},
      {"empty title", {{"", -1}}, {}},
  };
  for (const Case& c : cases) {
    CSymbolHouse house;
    // The index holds for that moment only: the file title is at 3 among the defaults and moves up
    // when a title is added before it.
    for (const Step& step : c.steps) EXPECT_EQ(house.AddAttributeColumn(step.add), step.index) << c.label;
    EXPECT_EQ(house.m_aAttributeTitles, c.titles) << c.label;
  }
}

TEST_F(AttributeTitlesTest, FindingIgnoresCaseAndMapsKeywords) {
  CSymbolHouse house;
  house.AddAttributeColumn("unit");
  house.AddAttributeColumn("Source");
  house.AddAttributeColumn("Remark");
  struct Case {
    const char* title;
    int index;
  };
  for (const Case& c : {Case{"SOURCE", 3}, Case{"资料来源", 3}, Case{"remark", 4}, Case{"Unit", 2},
                        Case{"变量名", 0}, Case{"missing", -1}, Case{"", -1}})
    EXPECT_EQ(house.FindAttributeColumn(c.title), c.index) << c.title;
  // Looking up does not create the default titles, so even note is absent from a new house.
  EXPECT_EQ(CSymbolHouse().FindAttributeColumn("note"), -1);
}

TEST_F(AttributeTitlesTest, OnlyTheProjectHouseAddsColumnsToTheVariableList) {
  CSymbolHouse project, environment;
  // The parent link is what marks this house as not being the project's.
  environment.m_pParent = &project;
  environment.AddAttributeColumn("unit");
  EXPECT_TRUE(host_.CallsTo("ListAddAttributeColumn").empty());
  project.AddAttributeColumn("note");  // a default title: no column added
  project.AddAttributeColumn("Remark");
  project.AddAttributeColumn("remark");
  // Remark lands at position 2, after the name and the note. The second spelling finds it there
  // and asks for no further column.
  EXPECT_EQ(host_.CallsTo("ListAddAttributeColumn"),
            std::vector<std::string>{"ListAddAttributeColumn(\"Remark\", 2)"});
  EXPECT_EQ(host_.panes.count(kPaneVariableList), 1u);  // opened for it
}

TEST_F(AttributeTitlesTest, NoteAndUnitColumnsAreAddedOnce) {
  CSymbolHouse house;
  house.AddNoteAndUnitColumns();
  house.AddNoteAndUnitColumns();
  EXPECT_EQ(house.m_aAttributeTitles, (Titles{"变量名", "注释", "单位", "等式", "文件"}));
}

// Start and end widen separately: merging 1999/3 to 2002/1 into 2001/1 to 2005/4 moves the start
// and keeps the later end. A period with a zero sub-period is ignored. A single point with
// frequency 50 is turned into 1 to 50 with frequency 1.
TEST_F(AttributeTitlesTest, CommonPeriodWidensToCoverMergedPeriods) {
  struct Case {
    const char* label;
    std::vector<TimePeriod> merged;
    TimePeriod common;
  };
  const std::vector<Case> cases = {
      {"unset", {}, TimePeriod(-1, 1, -1, 1, 1)},
      {"first period as given", {{2001, 1, 2005, 4, 4}}, TimePeriod(2001, 1, 2005, 4, 4)},
      {"earlier start", {{2001, 1, 2005, 4, 4}, {1999, 3, 2002, 1, 4}}, TimePeriod(1999, 3, 2005, 4, 4)},
      {"later end", {{2001, 1, 2005, 4, 4}, {2003, 2, 2007, 1, 4}}, TimePeriod(2001, 1, 2007, 1, 4)},
      {"zero sub-period changes nothing", {{2001, 0, 2005, 4, 4}}, TimePeriod(-1, 1, -1, 1, 1)},
      {"single point of a long frequency", {{1, 1, 1, 1, 50}}, TimePeriod(1, 1, 50, 1, 1)},
  };
  for (const Case& c : cases) {
    CSymbolHouse house;
    for (const TimePeriod& p : c.merged) MergeTimePeriod(house.m_tpCommon, p);
    EXPECT_EQ(house.m_tpCommon, c.common) << c.label;
  }
  // A set period whose frequency field is 0 ends with a frequency of 1.
  TimePeriod target(2000, 1, 2001, 1, 0);
  MergeTimePeriod(target, TimePeriod(1999, 1, 2002, 1, 1));
  EXPECT_EQ(target, TimePeriod(1999, 1, 2002, 1, 1));
}

}  // namespace
