/*
 * Tabulates a builtin function of up to three arguments over value ranges. The function's kind
 * gives its arity, and arity and range sizes decide which argument runs down the rows, which
 * across the columns and which is held at its minimum. The tabulation then calls the routine for
 * each cell and returns the bare values as well as a labelled table with the row argument in
 * front. The lookup offers only functions for which a routine is found.
 */
#include "windows/logic/data/FunctionPlot.h"

#include <cstdio>

#include "eval/BuiltinScalarFunctions.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/TokenCodes.h"
#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"

// k counts from 1, so k = 1 gives the minimum and k = count the maximum: 0 to 10 in 5 points gives
// 10 / 4 * 2 = 5 for k = 3. With fewer than two points the minimum stands alone, which also avoids
// dividing by zero.
double PlotRange::Value(unsigned k) const {
  if (count < 2) return minimum;
  return minimum + (maximum - minimum) / (count - 1) * (k - 1);
}

// The result 4 is no argument count but marks a kind outside those listed; PlotArity turns it into
// 3.
int EnabledPlotGroups(int kind) {
  switch (kind) {
    case tok::FUNCTION: return 1;
    case tok::FUNCTION2: return 2;
    case tok::FUNCTION3: return 3;
    case tok::FUNCTIONSTR:
    case tok::FUNCTION0:
    case tok::FUNCTION_INT: return 0;
    default: return 4;
  }
}

int PlotArity(int kind) {
  const int n = EnabledPlotGroups(kind);
  return n == 4 ? 3 : n;
}

// A table has two directions, so one of three arguments must be down to a single value.
bool PlotNeedsNarrowing(int kind, const PlotRanges& ranges) {
  return kind == tok::FUNCTION3 && ranges[0].count >= 2 && ranges[1].count >= 2 && ranges[2].count >= 2;
}

