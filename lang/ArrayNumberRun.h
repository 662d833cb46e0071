#pragma once
// The numbers of a run of plain numbers in an in-line array (|1, 2, 3| or
// [1, 2, 3]), in source order, kept by the environment as the value record
// of the array's Scalar_Row_Numbers_Node.
#include <vector>

struct ArrayNumberRun {
  std::vector<double> values;
};
