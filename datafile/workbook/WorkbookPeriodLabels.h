#pragma once
// Time labels of a workbook's series block as the period rules read them.
// Spreadsheets write periods in forms of their own: "2001Q2" for a quarter,
// "2001M03" for a month, a date cell ("2001-04-01") per period. Each becomes
// the label the rules know ("2001.2"), with the frequency its form implies
// (4, 12; a column of dates by the step between its first two dates); any
// other text stays as it is.
#include <string>

struct PeriodLabel {
  std::string text;        // the label to parse: "2001", "2001.2", or the cell's text
  int impliedFrequency = 0;  // 4 or 12 when the form says so; 0 otherwise
};

// The months between two date labels (the block's first two), 0 when
// either is no date.
int DateStep(const std::string& first, const std::string& second);

// The label of a cell's text. A date is a quarter of its block when the
// block's dates step by 3 months, a month when by 1, else a year.
PeriodLabel ReadPeriodLabel(const std::string& text, int dateStep);

// Whether a label (as ReadPeriodLabel gives it) has the form of a period:
// a year of four digits, with a point and a sub-period of one or two digits.
// A text the rules parse as a period without this form (a value, "12.5") is
// warned about.
bool LooksLikePeriod(const std::string& label);
