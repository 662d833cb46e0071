#include "lang/ModelSeriesMarks.h"

#include <algorithm>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The required period starts at the series' data when unset and moves back
// to every earlier point read. (Filling it on the first read and moving it
// on the same read keeps the first lag read, which a fill alone would lose.)
void RequireFrom(CVariable& variable, const TimePeriod& point) {
  TimePeriod& required = variable.m_RequiredPeriod;
  if (required.startYear == -1) {
    const Matrix* series = variable.GetMatrix();
    if (series && series->labels() && series->labels()->m_TimePeriod.startYear != -1)
      required = series->labels()->m_TimePeriod;
    else
      required = point;
  }
  if (IsStartBefore(required, point)) {
    required.startYear = point.startYear;
    required.startSub = point.startSub;
  }
}

}  // namespace

int IsStartBefore(const TimePeriod& first, const TimePeriod& second) {
  if (second.startYear < first.startYear) return 1;
  return second.startYear == first.startYear && second.startSub < first.startSub ? 1 : 0;
}

void MarkModelSeries(CEnvironment& env, CVariable* variable, const TimePeriod& point, ProgramNode*) {
  ModelRecord* model = env.m_pCurrentModel;
  if (!model || !variable) return;
  CVariable* own = GetModelMatrix(env, model, variable->GetName());
  if (!own) return;
  Matrix* series = own->GetMatrix();
  MatrixLabels* labels = series ? series->labels() : nullptr;
  auto& used = model->m_aRightSeries;
  if (std::find(used.begin(), used.end(), own) == used.end()) {
    used.push_back(own);
    if (labels) labels->m_ModelPeriod = env.m_CurrentModelTimePoint;
    own->m_bAssigned = variable->m_bAssigned;
  }
  if (labels) labels->m_pModel = model;
  own->m_iModelRole = 1;
  RequireFrom(*own, point);
}

void MarkHouseSeries(CEnvironment& env, CVariable* variable, const TimePeriod& point) {
  ModelRecord* model = env.m_pCurrentModel;
  if (!model || !model->m_pHouse || !variable) return;
  CVariable* own = model->m_pHouse->GetVariable(variable->GetName());
  if (!own) own = FindSymbol(env, variable->GetName());
  if (own) RequireFrom(*own, point);
}
