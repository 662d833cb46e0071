#pragma once
// A matrix as a text table for the information tips and the copy texts: a
// label column (column-text titles, time points or row names) and up to
// six value columns with their column texts and growth figures, cut into
// pages of 26 lines. The aligned layout pads cells with blanks for the tip
// window's monospace font; the other separates them with tabs.
//
// Every line ends with "\r\n"; tables stop at 1000 rows.
#include <string>

#include "editor/logic/TipSettings.h"

class Matrix;

struct MatrixTipTable {
  std::string text;
  // More pages than the one shown (the tip's Prev and Next then work).
  bool morePages = false;
  // The page shown, after 999 (last) and indexes past the end are resolved.
  int page = 0;
};

// modelRole: the variable's model role (0 none, 1 exogenous, 2 endogenous).
MatrixTipTable FormatMatrixTipText(const Matrix* m, int modelRole, bool aligned, bool sixColumns,
                                   const TipSettings& settings);

// The label column and its number of header lines.
std::string FormatMatrixRowLabels(const Matrix& m, int modelRole, int& headerCount, bool aligned,
                                  const TipSettings& settings);
// The column blocks, each as many lines as the label column.
std::string FormatMatrixColumns(const Matrix& m, int modelRole, bool aligned, bool sixColumns,
                                const TipSettings& settings);

// The rows of a dated matrix that the tips show: the common period's part
// when that is on and lies inside, else all. firstRow from 1.
struct ShownRows {
  int firstRow = 1;
  int count = 0;
  TimePeriod period;
};
ShownRows ComputeShownRows(const Matrix& m, const TipSettings& settings);
