/*
 * Checks how a comma-separated report format is cut into fields and how each field is read as one
 * time point or a pair of them. The splitting functions keep blanks and count an empty text as one
 * field; ParseTimeIndexPair works on such fields and tolerates blanks, missing sides and text that
 * is no number.
 */
#include <gtest/gtest.h>

#include "matrix/ReportFormat.h"

namespace {

TEST(ReportFormatTest, CommaFields) {
  const struct {
    const char* text;
    int count;
    int n;
    const char* field;
  } cases[] = {
      {"1980,1990,1980^1990", 3, 0, "1980"},
      {"1980,1990,1980^1990", 3, 2, "1980^1990"},
      {"1980,1990,1980^1990", 3, 3, ""},
      {" a , b ", 2, 1, " b "},
      {"", 1, 0, ""},
      {",,", 3, 1, ""},
      {"x", 1, -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountCommaFields(c.text), c.count) << c.text;
    EXPECT_EQ(GetCommaField(c.text, c.n), c.field) << c.text << " field " << c.n;
  }
}

TEST(ReportFormatTest, FieldsArePointsGrowthPairsAndRatioPairs) {
  // An unlikely value shows whether an output was written: for a single point the second period
  // must still hold it.
  const TimePeriod untouched(7, 7, 7, 7, 7);
  const char* format = "1980,1990.2, 1980 ^ 1990.4 ,1990/1980,^1980,/1990,1980^,,abc,1980/1990^1991";
  const struct {
    int n;
    int kind;
    TimePeriod first;
    TimePeriod second;
  } cases[] = {
      {0, kReportPoint, {1980, 1, -1, 1, 0}, untouched},
      {1, kReportPoint, {1990, 2, -1, 1, 0}, untouched},
      {2, kReportGrowthPair, {1980, 1, -1, 1, 0}, {1990, 4, -1, 1, 0}},
      {3, kReportRatioPair, {1990, 1, -1, 1, 0}, {1980, 1, -1, 1, 0}},
      // A joint in the first place does not count.
      {4, kReportPoint, {0, 1, -1, 1, 0}, untouched},
      {5, kReportPoint, {0, 1, -1, 1, 0}, untouched},
      {6, kReportGrowthPair, {1980, 1, -1, 1, 0}, {0, 0, 0, 0, 0}},
      {7, kReportPoint, {0, 0, 0, 0, 0}, untouched},
      {8, kReportPoint, {0, 1, -1, 1, 0}, untouched},
      // "^" wins over "/"; each side is read up to its first non-digit.
      {9, kReportGrowthPair, {1980, 1, -1, 1, 0}, {1991, 1, -1, 1, 0}},
      {10, kReportPoint, {0, 0, 0, 0, 0}, untouched},
  };
  for (const auto& c : cases) {
    TimePeriod first = untouched;
    TimePeriod second = untouched;
    EXPECT_EQ(ParseTimeIndexPair(format, c.n, first, second), c.kind) << "field " << c.n;
    EXPECT_EQ(first, c.first) << "field " << c.n;
    EXPECT_EQ(second, c.second) << "field " << c.n;
  }
}

}  // namespace
