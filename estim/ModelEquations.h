#pragma once
// The equations of a model while it runs. Each assignment of a model body
// defines one endogenous variable: in the register pass it enters the
// model, in the check pass its right side records the series it reads, and
// in the solve pass it computes its value at the current point into the
// model's own copy and tells the solver whether it has settled.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "eval/PointProgram.h"
#include "lang/RunValue.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// A matrix assignment (node type 60) as a model equation.
RunValue RunMatrixModelEquation(CEnvironment& env, ProgramNode* node);
// A scalar assignment (node type 42, subtype 44) as a model equation.
RunValue RunScalarModelEquation(CEnvironment& env, ProgramNode* node);

// (new - old) / old, (new - old) / new when old is 0, and 0 when both are
// equal.
double RelativeChange(double oldValue, double newValue);

// A one-column series over the period with its name as the first column
// text; "Rows and cols should be greater than 0, ..." for an empty period.
Matrix* GiveSeriesOverPeriod(CVariable* variable, const TimePeriod& period);
// The column of the current elapse for a series with elapse columns, else 0.
int ModelColumn(const CEnvironment& env, const CVariable* variable);

// The right sides of a model's matrix equations compiled once for the solve
// passes over the simulation period (an empty program where the one-point
// evaluator must do it), and the step of the point being solved.
struct CompiledModelEquations {
  // Where an equation writes: the model's copy of its left variable with
  // the series' elements and the row of the period's first point, so that
  // a pass reads the old value and writes the new one in place.
  struct Target {
    CVariable* own = nullptr;
    const Matrix* series = nullptr;
    double* data = nullptr;
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::int64_t firstRow = 0;
    // Copies of what only the statements of a case or a body other than
    // equations change (read when the list holds nothing else):
    TimePeriod fixed;                   // the series' fixed points
    double modelValue = 0.0;            // its constant adjustment
    const Matrix* addFactor = nullptr;  // its add-factor series
    bool definition = false;            // a Let equation
    bool elapseColumns = false;         // one column per elapse

    // Whether m is the series compiled, with the same elements and shape.
    bool Holds(const Matrix* m) const;
  };
  std::vector<PointProgram> programs;  // one per equation, in the order of the equation array
  std::vector<Target> targets;         // likewise; own is null where none was found
  TimePeriod period;
  std::int64_t step = 0;
  // Whether the list holds nothing but equations: then no statement of a
  // pass changes the fixed points or the constant adjustments, and the
  // targets keep copies of them.
  bool onlyEquations = false;
  // Raised whenever the one-point evaluator or another statement ran, since
  // that may have moved series; a program and its target are checked again
  // at their next use after a change (checked holds the generation they
  // were last checked in).
  std::uint64_t generation = 1;
  std::vector<std::uint64_t> checked;

  // Per endogenous series of the record (ModelRecord::m_aLeftSeries), the
  // index of the target that writes it, or npos.
  std::vector<std::size_t> leftTargets;

  // Compiles every matrix equation of the list; nothing when the
  // simulation period cannot be stepped through.
  void Compile(CEnvironment& env, const std::vector<ProgramNode*>& equations, const TimePeriod& simulationPeriod);
  // The compiled right side of the index-th equation, null when none.
  PointProgram* ProgramFor(std::size_t index);
  // A forecast's step to the next point for the left-th endogenous series:
  // its value at the previous point becomes its start at this one (a fixed
  // point keeps its own). False when the series is not where it was
  // compiled; the caller then does it the ordinary way.
  bool CarryForward(const CEnvironment& env, std::size_t left);

 private:
  std::vector<std::pair<const CVariable*, std::size_t>> byOwn_;  // targets by their series' variable
};

// The solve pass of a matrix model equation (as RunNode would run it) whose
// right side is compiled: the program gives the value where it can, the
// one-point evaluator at any other point. A program whose series moved is
// compiled again first.
RunValue SolveCompiledMatrixEquation(CEnvironment& env, ProgramNode* node, CompiledModelEquations& compiled,
                                     std::size_t index);
