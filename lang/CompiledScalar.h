#pragma once
// A scalar expression compiled to a flat postfix program over doubles, for
// statements that run it again and again (loop bodies, conditions, Sub
// arguments).
//
// Only the nodes that RunScalarNumber evaluates straight to a double are
// compiled: numbers, scalar names and parameters, negation, arithmetic,
// comparisons, NOT, AND and OR. An expression with any other node, or one
// nested deeper than the direct path goes, is left to RunScalarNumber as a
// whole. Evaluation reads the same variables the nodes name; whenever an
// operation would fail or take a path of its own (a division or remainder
// by zero, a power of 0 to a negative exponent, a model pass with its
// bookkeeping of names, a solving pass), the whole expression is run again
// through RunScalarNumber, which gives today's value or raises today's
// error with its location. The compiled nodes have no side effects, so
// running the expression again is safe.
#include <cstdint>
#include <vector>

class CEnvironment;
class CVariable;
struct ProgramNode;

class CompiledScalar {
 public:
  CompiledScalar() = default;
  explicit CompiledScalar(ProgramNode* root) { Compile(root); }

  void Compile(ProgramNode* root);

  // Whether every node of the expression is compiled (so the expression
  // has no side effects and can be run again).
  bool IsPure() const { return pure_; }
  ProgramNode* root() const { return root_; }

  // The value RunScalarNumber(env, root) gives.
  double Evaluate(CEnvironment& env) const {
    double value;
    if (TryEvaluate(env, value)) return value;
    return EvaluateThroughNodes(env);
  }

  // The value when the compiled program gives it; false when the node path
  // must evaluate the expression (see Evaluate).
  bool TryEvaluate(CEnvironment& env, double& value) const;

 public:
  enum class Code : std::uint8_t {
    Number,     // the double of a number node's cell
    Name,       // a scalar name (read plainly outside model passes)
    Parameter,  // a parameter's scalar
    Negate,
    Plus,
    Minus,
    Times,
    Divide,
    Remainder,
    Power,
    Less,
    Greater,
    Equal,
    NotEqual,
    GreaterEqual,
    LessEqual,
    Not,
    And,
    Or,
  };
  // Where a binary operator finds its right operand: on the stack, or
  // straight in a number cell or a variable (one push fewer).
  enum class Right : std::uint8_t { Stack, Number, Name };
  struct Op {
    Code code;
    Right right = Right::Stack;
    const void* operand = nullptr;  // the number cell or the variable
  };

 private:

  bool CompileNode(const ProgramNode* node, int depth);
  bool CompileBinary(const ProgramNode* node, Code code, int depth);
  int StackNeeded() const;
  double EvaluateThroughNodes(CEnvironment& env) const;

  ProgramNode* root_ = nullptr;
  std::vector<Op> ops_;
  bool pure_ = false;
  bool readsNames_ = false;
  bool chain_ = false;
};
