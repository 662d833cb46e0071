#pragma once
// The column variables the table selector builds for a result's
// variable-generation page: one one-column matrix per selected column of
// a slice, over the selected rows, named from the page's name list and
// dated from the row items when they are consecutive time points.
#include <memory>
#include <string>
#include <vector>

#include "matrix/TimePeriod.h"
#include "panes/logic/TableSelection.h"

class C2DTable;
class Matrix;

// Appends to out one matrix per flagged column (names[first], names[first
// + 1], ...); raises the run's error (CalcError) for a missing or blank
// name, no selected row, or rows that name time points out of order.
void BuildSelectionVariables(C2DTable& slice, const SelectionFlags& columns, const SelectionFlags& rows,
                             const std::vector<std::string>& names, int first,
                             std::vector<std::unique_ptr<Matrix>>& out);

// The period the selected rows' names make when they are consecutive
// points (first to last, one step each); undated (frequency 0) when the
// first and last do not make a period of that many points. ordered is
// false when they do but a row between is not the next point.
TimePeriod PeriodOfRowNames(const std::vector<std::string>& rowNames, bool& ordered);
