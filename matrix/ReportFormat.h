#pragma once
// Report formats: comma-separated lists of fields that choose the columns of
// a report. A field is a time point ("1980", "1980.2"), a growth pair of two
// points joined by "^" or a ratio pair joined by "/":
// "1980,1990,1980^1990,1990/1980".
#include <string>
#include <string_view>

#include "matrix/TimePeriod.h"

// Kinds of a report-format field.
enum ReportFieldKind { kReportPoint = 0, kReportGrowthPair = 1, kReportRatioPair = 2 };

// Empties the report formats of the process (Process().reportFormats) and
// sets the three defaults of a new project.
void SetDefaultReportFormats();

// Report format n (from 0) of the process; null when there is none.
const std::string* FindReportFormat(int n);

// Number of commas + 1.
int CountCommaFields(std::string_view text);

// Comma field n (from 0), untrimmed; empty past the last field.
std::string GetCommaField(std::string_view text, int n);

// Reads comma field n of the format. A "^" after the field's first character
// makes a growth pair, else a "/" after it a ratio pair: both parts, trimmed,
// are read as points into first and second. Otherwise the trimmed field is
// one point read into first (second is left as it is). Returns the kind.
int ParseTimeIndexPair(std::string_view format, int n, TimePeriod& first, TimePeriod& second);