// Given "f(x,u,s)=..." it returns x, u and s. The list is never empty: without any text it holds
// one empty name, so callers test the name and not the size.
std::vector<std::string> PlotArgumentNames(const std::string& description) {
  std::string text = description;
  if (const std::size_t open = text.find('('); open != std::string::npos) text = text.substr(open + 1);
  // "x,u,s)=..." is cut before the ")" that precedes the "="; a list
  // without a formula ("(x)") ends at its ")".
  if (const std::size_t equals = text.find('='); equals != std::string::npos)
    text = text.substr(0, equals == 0 ? 0 : equals - 1);
  else if (const std::size_t close = text.find(')'); close != std::string::npos)
    text = text.substr(0, close);
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    names.push_back(TrimWhiteSpace(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

PlotLayout LayoutPlot(int arity, const PlotRanges& ranges) {
  PlotLayout layout;
  // Here the first argument is the fixed one, so the third takes the rows and the second the
  // columns.
  if (arity == 3 && ranges[0].count == 1 && ranges[1].count >= 2 && ranges[2].count >= 2) {
    layout.parameterMode = true;
    layout.rowGroup = 2;
    layout.columnGroup = 1;
  } else {
    layout.rowGroup = 0;
    if (arity == 3)
      layout.columnGroup = ranges[1].count >= 2 ? 1 : 2;
    else if (arity == 2)
      layout.columnGroup = 1;
    else
      layout.columnGroup = -1;
  }
  layout.rows = ranges[static_cast<std::size_t>(layout.rowGroup)].count;
  layout.cols = layout.columnGroup >= 0 ? ranges[static_cast<std::size_t>(layout.columnGroup)].count : 1;
  return layout;
}

namespace {

// A description that names fewer arguments than the function takes gives an empty name instead of
// reading past the end.
std::string Field(const std::vector<std::string>& names, std::size_t i) { return i < names.size() ? names[i] : std::string(); }

}  // namespace

BuiltinRoutine PlotRoutine(const BuiltinFunctionRow& row) {
  if (!std::holds_alternative<std::monostate>(row.function)) return row.function;
  // The routines the evaluators keep outside the table (the distributions).
  return BuiltinScalarRoutine(row.id);
}

PlotTable TabulateFunction(const BuiltinFunctionRow& row, const PlotRanges& ranges,
                           const std::function<bool()>& cancelled) {
  PlotTable out;
  const int arity = PlotArity(row.kind);
  const PlotLayout layout = LayoutPlot(arity, ranges);
  const PlotRange& rowRange = ranges[static_cast<std::size_t>(layout.rowGroup)];
  // Without a column argument the second range merely supplies one placeholder, so that the loop
  // below can index columnValues; the routine does not receive it.
  const PlotRange& columnRange = ranges[static_cast<std::size_t>(layout.columnGroup >= 0 ? layout.columnGroup : 1)];
  for (unsigned i = 1; i <= layout.rows; ++i) out.rowValues.push_back(rowRange.Value(i));
  for (unsigned j = 1; j <= layout.cols; ++j) out.columnValues.push_back(columnRange.Value(j));

  const auto R = static_cast<std::int32_t>(layout.rows);
  const auto C = static_cast<std::int32_t>(layout.cols);
  const BuiltinRoutine routine = PlotRoutine(row);
  auto z = std::make_unique<Matrix>(R, C);
  for (std::int32_t i = 0; i < R; ++i) {
    for (std::int32_t j = 0; j < C; ++j) {
      // Asked before each cell, so a cancel discards the values computed so far and returns an
      // empty table.
      if (cancelled && cancelled()) {
        RaiseError("Cancelled...");
        return {};
      }
      const double r = out.rowValues[static_cast<std::size_t>(i)];
      const double c = out.columnValues[static_cast<std::size_t>(j)];
      double value = 0.0;
      // The kind and the type of routine held must agree; a mismatch falls through to the error. A
      // function without arguments is called anew for each row.
      if (row.kind == tok::FUNCTION0 && std::holds_alternative<BuiltinNoArgRoutine>(routine)) {
        value = std::get<BuiltinNoArgRoutine>(routine)();
      } else if (row.kind == tok::FUNCTION && std::holds_alternative<BuiltinOneArgRoutine>(routine)) {
        value = std::get<BuiltinOneArgRoutine>(routine)(r);
      } else if (row.kind == tok::FUNCTION2 && std::holds_alternative<BuiltinTwoArgRoutine>(routine)) {
        value = std::get<BuiltinTwoArgRoutine>(routine)(r, c);
      } else if (row.kind == tok::FUNCTION3 && std::holds_alternative<BuiltinThreeArgRoutine>(routine)) {
        auto f = std::get<BuiltinThreeArgRoutine>(routine);
        // Arguments are passed in the function's own order, whatever their place in the table: in
        // parameter mode c is the second and r the third.
        if (layout.parameterMode)
          value = f(ranges[0].minimum, c, r);
        else if (layout.columnGroup == 1)
          value = f(r, c, ranges[2].minimum);
        else
          value = f(r, ranges[1].minimum, c);
      } else {
        RaiseError("%s is not applicable here", row.name ? row.name : "");
        return {};
      }
      // Values are stored column by column, R to a column.
      z->data()[j * R + i] = value;
    }
  }

  auto m = std::make_unique<Matrix>(R, C + 1);
  for (std::int32_t i = 0; i < R; ++i) m->data()[i] = out.rowValues[static_cast<std::size_t>(i)];
  // The shift by R makes room for the row argument in column 0: with R = 3, index 3 (second value
  // column, first row) moves to index 6.
  for (std::int32_t k = 0; k < R * C; ++k) m->data()[R + k] = z->data()[k];
  if (MatrixLabels* labels = m->labels()) {
    std::vector<std::string>& texts = labels->m_ColumnTexts;
    texts.resize(static_cast<std::size_t>(C + 1));
    const std::string description = row.description ? row.description : "";
    SetArrayField(texts, 0, 0, row.name ? row.name : "");
    SetArrayField(texts, 0, 1, description);
    const std::vector<std::string> names = PlotArgumentNames(description);
    const std::string rowName = Field(names, layout.parameterMode ? 2 : 0);
    std::string columnName;
    if (arity >= 2 && layout.columnGroup == 1) columnName = Field(names, 1);
    if (arity >= 2 && layout.columnGroup == 2) columnName = Field(names, 2);
    if (!columnName.empty()) {
      // Only the first value column carries the argument's name; the row argument's name goes to
      // field 2 of column 0, leaving the description in field 1.
      SetArrayField(texts, 1, 1, columnName);
      if (!rowName.empty()) SetArrayField(texts, 0, 2, rowName);
    } else if (!rowName.empty()) {
      // With no column argument named, the row argument's name replaces the description written to
      // field 1 above.
      SetArrayField(texts, 0, 1, rowName);
    }
    // The columns carry their argument's value; the one column of a
    // function with fewer than two arguments stands for no value.
    char number[64];
    for (std::int32_t j = 0; j < C && arity >= 2; ++j) {
      // The format gives six decimals, so 0.0000001 reads 0.000000; text beyond 63 characters is
      // cut.
      std::snprintf(number, sizeof number, "%f", out.columnValues[static_cast<std::size_t>(j)]);
      SetArrayField(texts, j + 1, 2, number);
    }
  }
  out.values = std::move(z);
  out.table = std::move(m);
  return out;
}

std::vector<const BuiltinFunctionRow*> PlottableFunctions() {
  std::vector<const BuiltinFunctionRow*> rows;
  const BuiltinFunctionRow* const* groups = BuiltinFunctionGroups();
  for (int g = 0; g < kBuiltinGroupCount; ++g) {
    // A group ends at the row with a null name, and a null group is skipped.
    for (const BuiltinFunctionRow* row = groups[g]; row && row->name; ++row) {
      const bool offered = row->kind == tok::FUNCTION || row->kind == tok::FUNCTION2 ||
                           row->kind == tok::FUNCTION3 || row->kind == tok::FUNCTION0;
      if (offered && !std::holds_alternative<std::monostate>(PlotRoutine(*row))) rows.push_back(row);
    }
  }
  return rows;
}

// The match is exact, including case, and the first row in group order wins. The list is rebuilt
// on each call, but the row returned belongs to the builtin table and outlives it.
const BuiltinFunctionRow* FindPlottableFunction(const std::string& name) {
  for (const BuiltinFunctionRow* row : PlottableFunctions())
    if (name == row->name) return row;
  return nullptr;
}
