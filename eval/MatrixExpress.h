#pragma once
// The matrix expression evaluator: the runner of every node of type 142.
//
// RunMatrixExpress switches on the node's subtype. Each subtype's function
// lives with the operations it computes and plugs in by registration from a
// static initialiser of its .cpp:
//
//   static const bool registered =
//       RegisterMatrixSubtype(kLagSubtype, &RunLagSubtype);
//
// A subtype without a function (and every subtype outside 143..343) raises
// "missing code for matrix node type %d". After the subtype's function the
// common exit raises "Matrix is not created." when the result has neither a
// matrix nor a variable, and sets the result's node to the evaluated node
// when the function left it null.
//
// Ownership of result matrices: a subtype never hands a matrix to its
// caller. A matrix made for a result is registered as a temporary of the
// environment (SetFreshResult) or owned by a variable; the new-matrix flag
// (RunValue::IsNewMatrix) is 1 only for a fresh temporary that nobody else
// refers to, which a consumer may then overwrite in place. With flag 0 a
// consumer copies before it changes anything.
#include <cstdint>
#include <memory>
#include <string_view>

#include "lang/RunValue.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

// The function of one subtype: evaluates the node (its children through
// RunNode) and returns the result; the frame applies the common exit.
using MatrixSubtypeRunner = RunValue (*)(CEnvironment& env, ProgramNode* node);

// First and last subtype of matrix expression nodes.
inline constexpr std::int32_t kFirstMatrixSubtype = 143;
inline constexpr std::int32_t kLastMatrixSubtype = 343;

// Registers (or replaces, or with null removes) the function of a subtype;
// returns true so that it can initialise a static. Subtypes outside
// 143..343 are refused (false).
bool RegisterMatrixSubtype(std::int32_t subtype, MatrixSubtypeRunner runner);
// The registered function, null when none.
MatrixSubtypeRunner FindMatrixSubtype(std::int32_t subtype);

// Evaluates a node of type 142 (or null: the empty result, no error).
// Registered with the dispatcher as RunnerId::MatrixExpress.
RunValue RunMatrixExpress(CEnvironment& env, ProgramNode* node);

// ---- helpers the subtype functions share ----

// Registers a matrix made for a result as a temporary of the environment and
// makes it the result's matrix with the new-matrix flag 1. Returns it.
Matrix* SetFreshResult(CEnvironment& env, RunValue& result, std::unique_ptr<Matrix> made);

// Adopts a whole value made by another operation: its matrix (registered as
// a temporary when the value owns it) and its new-matrix flag.
void AdoptResult(CEnvironment& env, RunValue& result, RunValue made);

// The matrix of a matrix-expression child, evaluated through RunNode. A child
// value that owns its matrix is turned into a temporary of the environment,
// so the pointer stays valid for the rest of the run; its flag is kept.
RunValue RunMatrixChild(CEnvironment& env, ProgramNode* child);

// Name resolution of a name built at run time: the models' results on
// demand (when a model list is non-empty), the environment's own house, the
// parent house; when no variable with a matrix is found, the placeholder
// column of the name (PlaceholderColumnForName). Null only after an error
// that returned.
Matrix* ResolveMatrixName(CEnvironment& env, std::string_view name);

// The placeholder of a name without a value: a one-column series over the
// current time period filled with the Option On Zero value and named after
// the variable (NewSeriesForName); a temporary of the environment. Null
// only after an error that returned.
Matrix* PlaceholderColumnForName(CEnvironment& env, std::string_view name);

// The matrix cut to the environment's current time period: the matrix
// itself when it is undated or has that period (isNew untouched), else a
// fresh temporary over the overlap with the column texts copied (isNew 1).
Matrix* CutToCurrentPeriod(CEnvironment& env, Matrix* matrix, int& isNew);

// The period a series stored over `stored` is read over when it is stored
// at another frequency than the current period's and names are cut (a
// time-checked program): the overlap at the current frequency, as
// CutToCurrentPeriod makes it. Otherwise `stored` itself, so that a series
// of the current frequency keeps its whole stored period.
TimePeriod PeriodReadAtCurrentFrequency(const CEnvironment& env, const TimePeriod& stored);

// State of the table-making expression being evaluated (read by `$`); the
// table-making subtype sets it for the evaluation of its matrix and
// restores it with the guard.
struct TableMakingState {
  Matrix* matrix = nullptr;  // null: no table making in progress
  std::int32_t column = 0;   // 1-based column being evaluated
};
TableMakingState& CurrentTableMaking();
class TableMakingGuard {
 public:
  TableMakingGuard(Matrix* matrix, std::int32_t column);
  ~TableMakingGuard();
  TableMakingGuard(const TableMakingGuard&) = delete;
  TableMakingGuard& operator=(const TableMakingGuard&) = delete;

 private:
  TableMakingState saved_;
};

// Set while a text data file is read back through the interpreter: names are
// then never cut to the current period.
bool& ReadingTextDataFile();
