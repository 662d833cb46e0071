#pragma once
// The side record of a matrix: the dating of its rows, its column texts and
// row names, and the links that the model machinery keeps with a series.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "matrix/TimePeriod.h"

// Arrays of texts and of 16-bit codes as the core keeps them.
using CStringArray = std::vector<std::string>;
using CWordArray = std::vector<std::uint16_t>;

struct ProgramNode;
class ModelRecord;

struct MatrixLabels {
  // Dating of the rows; (-1, 1, -1, 1, 0) is undated.
  TimePeriod m_TimePeriod;
  // One text per column: newline-ended lines, line 0 the column's name (line 0
  // of column 0 is also the matrix's display name), then its attribute values.
  CStringArray m_ColumnTexts;
  // One text per row, for matrices whose rows are named rather than dated.
  CStringArray m_RowNames;
  // One code per column, set by the regression builders; one entry 2 at first.
  CWordArray m_ColumnCodes{2};
  // Kept and destroyed with the record; read by nothing in the kernel.
  std::list<void*> m_PointerList;
  // Model equation that computes this series (not owned).
  ProgramNode* m_pDefiningNode = nullptr;
  // 1 for matrices read from a workbook.
  std::int32_t m_bFromWorkbook = 0;
  // Two words kept as created (1 and 0).
  std::int32_t m_iReservedOne = 1;
  std::int32_t m_iReservedZero = 0;
  // 0 on the matrices that tables build.
  std::int32_t m_bTableFlag = 1;
  // Model whose symbol house declared the matrix (not owned).
  ModelRecord* m_pModel = nullptr;
  // Period over which model solving has used the series.
  TimePeriod m_ModelPeriod;
  // Period of the data most recently written into the series.
  TimePeriod m_LastWrittenPeriod;
  // A word kept as created (0).
  std::int32_t m_iReserved = 0;
  // Number kept with the series by model reporting.
  double m_dModelValue = 0.0;
  // Points of a model series whose values are given (actual data, a case's
  // period assignment): the solver keeps them. Not copied with the matrix.
  TimePeriod m_FixedPeriod;

  MatrixLabels() = default;

  // A record for a copied matrix: column texts, row names, time period,
  // last-written period and column codes of source; the rest as created.
  static MatrixLabels CopyForMatrix(const MatrixLabels& source);
};

// The value of a data-scope variable: a model and its sub (case) by name, or
// a scope by number: -1 the named model and sub, 0 project data, 1 result
// data, 2 all model data, n + 2 the n-th model.
struct DataScope {
  std::string m_ModelName;
  std::string m_SubName;
  std::int32_t m_iIndex = -1;
};
