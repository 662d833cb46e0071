/*
 * Builds variables for the tests in steps: a bare variable gets its name, kind and owner pointer,
 * the matrix and scalar makers add a value to it, and a last helper turns a list of owned
 * variables into the plain pointers that the list functions take.
 */
#pragma once
// Variables for the pane tests: matrices with column texts and dating,
// scalars, tables, each owned by the test (or by a house).
#include <memory>
#include <string>
#include <vector>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

inline std::unique_ptr<CVariable> MakeVariable(const std::string& name, int kind, CSymbolHouse* owner) {
  auto v = std::make_unique<CVariable>();
  v->m_strName = name;
  v->m_nKind = kind;
  v->m_pOwner = owner;
  return v;
}

inline std::unique_ptr<CVariable> MakeMatrix(const std::string& name, int rows, int cols, CSymbolHouse* owner,
                                             TimePeriod period = TimePeriod(), const std::string& note = "") {
  auto v = MakeVariable(name, tok::MATRIX_NAME, owner);
  auto* m = new Matrix(rows, cols);
  // Cells count up from 1 in storage order, so a 3 by 4 matrix holds 1 to 12.
  for (int i = 0; i < rows * cols; ++i) m->data()[i] = i + 1;
  m->labels()->m_TimePeriod = period;
  // Each column's text has the name on its first line and the note on its second.
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back(name + "\n" + note + "\n");
  v->StoreValue(VariableValue(m));
  return v;
}

inline std::unique_ptr<CVariable> MakeScalar(const std::string& name, double value, CSymbolHouse* owner) {
  auto v = MakeVariable(name, tok::SCALAR_NAME, owner);
  v->SetScalar(value);
  return v;
}

// The pointers keep the order of owned and are valid only while it holds the variables.
inline std::vector<CVariable*> Raw(const std::vector<std::unique_ptr<CVariable>>& owned) {
  std::vector<CVariable*> out;
  for (const auto& v : owned) out.push_back(v.get());
  return out;
}
