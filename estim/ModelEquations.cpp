#include "estim/ModelEquations.h"

#include <cmath>
#include <memory>

#include "eval/TimeAccess.h"
#include "estim/ModelPoints.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kRegisterPass = 0;
constexpr int kCheckPass = 1;
constexpr int kSolvePass = 3;

void SetColumnName(MatrixLabels& labels, std::size_t column, const std::string& text) {
  if (labels.m_ColumnTexts.size() <= column) labels.m_ColumnTexts.resize(column + 1);
  std::string& texts = labels.m_ColumnTexts[column];
  const std::size_t end = texts.find('\n');
  texts = text + (end == std::string::npos ? std::string("\n") : texts.substr(end));
}

// One column per elapse of a derivative model: "Short Term", "1 Elapse", ...
void WidenToElapseColumns(CEnvironment& env, Matrix& series) {
  const int wanted = env.m_nElapseCount + 1;
  if (series.cols() >= wanted) return;
  series.resize(series.rows(), wanted);
  MatrixLabels& labels = *series.labels();
  SetColumnName(labels, 0, "Short Term");
  for (int i = 1; i < wanted; ++i) {
    const std::string text = std::to_string(i) + " Elapse";
    labels.m_ColumnTexts.resize(static_cast<std::size_t>(wanted));
    labels.m_ColumnTexts[static_cast<std::size_t>(i)] = text + "\n" + text + "\n" + text + "\n";
  }
}

// The simulation period reaches past the series' end: the series gets the
// missing rows (0) and its start stays.
void WidenEndToPeriod(Matrix& series, const TimePeriod& period) {
  TimePeriod& own = series.labels()->m_TimePeriod;
  if (PointOrder(period.endYear, period.endSub) <= PointOrder(own.endYear, own.endSub)) return;
  TimePeriod widened = own;
  widened.endYear = period.endYear;
  widened.endSub = period.endSub;
  const std::int32_t rows = widened.GetPointCount();
  if (!CheckMatrixSize(rows, series.cols())) return;
  series.resize(rows, series.cols());
  own = widened;
}

void ReportRepeatedEndogenous(CEnvironment& env, const std::string& name, ProgramNode* first, ProgramNode* again) {
  const SourceLocation here = env.m_CurrentLocation;
  if (first) env.m_CurrentLocation = first->location;
  ReportErrorF(env, "Repeated Endogenous %s: %s, ", name.c_str(), env.GetNodeSourceText(first).c_str());
  env.m_CurrentLocation = again ? again->location : here;
  ReportErrorF(env, "Repeated Endogenous %s: %s, ", name.c_str(), env.GetNodeSourceText(again).c_str());
  ++env.m_nRunErrors;
}

void RegisterMatrixEquation(CEnvironment& env, ModelRecord& model, ProgramNode* node, CVariable* left) {
  if (env.m_bParametersDeclared) env.m_Nodes.state().definingNodes[left] = node;
  CVariable* own = GetModelMatrix(env, &model, left->GetName());
  if (!own) return;
  Matrix* series = own->GetMatrix();
  if (!series) series = GiveSeriesOverPeriod(own, env.m_CurrentModelTimePoint);
  if (!series) return;
  if (!series->labels()) series->SetLabels(new MatrixLabels(), true);
  MatrixLabels& labels = *series->labels();
  own->m_bElapseColumns = left->m_bElapseColumns;
  if (own->m_bElapseColumns) WidenToElapseColumns(env, *series);
  if (labels.m_pModel == &model) {
    ReportRepeatedEndogenous(env, own->GetName(), labels.m_pDefiningNode, node);
    own->m_pModelEquation = node;
    return;
  }
  own->m_pModelEquation = node;
  WidenEndToPeriod(*series, env.m_CurrentModelTimePoint);
  own->m_iModelRole = 2;
  labels.m_pModel = &model;
  model.m_aLeftSeries.push_back(own);
  labels.m_ModelPeriod = env.m_CurrentModelTimePoint;
  labels.m_pDefiningNode = node;
  own->m_bDefinition = node->letFlag;
  own->m_Period = labels.m_TimePeriod;
}

void CheckMatrixEquation(CEnvironment& env, CVariable* left, ProgramNode* right) {
  env.m_EvaluationTimePoint = env.m_CurrentModelTimePoint;
  if (!right) return;
  const TimePeriod& period = env.m_CurrentModelTimePoint;
  right->evaluationPoint = {period.startYear, period.startSub, period.endYear, period.endSub, period.frequency};
  if (env.m_bTrackLocation && right->location.line != kGeneratedNodeLine) env.m_CurrentLocation = right->location;
  if (!left->GetMatrix()) GiveSeriesOverPeriod(left, period);
  RunNode(env, right);
}

void WriteDetailLine(CEnvironment& env, const std::string& name, double oldValue, double newValue, double change,
                     bool satisfied) {
  OutputTextF(env, "\t%s,%s  %#.8G,  %#.8G,  %#.8G%s\n", name.c_str(), PaddedName("", 12 - static_cast<int>(name.size()), 2).c_str(),
              oldValue, newValue, change * 100.0, satisfied ? "" : " (Not Satisfied)");
}

