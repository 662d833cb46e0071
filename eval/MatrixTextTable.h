#pragma once
// A small text table computed from a matrix, for the text objects of
// drawings: the columns' attribute lines, then one row per time point,
// growth rate ("A^B", the average growth per period in percent) or ratio
// ("A/B") listed in a comma-separated format text, and optionally each
// column's values in percent of one column.
#include <string>
#include <string_view>
#include <vector>

class Matrix;

struct MatrixTextSettings {
  int attributeLinesShown = 0;  // attribute lines of the column texts shown (at least 0)
  int decimalPlaces = 4;        // below 1: whole numbers
};

// Fills out: element k is column k of the table, its lines the rows.
// titles are the attribute titles (null: the project data's). shareColumn 0
// for no share columns, else the 1-based column whose values are 100
// percent. Cells outside the matrix's rows, zero denominators and even
// roots of negative ratios stay empty; the first cell left empty for a
// point outside the rows is reported once as an error line while a program
// runs. Always 1.
int FormatMatrixText(std::vector<std::string>& out, const Matrix& m, const std::vector<std::string>* titles,
                     std::string_view format, int shareColumn, const MatrixTextSettings& settings);

// One cell's number as the table writes it: "%#.<d>G" for d decimal places
// at least 1; below 1 a whole number rounded half away from zero only
// upward (2.5 is "3", -2.5 is "-2").
std::string MatrixTableCellText(double value, int decimalPlaces);
