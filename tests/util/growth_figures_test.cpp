/*
 * Checks the growth figures against tables of worked cases: the figure itself, its formula text,
 * the menu command that picks an option, and the caption. One option number from 0 to 6 ties the
 * four functions together, so a change to its meaning has to reach all of them. Numbers outside
 * that range act as off in the figure, formula and menu tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/GrowthFigures.h"
#include "host/StringTable.h"

namespace {

// Option 2 takes the n-th root of the ratio: 121/100 over 2 periods is 1.1, so 10 percent. With n
// at -1 the common frequency takes its place, as in 146.41/100 over 4. An n of 0 does not fall
// back and gives 0.
TEST(GrowthFiguresTest, FiguresByOption) {
  const struct {
    int option;
    double earlier;
    double later;
    int n;
    int commonFrequency;
    double figure;
  } cases[] = {
      {1, 100, 110, 1, 4, 10},     {2, 100, 121, 2, 4, 10},   {2, 100, 121, -1, 2, 10},
      {2, 100, 146.41, -1, 4, 10}, {3, 100, 121, 1, 4, 1.21}, {4, 100, 121, 4, 4, 1.21},
      {5, 100, 110, 1, 4, 10},     {6, 110, 100, 4, 4, -10},  {5, 0, 3, 1, 4, 3},
      // A zero base gives 0 for the percent and ratio options.
      {1, 0, 3, 1, 4, 0},          {2, 0, 3, 2, 4, 0},        {3, 0, 3, 1, 4, 0}, {4, 0, 3, 1, 4, 0},
      // Off, unknown, and too few periods.
      {0, 100, 110, 1, 4, 0},      {7, 100, 110, 1, 4, 0},    {-1, 100, 110, 1, 4, 0},
      {2, 100, 121, 0, 4, 0},      {2, 100, 121, -1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ComputeGrowthRate(c.option, c.earlier, c.later, c.n, c.commonFrequency), c.figure, 1e-9)
        << "option " << c.option << " of " << c.earlier << " and " << c.later << " n " << c.n;
  }
}

TEST(GrowthFiguresTest, FormulaByOption) {
  const struct {
    int option;
    const char* formula;
  } cases[] = {
      {0, ""}, {1, "x^y"}, {2, "x^y"}, {3, "y/x"}, {4, "y/x"}, {5, "y-x"}, {6, "y-x"}, {9, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGrowthFormula(c.option, "x", "y"), c.formula) << c.option;
}

// The option is the command less 33200; commands on either side of 33200 to 33206 give 0.
TEST(GrowthFiguresTest, OptionFromMenuCommand) {
  const struct {
    int command;
    int option;
  } cases[] = {{33200, 0}, {33201, 1}, {33206, 6}, {33207, 0}, {33199, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GrowthOptionFromCommand(c.command), c.option) << c.command;
}

// Odd options carry the count 1, even ones the common frequency passed in, here 4.
TEST(GrowthFiguresTest, CaptionNamesTheOptionAndItsCount) {
  if (LoadResourceString(62051).empty()) GTEST_SKIP() << "string table lacks the growth captions 62050-62053";
  const std::string off = "\xe6\x96\xb9\xe7\xa8\x8b";     // 方程
  const std::string growth = "\xe5\xa2\x9e\xe9\x95\xbf";  // 增长
  const std::string ratio = "\xe5\x80\x8d\xe6\x95\xb0";   // 倍数
  const std::string diff = "\xe5\xb7\xae\xe5\x80\xbc";    // 差值
  const struct {
    int option;
    std::string caption;
  } cases[] = {
      {0, off + "4"}, {1, growth + "1"}, {2, growth + "4"}, {3, ratio + "1"},
      {4, ratio + "4"}, {5, diff + "1"}, {6, diff + "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetGrowthRateCaption(c.option, 4), c.caption) << c.option;
}

}  // namespace
