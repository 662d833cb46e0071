#pragma once
// The texts of information tips about a variable: the multi-line text of
// the tip window, the one-line summary of status lines and list tips, and
// the small helpers they share. In chart mode the tip text draws the
// variable into the tip's chart instead (through TipChartTarget) and
// returns a text of blanks that gives the tip window its size.
//
// Nothing here evaluates text: the variable is looked up by the caller.
#include <string>
#include <vector>

#include "editor/logic/TipSettings.h"

class C2DTable;
class CVariable;
class Matrix;

// The chart of the chart tip, as the tip texts draw into it.
class TipChartTarget {
 public:
  virtual ~TipChartTarget() = default;
  virtual void ShowScalars(const std::vector<CVariable*>& scalars) = 0;
  virtual void ShowVariables(const std::vector<CVariable*>& variables) = 0;
  virtual void ShowTable(const C2DTable& table) = 0;
  virtual void ShowMatrix(const Matrix& m, const std::string& title) = 0;
};

struct VariableTipRequest {
  // Aligned layout for the tip window; tabs become blanks.
  bool forTip = true;
  // Build the text whatever the tip modes say.
  bool force = false;
  // Draw chart-capable kinds into the chart (callers pass the graph mode).
  bool chart = false;
};

struct VariableTipResult {
  std::string text;
  // The matrix table has more pages (the tip's Prev and Next then work).
  bool morePages = false;
  // The row page the table showed (999 and past the end resolved).
  int page = 0;
  // The variable went into the chart.
  bool charted = false;
};

VariableTipResult GetVariableTipText(const CVariable* variable, const VariableTipRequest& request,
                                     const TipSettings& settings, TipChartTarget* chart);

// The one-line description of a variable.
std::string GetVariableSummary(const CVariable* variable, const TipSettings& settings);

// "变量名 : NAME. \n类型: KIND \n值: NULL(没有)" of a declared variable
// without a value; empty without a variable.
std::string FormatEmptyVariableTip(const CVariable* variable);
// The information text of a three- or four-dimensional table, else empty.
std::string GetTableInfoText(const CVariable* variable);
// The report texts of an estimated equation: full, or the summary line.
std::string GetRegressEquationText(const CVariable* variable, bool full);
// Kinds the chart tip can draw (scalars need no value).
bool IsTipChartKind(const CVariable* variable);

// The number as tips print it: significant digits, or a whole number.
std::string TipNumberText(double value, const TipSettings& settings);
// H lines of W blanks, each ended by "\r\n".
std::string ChartPlaceholderText(int width, int height);
