#pragma once
// A one-point expression compiled once for a run over consecutive points,
// as a dated assignment steps through its period. The common expressions
// (series names, lags by a literal number, literal numbers and element-wise
// arithmetic) become a flat program whose series reads are resolved to
// element addresses, so a point costs a few array reads and no lookups.
//
// The program only ever yields what the one-point evaluator would: it is
// compiled only where the evaluator's choices (run mode, model, add factors,
// period arithmetic) are fixed for the whole run, and a point that would
// need anything special (a read outside a series, a zero divisor) is handed
// back, for the caller to evaluate the ordinary way.

#include <cstdint>
#include <vector>

#include "matrix/TimePeriod.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// The 0-based row of a series (indexed by seriesPeriod) at the first point
// of the period moved by shift sub-periods, when the rows follow the points
// one for one (the series counts in the period's sub-periods); false else.
bool RowAtFirstStep(const TimePeriod& seriesPeriod, const TimePeriod& period, std::int64_t shift,
                    std::int64_t& row);

class PointProgram {
 public:
  // Compiles the expression for the points stepping from the period's
  // start (one sub-period of the period's frequency each). False when some
  // node or the state of the environment calls for the general evaluator;
  // the program is then empty.
  bool Compile(CEnvironment& env, ProgramNode* expression, const TimePeriod& period);

  // The same for the right side of a model equation in the solve pass:
  // reads resolve to the series the one-point evaluator reads there (the
  // model's copies or the data, by simulation type). False outside a solve
  // pass, while constants are adjusted, and wherever Compile is false.
  bool CompileForModel(CEnvironment& env, ProgramNode* expression, const TimePeriod& period);

  bool IsCompiled() const { return !code_.empty(); }

  // Whether every series read still has the matrix, the elements and the
  // rows it was compiled for (a series widened or replaced since then has
  // moved its elements).
  bool ReadsAreCurrent() const;

  // The value at the step-th point from the start; not ok when that point
  // must go through the general evaluator.
  struct Result {
    double value;
    bool ok;
  };
  Result Evaluate(std::int64_t step) const;

  // Evaluates the steps from step up to end into column, the value of step
  // s going to column[row + s] (of rows elements); stops at the first step
  // that must go through the general evaluator or whose row lies outside,
  // and returns it (end when every step was done). Points are evaluated a
  // block at a time, one instruction over the whole block, unless some
  // read sees points of the column written earlier in the same block.
  std::int64_t RunInto(std::int64_t step, std::int64_t end, double* column, std::int64_t row,
                       std::int64_t rows);

 private:
  // An accumulator machine: each instruction leaves its result in the
  // accumulator; Push saves it for a binary operator whose right operand
  // comes next. A literal operand is folded into its operator's
  // instruction, so a typical term costs one instruction.
  enum class Op : std::uint8_t {
    Number, Read, Push, Negate,
    Add, Subtract, Multiply, Divide, Power,  // stack top op accumulator
    AddNumber, SubtractNumber, MultiplyNumber, DivideByNumber, PowerNumber,  // accumulator op number
    NumberMinus, NumberDividedBy, NumberPower,  // number op accumulator
  };
  struct Instruction {
    Op op;
    double number;         // the literal operand
    const double* column;  // Read: the series' column
    std::int64_t row;      // Read: the 0-based row at step 0
    std::int64_t rows;     // Read: rows of the series
    const CVariable* variable = nullptr;  // Read: the variable whose series it is
    const Matrix* matrix = nullptr;       // Read: that series
  };
  static constexpr int kMaxDepth = 32;
  static constexpr std::int64_t kBlock = 128;

  Result EvaluateAt(std::int64_t step) const;
  // Whether the points of a block may be evaluated together before any is
  // written into column from row on.
  bool BlocksAreSafe(const double* column, std::int64_t row) const;
  // The count (at most kBlock) values from step on into out; false, with
  // out untouched, when some point must be evaluated alone.
  bool EvaluateBlock(std::int64_t step, std::int64_t count, double* out);
  bool CompileNode(CEnvironment& env, ProgramNode* node, std::int64_t shift, int depth);
  bool CompileRead(CEnvironment& env, ProgramNode* node, std::int64_t shift);
  bool CompileExpression(CEnvironment& env, ProgramNode* expression, const TimePeriod& period, bool model);
  bool CompileBinary(CEnvironment& env, ProgramNode* node, std::int64_t shift, int depth);
  void Emit(Op op, double number = 0.0) { code_.push_back({op, number, nullptr, 0, 0}); }

  std::vector<Instruction> code_;
  TimePeriod period_;
  bool modelReads_ = false;  // reads resolve as in a model's solve pass
  int pushes_ = 0;  // saved values at this point of the compiled code
  int mostPushes_ = 0;
  std::vector<double> blockValues_;  // a block's values, kBlock per stack level
};
