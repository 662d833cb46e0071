/*
 * Solves a model point by point, repeating passes over the equation list until one leaves
 * m_bConverged at 1. SolveModel walks elapses and points, compiles the right sides once and calls
 * RunModelPass for each pass, which runs the equations one at a time and can extend a series that
 * ends too early before trying again. The environment carries the shared state:
 * m_EvaluationTimePoint must name the point before a pass starts, and compiled.step has to move
 * with it. When an equation throws CalcError, the pass reads m_szMessage to tell missing data from
 * other failures.
 */
#include "estim/ModelSolver.h"

#include <cmath>
#include <string>

#include "estim/ModelData.h"
#include "estim/ModelEquations.h"
#include "estim/ModelPoints.h"
#include "estim/ModelReports.h"
#include "eval/TimeAccess.h"
#include "host/Host.h"
#include "host/StringTable.h"
#include "host/ProcessState.h"
#include "lang/ControlFlow.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kSolvePass = 3;
constexpr int kForecast = 3;
// The two LackOfDataAction values under which a short series is extended and its equation retried;
// with other values the lack is an error.
constexpr int kUseZero = 1;
constexpr int kUseLast = 2;
// A series extended once cannot be read past again at the same place; an
// equation that still fails after this many extensions reports its lack.
constexpr int kMaxExtensionsPerEquation = 8;

bool IsFast() { return Process().options.fastCalculation != 0; }

// While constants are adjusted, only behavioural equations with actual data run.
bool AdjustsConstantOf(CEnvironment& env, ModelRecord& model, ProgramNode* equation) {
  // The tests run from exclusion to proof: no left variable, a definition in the model's own
  // house, or a name the environment cannot find all mean no adjustment. A found variable other
  // than the equation's own left one counts as actual data at once.
  CVariable* left = equation->child1.variable();
  if (!left) return false;
  const std::string& name = left->GetName();
  CVariable* own = model.m_pHouse->GetVariable(name);
  if (own && own->m_bDefinition) return false;
  CVariable* found = env.m_pHouse ? env.m_pHouse->FindVariable(name) : nullptr;
  if (!found) return false;
  if (found != left) return true;
  // The equation's own left variable holds actual data when the program
  // gave it a series (a model run never does: its values live in the
  // model's copy).
  if ((left->m_nKind == tok::MATRIX_NAME || left->m_nKind == tok::PARAM_MATRIX_NAME) && left->GetMatrix())
    return true;
  // m_pHouse cannot be null here, because found came from it. The last chance is a variable of the
  // same name in the parent house.
  CSymbolHouse* project = env.m_pHouse->m_pParent;
  return project && project->GetVariable(name);
}

// The forecast assignments share the node type and differ only in subtype. Nodes that fail this
// test are not filtered by AdjustsConstantOf, so they still run in a constant adjustment pass.
bool IsModelEquation(const ProgramNode* node) {
  return node->type == MatrixAssign_Type && node->subtype != Forecast_Assign_Node &&
         node->subtype != Constant_Forecast_Assign_Node;
}

// The pass's report of the series it extended.
class ExtensionNotices {
 public:
  ExtensionNotices(CEnvironment& env, ModelRecord& model) : env_(env), model_(model) {}
  void Write(const std::string& name, const TimePeriod& before) {
    if (!model_.m_SimulationSettings.ShowSummary) return;
    if (!headerWritten_) {
      const int what = model_.m_SimulationSettings.LackOfDataAction == kUseZero ? 11024 : 11025;
      ResourceLine(env_, "\n", 11023, " ");
      ResourceLine(env_, "", what, ".\n");
      OutputText(env_, "-------------------------------------------------------------\n");
      headerWritten_ = true;
    }
    // The literal below supplies its own opening bracket, so the one FormatEnd may bring is
    // removed.
    std::string end = before.FormatEnd();
    if (!end.empty() && end.front() == '[') end.erase(0, 1);
    OutputText(env_, "\t" + PaddedName(name, 20, 1) + "From [" + end + " to " +
                         env_.m_CurrentModelTimePoint.FormatEnd() + "\n");
  }

 private:
  CEnvironment& env_;
  ModelRecord& model_;
  // One notices object lives for one pass, so the header appears at most once a pass and only when
  // a series was really extended.
  bool headerWritten_ = false;
};

// The variable a lack-of-data message names (the text before its first comma).
CVariable* LackingVariable(CEnvironment& env, ModelRecord& model, const std::string& message) {
  // For example "GDP, Time index ..." gives "GDP". Without a comma, or with nothing before it,
  // there is no name to look up and the caller reports the lack instead of extending.
  const std::size_t comma = message.find(',');
  if (comma == std::string::npos || comma == 0) return nullptr;
  return FindSymbolForModel(env, &model, message.substr(0, comma));
}

