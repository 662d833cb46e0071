#pragma once
// One matrix from the matrices of several variables, as grids and charts
// show a choice of variables together: a single variable's matrix as it
// is, several joined side by side over their common period (byColumns) or
// over the union of their periods.
#include <memory>
#include <utility>
#include <vector>

class CVariable;
class Matrix;

struct JoinedMatrix {
  const Matrix* matrix = nullptr;     // the result, or null
  std::unique_ptr<Matrix> owned;      // set when the result was made for the call
};

// Variables without a matrix are left out; a join the core refuses (other
// frequencies) gives no matrix.
JoinedMatrix MakeMatrixFromVariables(const std::vector<CVariable*>& variables, bool byColumns);

// The rows (from 1) of a dated matrix of several variables side by side
// that hold each column's own values: a variable whose period is shorter
// than the matrix's has none outside it (the join leaves 0 there). One span
// per column; empty when the matrix is one variable's, is not dated or its
// columns are not the variables' in order (other frequencies).
std::vector<std::pair<int, int>> ValueSpans(const std::vector<CVariable*>& variables, const Matrix& shown);

// The matrix variables whose rows have the frequency of the first one's
// (undated ones count as one frequency of their own), in order: series of
// unlike frequencies joined into one matrix meet only by row number, so a
// chart of a file's series keeps to those that can share its time axis.
std::vector<CVariable*> SeriesOfFirstFrequency(const std::vector<CVariable*>& variables);
