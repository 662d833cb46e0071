#pragma once
// One matrix from the matrices of several variables, as grids and charts
// show a choice of variables together: a single variable's matrix as it
// is, several joined side by side over their common period (byColumns) or
// over the union of their periods.
#include <memory>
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