void WriteIterationHeader(CEnvironment& env, const TimePeriod& point, int count) {
  ResourceLine(env, "\nTime= " + point.FormatStart() + ", \t", 63022,
                        " = " + std::to_string(count) + "\n-------------------------------------------------\n");
  ResourceLine(env, "", 63024, "\t------------------------------------------------------------------\n");
}

void WritePointErrorRates(CEnvironment& env, ModelRecord& model, const TimePeriod& point) {
  ResourceLine(env, "\t", 63021, ", \t" + point.FormatStart() + "\n\t---------------------------------------\n");
  for (CVariable* own : model.m_aLeftSeries) {
    // The rate stays 0 when either side has no matrix. Otherwise it is an absolute percentage:
    // solved 105 against actual 100 prints 5.0.
    double rate = 0.0;
    CVariable* actual = FindSymbol(env, own->GetName());
    if (actual && actual->GetMatrix() && own->GetMatrix()) {
      const double solved = GetMatrixValueAtTimeOrZero(env, own->GetMatrix(), point, 0, own->GetName());
      const double data = GetMatrixValueAtTimeOrZero(env, actual->GetMatrix(), point, 0, own->GetName());
      // A zero actual value leaves the rate undefined: it prints as 0.
      if (data != 0.0) rate = 100.0 * std::fabs((solved - data) / data);
    }
    // Names are padded to 12 characters with at least 2 spaces: a 5-letter name gets 7, an
    // 11-letter name gets 2.
    OutputTextF(env, "\t%s,%s\t%f\n", own->GetName().c_str(),
                std::string(static_cast<std::size_t>(std::max(12 - static_cast<int>(own->GetName().size()), 2)), ' ').c_str(),
                rate);
  }
  OutputText(env, "\n");
}

// Called once a point has settled. The list is cleared before each pass, so divisions that failed
// only in earlier passes are not reported.
void ReportArgumentErrors(CEnvironment& env, ModelRecord& model) {
  for (ProgramNode* node : model.m_aFailedDivisions) {
    if (node) env.m_CurrentLocation = node->location;
    const std::string text = env.GetNodeSourceText(node);
    ReportErrorF(env, "Negative Or Zero Division: %s: %s, ", text.c_str(), text.c_str());
    ++env.m_nRunErrors;
  }
  if (env.m_nRunErrors > 0) RaiseError("Value of function argument error ( Negative Or Zero)");
}

void ShowSolveStatus(CEnvironment& env, ModelRecord& model, const TimePeriod& point, int count, bool reversed,
                     int elapse) {
  // Written once per pass: the text is built in a kept buffer, so that
  // passes do not allocate.
  static std::string text;
  text.clear();
  text += "Calculating ... ";
  text += model.m_strModelName;
  text += "[Case=";
  text += model.m_strCaseName;
  text += "], ";
  if (model.m_bDerivativeModel && env.m_nElapseCount > 0) {
    text += "[Elapse=";
    text += std::to_string(elapse);
    text += "]";
  }
  text += point.FormatStart();
  text += "[";
  text += std::to_string(count);
  text += "]";
  if (reversed) text += " (Reversed Order)";
  Host().SetStatusText(text);
}

}  // namespace

// Recognition rests on the message text alone, and both fragments must be present. Rewording the
// evaluator's message would turn off the recovery in RunModelPass.
bool IsOutOfSeriesMessage(const CEnvironment& env) {
  const std::string message(env.m_szMessage.data());
  return message.find("Time index") != std::string::npos && message.find("out of") != std::string::npos;
}

