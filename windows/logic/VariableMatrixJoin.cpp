#include "windows/logic/VariableMatrixJoin.h"

#include "eval/MatrixJoin.h"
#include "lang/RunValue.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

JoinedMatrix MakeMatrixFromVariables(const std::vector<CVariable*>& variables, bool byColumns) {
  JoinedMatrix out;
  std::vector<Matrix*> matrices;
  for (CVariable* v : variables) {
    if (!v || !v->HasValue()) continue;
    if (v->m_nKind != tok::MATRIX_NAME && v->m_nKind != tok::PARAM_MATRIX_NAME) continue;
    Matrix* m = v->GetMatrix();
    if (m && m->IsValid()) matrices.push_back(m);
  }
  if (matrices.empty()) return out;
  if (matrices.size() == 1) {
    out.matrix = matrices.front();
    return out;
  }
  try {
    RunValue joined = byColumns ? JoinMatricesByColumns(matrices) : JoinVariablesByColumns(matrices);
    if (!joined.GetMatrix()) return out;
    if (joined.IsNewMatrix()) {
      out.owned = joined.TakeMatrix();
      out.matrix = out.owned.get();
    } else {
      out.matrix = joined.GetMatrix();
    }
  } catch (const CalcError&) {
    // The core has told the user why the matrices do not join.
  }
  return out;
}
