/*
 * Picks variables out of list rows for the list commands and turns picks into statement text. The
 * three collectors share one pattern: they empty the picks, walk the rows in order, and return
 * whether anything was taken; a null row they reach clears the picks again and ends the walk. They
 * keep pointers only, so the variables must outlive the picks.
 */
#include "panes/logic/ListCollect.h"

#include <unordered_set>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/logic/VariableListTexts.h"

namespace {

const MatrixLabels* LabelsOf(const CVariable* v) {
  return v->HasValue() && v->GetMatrix() ? v->GetMatrix()->labels() : nullptr;
}

// A wanted 2-D table kind widens to whatever IsTableKind accepts, so books and groups can come
// back too; other kinds must match exactly.
bool TakesKind(int wanted, int kind) {
  if (wanted == -1) return true;
  if (wanted == tok::C2DTABLE_NAME) return IsTableKind(kind);
  return wanted == kind;
}

}  // namespace

// The value is checked first because the parent pointer is read from the table itself.
CVariable* ParentTableVariable(const CVariable* v) {
  if (!v || !v->HasValue()) return nullptr;
  if (v->m_nKind == tok::C2DTABLE_NAME) return v->GetValueAs<C2DTable>()->m_pParentVariable;
  if (v->m_nKind == tok::C3DTABLE_NAME) return v->GetValueAs<C3DTable>()->m_pParentVariable;
  return nullptr;
}

// The first pick settles the kind: with scalars allowed, the rows scalar, matrix, scalar give the
// two scalars, while matrix, scalar give the matrix alone. An equation ends the walk, so rows
// after it, null ones included, are not looked at. Names and variables stay parallel.
bool CollectSelectedVariables(const std::vector<CVariable*>& selected, bool withScalars, bool withEquations,
                              ListPicks& picks) {
  picks = {};
  bool matrixPicked = false, scalarPicked = false;
  for (CVariable* v : selected) {
    if (!v) {
      picks = {};
      return false;
    }
    const int kind = v->m_nKind;
    if (IsMatrixKind(kind)) {
      if (scalarPicked) continue;
      picks.variables.push_back(v);
      picks.names.push_back(v->GetName());
      matrixPicked = true;
    } else if (kind == tok::SCALAR_NAME && withScalars) {
      if (matrixPicked) continue;
      picks.variables.push_back(v);
      picks.names.push_back(v->GetName());
      scalarPicked = true;
    } else if (kind == tok::REGRESS_EQ_NAME && withEquations && picks.variables.empty()) {
      picks.variables.push_back(v);
      picks.names.push_back(v->GetName());
      break;
    }
  }
  return picks.Any();
}

// A model restricts the picks only while all is false, and then a matrix without labels is left
// out. In the dated or undated choice, a matrix without labels or with a frequency below 1 counts
// as undated.
bool CollectMatrices(const std::vector<CVariable*>& rows, bool timeSeries, const ModelRecord* model, bool all,
                     ListPicks& picks) {
  picks = {};
  for (CVariable* v : rows) {
    if (!v) {
      picks = {};
      return false;
    }
    if (!IsMatrixKind(v->m_nKind)) continue;
    const MatrixLabels* labels = LabelsOf(v);
    bool take;
    if (model && !all)
      take = labels && labels->m_pModel == model;
    else if (all)
      take = true;
    else
      take = (labels && labels->m_TimePeriod.frequency >= 1) == timeSeries;
    if (take) picks.variables.push_back(v);
  }
  return picks.Any();
}

bool CollectOfKind(const std::vector<CVariable*>& rows, int kind, ChildTableRule rule, ListPicks& picks) {
  picks = {};
  std::vector<CVariable*> children;
  std::unordered_set<const CVariable*> listed;
  // The set holds the rows of every kind, so a parent counts as listed even when its own kind is
  // not wanted.
  if (rule == ChildTableRule::kSkipWhenParentListed) listed.insert(rows.begin(), rows.end());
  for (CVariable* v : rows) {
    if (!v) {
      picks = {};
      return false;
    }
    if (!TakesKind(kind, v->m_nKind)) continue;
    CVariable* parent = ParentTableVariable(v);
    if (parent && rule == ChildTableRule::kSkipAll) continue;
    if (parent && rule == ChildTableRule::kSkipWhenParentListed) {
      // Held back so that orphans follow the other picks: a sheet whose book is not listed, then a
      // plain table, come out as table, sheet.
      if (!listed.count(parent)) children.push_back(v);
      continue;
    }
    picks.variables.push_back(v);
  }
  picks.variables.insert(picks.variables.end(), children.begin(), children.end());
  return picks.Any();
}

std::string JoinedNames(const std::vector<CVariable*>& variables) {
  std::string text;
  for (const CVariable* v : variables) {
    if (!text.empty()) text += ", ";
    text += v->GetName();
  }
  return text;
}

// Null rows are skipped here instead of ending the walk. With no matrix selected the right side
// stays empty and the text ends in " = ;".
std::string RegressionStatementText(const std::string& period, const std::string& secondBox,
                                    const std::string& checkedName,
                                    const std::vector<CVariable*>& selectedRows) {
  std::vector<CVariable*> regressors;
  for (CVariable* v : selectedRows)
    if (v && IsMatrixKind(v->m_nKind)) regressors.push_back(v);
  return period + " " + secondBox + " " + checkedName + " = " + JoinedNames(regressors) + ";";
}