void RunModelPass(CEnvironment& env, ModelRecord& model, const std::vector<ProgramNode*>& equations, bool reversed,
                  CompiledModelEquations* compiled) {
  ExtensionNotices notices(env, model);
  std::vector<std::string> lacking;
  const std::size_t count = equations.size();
  // Read once a pass: a stop point or a single step waits only without
  // fast calculation.
  const bool fast = IsFast();
  for (std::size_t k = 0; k < count; ++k) {
    // The index addresses both the equation and its compiled program, so a compiled set must have
    // been built from this same list in this same order. With 5 equations a reversed pass starts
    // at index 4.
    const std::size_t index = reversed ? count - 1 - k : k;
    ProgramNode* equation = equations[index];
    if (!equation) continue;
    if (!fast && (env.m_bStep || equation->stopPoint) && !WaitAtStopPoint(env, equation)) RaiseError("Exit");
    if (model.m_bConstantAdjustmentPass && IsModelEquation(equation) && !AdjustsConstantOf(env, model, equation))
      continue;
    for (int extensions = 0;; ++extensions) {
      try {
        // Constant adjustment passes go through RunNode even when a compiled program exists. The
        // generation moves on before each interpreted equation and after each failure.
        if (compiled && !model.m_bConstantAdjustmentPass && compiled->ProgramFor(index)) {
          SolveCompiledMatrixEquation(env, equation, *compiled, index);
        } else {
          if (compiled) ++compiled->generation;
          RunNode(env, equation);
        }
        break;
      } catch (const CalcError&) {
        if (compiled) ++compiled->generation;
        // Only a read outside a series is recovered from, and never in a forecast; everything else
        // goes on to the caller unchanged.
        if (!IsOutOfSeriesMessage(env) || model.m_SimulationSettings.SimulationType == kForecast) throw;
      }
      // The text is copied first because the next line empties the shared buffer. The retry and
      // the equations after it then start with no old message and no lag offset.
      const std::string message(env.m_szMessage.data());
      env.m_szMessage[0] = '\0';
      env.m_iLagOffset = 0;
      const int action = model.m_SimulationSettings.LackOfDataAction;
      if (action == kUseZero || action == kUseLast) {
        CVariable* variable = LackingVariable(env, model, message);
        // extensions counts from 0, so the equation is retried after up to 8 extensions and the
        // ninth failure is reported. The pass then continues with the next equation.
        if (variable && extensions < kMaxExtensionsPerEquation) {
          const Matrix* series = variable->GetMatrix();
          const TimePeriod before =
              series && series->labels() ? series->labels()->m_TimePeriod : TimePeriod();
          if (ExtendExogenousData(env, model, variable)) {
            notices.Write(variable->GetName(), before);
            continue;
          }
        }
        ReportErrorF(env, "Lack of Data: %s", message.c_str());
        break;
      }
      if (model.m_bConstantAdjustmentPass) {
        ReportErrorF(env, "Can not do Auto-Constant-Adjust because of lack of Data: %s", message.c_str());
        break;
      }
      // The lack is kept rather than raised here, so that the remaining equations still run and
      // one pass names all the equations that lack data.
      lacking.push_back(message);
      break;
    }
  }
  if (lacking.empty()) return;
  // Each lacking equation is a counted error; the last one ends the run.
  for (std::size_t i = 0; i + 1 < lacking.size(); ++i) {
    // With three lacking equations, two are reported and counted here and the third is raised
    // below.
    ReportErrorF(env, "Lack of Data: %s", lacking[i].c_str());
    ++env.m_nRunErrors;
  }
  RaiseError("Lack of Data: %s", lacking.back().c_str());
}

void CarryForwardStartValues(CEnvironment& env, ModelRecord& model, const TimePeriod& previous,
                             const TimePeriod& next, CompiledModelEquations* compiled) {
  for (std::size_t left = 0; left < model.m_aLeftSeries.size(); ++left) {
    // The compiled set may handle the series itself; only when it declines is the value copied
    // through the matrix below.
    if (compiled && compiled->CarryForward(env, left)) continue;
    CVariable* own = model.m_aLeftSeries[left];
    Matrix* series = own->GetMatrix();
    if (!series) {
      RaiseError("%s has not been initiallied. Simulation stopped at %s", own->GetName().c_str(),
                 next.FormatStart().c_str());
      return;
    }
    // A point inside the fixed period keeps the value it already has.
    if (series->labels() && IsPointInPeriod(series->labels()->m_FixedPeriod, next)) continue;
    const int column = ModelColumn(env, own);
    const double value = GetMatrixValueAtTime(env, series, previous, 0, own->GetName(), column);
    SetMatrixValueAtTime(env, series, next, value, column);
  }
}

