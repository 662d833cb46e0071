#pragma once
// The table of values of a built-in function over one or two ranges of its
// arguments: four argument groups (minimum, maximum, count), the layout of
// rows and columns the function's arity and the counts decide, and the
// result matrix with the row values in its first column and the function's
// values beside them, titled with the function's and its arguments' names.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lang/BuiltinFunctions.h"

class Matrix;

struct PlotRange {
  unsigned count = 10;
  double minimum = 1.0;
  double maximum = 10.0;
  // Value k (from 1): evenly spaced from the minimum to the maximum; the
  // minimum when the count is 1.
  double Value(unsigned k) const;
};
using PlotRanges = std::array<PlotRange, 4>;

// The groups whose edits a function of a call form enables: 1, 2 or 3 for
// one, two and three arguments, 0 for the forms without numeric arguments.
int EnabledPlotGroups(int kind);
// The arguments the tabulation feeds (0 for a function without any).
int PlotArity(int kind);
// A three-argument function with all three groups varying cannot be laid
// out on two axes.
bool PlotNeedsNarrowing(int kind, const PlotRanges& ranges);

// The argument names of a description ("F(x,u,s)=..." gives x, u, s;
// "(x)" gives x).
std::vector<std::string> PlotArgumentNames(const std::string& description);

struct PlotLayout {
  int rowGroup = 0;      // the group the rows run over (0-based)
  int columnGroup = -1;  // the group the columns run over; -1 one column
  bool parameterMode = false;
  unsigned rows = 0, cols = 0;
};
PlotLayout LayoutPlot(int arity, const PlotRanges& ranges);

struct PlotTable {
  std::unique_ptr<Matrix> values;  // R x C: the function's values
  std::unique_ptr<Matrix> table;   // R x (C + 1): row values, then the values
  std::vector<double> rowValues, columnValues;
};

// Tabulates the function of row. cancelled is
// asked before every point; a true answer raises "Cancelled...". A row of
// another call form raises "%s is not applicable here". Null matrices when
// an error raised returned.
PlotTable TabulateFunction(const BuiltinFunctionRow& row, const PlotRanges& ranges,
                           const std::function<bool()>& cancelled = {});

// The routine of a row: its own, else the one the evaluators registered
// for its number (empty when neither exists).
BuiltinRoutine PlotRoutine(const BuiltinFunctionRow& row);

// The rows of the function table a plot offers (one to three numeric
// arguments or none), with a routine.
std::vector<const BuiltinFunctionRow*> PlottableFunctions();
const BuiltinFunctionRow* FindPlottableFunction(const std::string& name);