void Settle(CEnvironment& env, ModelRecord& model, const std::string& name, double oldValue, double newValue,
            bool writesDetail) {
  const double change = RelativeChange(oldValue, newValue);
  const bool satisfied = std::fabs(change) < model.m_SimulationSettings.Tolerance;
  if (!satisfied) model.m_bConverged = 0;
  if (writesDetail && model.m_SimulationSettings.ShowDetail)
    WriteDetailLine(env, name, oldValue, newValue, change, satisfied);
}

void SolveMatrixEquation(CEnvironment& env, ModelRecord& model, CVariable* left, ProgramNode* right) {
  CVariable* own = model.ModelCopyOf(left);
  if (!own) return;
  env.m_pCurrentLeftVariable = own;
  Matrix* series = own->GetMatrix();
  if (!series || !series->labels()) return;
  const TimePeriod point = OnlyThePoint(env.m_EvaluationTimePoint);
  if (IsPointInPeriod(series->labels()->m_FixedPeriod, point)) return;
  if (right) right->evaluationPoint = {point.startYear, point.startSub, point.endYear, point.endSub, point.frequency};
  double value = RunNode(env, right).value;
  const int column = ModelColumn(env, own);
  const double oldValue = GetMatrixValueAtTime(env, series, point, 0, own->GetName(), column);
  if (own->m_pSecondMatrix)
    value += GetMatrixValueAtTimeOrZero(env, own->m_pSecondMatrix.get(), point, 0, own->GetName());
  const ModelSettings& settings = model.m_SimulationSettings;
  if (settings.AutoConst && settings.SimulationType == 3 && !own->m_bDefinition)
    value += series->labels()->m_dModelValue;
  SetMatrixValueAtTime(env, series, point, value, column);
  Settle(env, model, own->GetName(), oldValue, value, !model.m_bConstantAdjustmentPass);
}

}  // namespace

double RelativeChange(double oldValue, double newValue) {
  if (newValue == oldValue) return 0.0;
  if (oldValue == 0.0) return (newValue - oldValue) / newValue;
  return (newValue - oldValue) / oldValue;
}

Matrix* GiveSeriesOverPeriod(CVariable* variable, const TimePeriod& period) {
  const std::int32_t rows = period.GetPointCount();
  if (rows < 1) {
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d", rows, 1);
    return nullptr;
  }
  auto series = std::make_unique<Matrix>(rows, 1);
  series->SetLabels(new MatrixLabels(), true);
  series->labels()->m_TimePeriod = period;
  SetColumnName(*series->labels(), 0, variable->GetName());
  series->set_name(variable->GetName());
  CSymbolHouse::KeepVariableMatrix(std::move(series), variable);
  if (variable->m_nKind != tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
  return variable->GetMatrix();
}

int ModelColumn(const CEnvironment& env, const CVariable* variable) {
  return variable && variable->m_bElapseColumns ? env.m_iCurrentElapse : 0;
}

RunValue RunMatrixModelEquation(CEnvironment& env, ProgramNode* node) {
  CVariable* left = node ? node->child1.variable() : nullptr;
  ModelRecord* model = env.m_pCurrentModel;
  env.m_pCurrentLeftVariable = left;
  if (!left || !model) return RunValue{};
  if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
  ProgramNode* right = node->child2.node();
  switch (env.m_iRunMode) {
    case kRegisterPass: RegisterMatrixEquation(env, *model, node, left); break;
    case kCheckPass: CheckMatrixEquation(env, left, right); break;
    case kSolvePass: SolveMatrixEquation(env, *model, left, right); break;
    default: break;  // a plain assignment of a case Sub changes nothing
  }
  return RunValue{};
}

RunValue RunScalarModelEquation(CEnvironment& env, ProgramNode* node) {
  CVariable* left = node ? node->child1.variable() : nullptr;
  ModelRecord* model = env.m_pCurrentModel;
  env.m_pCurrentLeftVariable = left;
  if (!left || !model || !model->m_pHouse) return RunValue{};
  if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
  ProgramNode* right = node->child2.node();
  switch (env.m_iRunMode) {
    case kRegisterPass: {
      CVariable* own = GetModelScalar(env, model, left->GetName());
      if (!own) break;
      if (own->m_pModelEquation) {
        RaiseError("%s comes to left side for the second time.", own->GetName().c_str());
        break;
      }
      own->m_iModelRole = 2;
      model->m_aLeftScalars.push_back(own);
      own->m_pRunTarget = model;
      own->m_pModelEquation = node;
      break;
    }
    case kCheckPass:
      if (right && env.m_bTrackLocation && right->location.line != kGeneratedNodeLine)
        env.m_CurrentLocation = right->location;
      RunNode(env, right);
      break;
    case kSolvePass: {
      CVariable* own = model->m_pHouse->GetVariable(left->GetName());
      if (!own) break;
      const double value = RunNode(env, right).value;
      const double oldValue = own->GetScalar();
      own->SetScalar(value);
      Settle(env, *model, own->GetName(), oldValue, value, true);
      break;
    }
    default: break;
  }
  return RunValue{};
}

namespace {
const bool registeredMatrix = RegisterNodeRunner(RunnerId::MatrixModelEquation, &RunMatrixModelEquation);
const bool registeredScalar = RegisterNodeRunner(RunnerId::ScalarModelEquation, &RunScalarModelEquation);
}  // namespace