void SolveModel(CEnvironment& env, ModelRecord* previousRun) {
  ModelRecord* current = env.m_pCurrentModel;
  if (!current) return;
  ModelRecord& model = *current;
  ModelSettings& settings = model.m_SimulationSettings;
  // Copied, because the loops below need the simulation period's bounds to stay the same
  // throughout.
  const TimePeriod period = env.m_CurrentModelTimePoint;
  // The right sides are compiled once for the whole solve; the passes then
  // evaluate them at the step of the point (kept by the solver, so that no
  // pass allocates).
  // A solve inside a solve (a recursive derivative in an equation) compiles
  // its own.
  static CompiledModelEquations kept;
  static bool keptInUse = false;
  CompiledModelEquations nested;
  const bool outermost = !keptInUse;
  CompiledModelEquations& compiled = outermost ? kept : nested;
  // The destructor also runs when an error is thrown out of the solve, so the kept set becomes
  // free again. A nested solve leaves the flag alone, since the outer one still uses the set.
  struct Release {
    bool outermost;
    ~Release() {
      if (outermost) keptInUse = false;
    }
  } release{outermost};
  keptInUse = true;
  compiled.Compile(env, env.m_aModelEquations, period);
  // The upper bound is included: an elapse count of 0 gives one solve of the period, a count of 2
  // gives three.
  for (int elapse = 0; elapse <= env.m_nElapseCount; ++elapse) {
    env.m_iCurrentElapse = elapse;
    TimePeriod point = FirstPointOf(period);
    compiled.step = 0;
    env.m_EvaluationTimePoint = point;
    if (settings.ShowSummary && env.m_nElapseCount >= 1) {
      if (elapse == 0)
        OutputText(env, "\r\nSimulating short term\n==========================================================\n");
      else
        OutputTextF(env, "\r\nSimulating time elapse = %d\n==========================================================\n",
                    elapse);
    }
    int iterations = 0;
    bool reversed = false;
    bool limitFailed = false;
    for (;;) {
      for (;;) {
        model.m_aFailedDivisions.clear();
        ++iterations;
        // With a limit of 100, passes 1 to 100 run forward. The next pass turns reversed and is
        // numbered 0, followed by reversed passes 1 to 100. Only then does one last pass run with
        // detail lines, also reversed.
        if (iterations > settings.IterationLimit) {
          if (!reversed) {
            model.m_aFailedDivisions.clear();
            reversed = true;
            iterations = 0;
          } else if (!limitFailed) {
            model.m_bConverged = 0;
            limitFailed = true;
            // settings refers to the record's own settings, so detail stays on in the record after
            // the failure.
            settings.ShowDetail = 1;
            ResourceLine(env, "\n\n\tTime = " + point.FormatStart() + ",\n\t", 63025, "\n");
          }
        }
        if (settings.ShowDetail) WriteIterationHeader(env, point, iterations);
        ShowSolveStatus(env, model, point, iterations, reversed, elapse);
        // Convergence is assumed before the pass and has to be withdrawn during it: the point
        // counts as settled only if the flag is still 1 afterwards.
        model.m_bConverged = 1;
        env.m_EvaluationTimePoint = point;
        RunModelPass(env, model, env.m_aModelEquations, reversed, &compiled);
        // Fast calculation skips the cancel check, so the user can stop a solve between passes
        // only without it.
        if (!IsFast() && Host().CheckCancel()) RaiseError("Calculation Cancelled...");
        // Tested before convergence: the detail pass ends the run even if it happens to settle.
        if (limitFailed) {
          if (settings.SimulationType != kForecast) {
            // The error rates cover the period only up to the failing point, because later points
            // have not been solved.
            TimePeriod upTo = period;
            upTo.endYear = point.startYear;
            upTo.endSub = point.startSub;
            ReportModelErrorRates(env, model, upTo);
          }
          RaiseError("Too many iterations: %d > %d %s. See error report please.", settings.IterationLimit + 1,
                     settings.IterationLimit, point.FormatStart().c_str());
          return;
        }
        if (model.m_bConverged == 1) break;
      }
      ReportArgumentErrors(env, model);
      const bool writesTestLines =
          settings.ShowDetail && settings.SimulationType != kForecast && !model.m_bConstantAdjustmentPass;
      if (writesTestLines) OutputText(env, "\n");
      if (settings.ShowSummary)
        ResourceLine(env, "\tTime = " + point.FormatStart() + ",\t", 63023,
                              " = " + std::to_string(iterations) + (reversed ? "\t(Solved in reversed order)" : "") +
                                  "\n");
      if (writesTestLines) WritePointErrorRates(env, model, point);
      // Kept before the step, as the source of the carried values. The counters are reset too, so
      // each point begins forward with the full limit.
      const TimePeriod previous = point;
      iterations = 0;
      reversed = false;
      if (IsLastPoint(period, point)) break;
      StepToNextPoint(point);
      // The step, the point and m_EvaluationTimePoint advance together; otherwise compiled and
      // interpreted equations would work at different points.
      ++compiled.step;
      env.m_EvaluationTimePoint = point;
      // Starting values are carried only in a plain forecast: not for a derivative model, nor when
      // a previous run was given.
      if (settings.SimulationType == kForecast && !model.m_bDerivativeModel && !previousRun)
        CarryForwardStartValues(env, model, previous, point, &compiled);
    }
  }
  env.m_iCurrentElapse = 0;
}
