#include "lang/CompiledScalar.h"

#include <cmath>

#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "lang/ScalarExpressions.h"
#include "matrix/Variable.h"

namespace {

constexpr int kSolvingPass = 3;
// Below the depth at which RunScalarNumber's direct path hands nodes to
// RunNode, so compiled and node evaluation take the same operations.
constexpr int kCompiledDepth = 40;
constexpr int kStackSize = kCompiledDepth + 2;

const double kZero = 0.0;

double Truth(bool condition) { return condition ? 1.0 : 0.0; }

// A model pass keeps bookkeeping on every scalar name it reads.
bool ReadsPlainScalars(const CEnvironment& env) {
  return !(env.m_iRunMode >= 0 && env.m_iRunMode <= 3) || !env.m_pCurrentModel ||
         !env.m_pCurrentModel->m_pHouse;
}

// One operator on two numbers; false when the node path must take over.
inline bool Apply(CompiledScalar::Code code, double& l, double r) {
  using Code = CompiledScalar::Code;
  switch (code) {
    case Code::Plus: l = l + r; return true;
    case Code::Minus: l = l - r; return true;
    case Code::Times: l = l * r; return true;
    case Code::Divide:
      if (r == 0.0) return false;
      l = l / r;
      return true;
    case Code::Remainder: {
      // Operands in the int range with a divisor other than 0 and -1 have
      // a plain remainder; the node path handles the rest.
      const bool inRange = l > -2147483649.0 && l < 2147483648.0 && r > -2147483649.0 && r < 2147483648.0;
      const auto divisor = inRange ? static_cast<std::int32_t>(r) : 0;
      if (divisor == 0 || divisor == -1) return false;
      const auto dividend = static_cast<std::int32_t>(l);
      if (divisor > 0 && (divisor & (divisor - 1)) == 0) {
        // A power of two: the remainder by masking, with the dividend's sign.
        std::int32_t rest = dividend & (divisor - 1);
        if (dividend < 0 && rest != 0) rest -= divisor;
        l = static_cast<double>(rest);
      } else {
        l = static_cast<double>(dividend % divisor);
      }
      return true;
    }
    case Code::Power:
      if (l == 0.0 && r < 0.0) return false;
      l = std::pow(l, r);
      return true;
    case Code::Less: l = Truth(l < r); return true;
    case Code::Greater: l = Truth(l > r); return true;
    case Code::Equal: l = Truth(l == r); return true;
    case Code::NotEqual: l = Truth(l != r); return true;
    case Code::GreaterEqual: l = Truth(l >= r); return true;
    case Code::LessEqual: l = Truth(l <= r); return true;
    case Code::And: l = l == 0.0 ? 0.0 : Truth(r != 0.0); return true;
    case Code::Or: l = l != 0.0 ? 1.0 : Truth(r != 0.0); return true;
    default: return false;
  }
}

inline double Leaf(CompiledScalar::Code code, const void* operand) {
  return code == CompiledScalar::Code::Number ? *static_cast<const double*>(operand)
                                              : static_cast<const CVariable*>(operand)->GetScalar();
}

inline bool IsLeaf(CompiledScalar::Code code) {
  using Code = CompiledScalar::Code;
  return code == Code::Number || code == Code::Name || code == Code::Parameter;
}

}  // namespace

void CompiledScalar::Compile(ProgramNode* root) {
  root_ = root;
  ops_.clear();
  readsNames_ = false;
  // The direct path is taken only while the scalar runner is this
  // library's own; a list compiled under other registrations is not run.
  pure_ = root && FindNodeRunner(RunnerId::ScalarExpress) == &RunScalarExpress && CompileNode(root, 0) &&
          StackNeeded() <= kStackSize;
  if (!pure_) ops_.clear();
  // A leaf followed only by operators whose right operand is a leaf needs
  // no stack.
  chain_ = pure_ && !ops_.empty() && IsLeaf(ops_.front().code);
  for (std::size_t k = 1; chain_ && k < ops_.size(); ++k)
    chain_ = !IsLeaf(ops_[k].code) && (ops_[k].right != Right::Stack || ops_[k].code == Code::Negate ||
                                       ops_[k].code == Code::Not);
  ops_.shrink_to_fit();
}

// The most values the program holds on its stack at once.
int CompiledScalar::StackNeeded() const {
  int height = 0, most = 0;
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Number:
      case Code::Name:
      case Code::Parameter: ++height; break;
      case Code::Negate:
      case Code::Not: break;
      default:
        if (op.right == Right::Stack) --height;
        break;
    }
    if (height > most) most = height;
  }
  return most;
}

// Appends the node's postfix program; false for a node that is not
// compiled.
bool CompiledScalar::CompileNode(const ProgramNode* node, int depth) {
  if (!node || node->type != ScalarExpr_Type || depth > kCompiledDepth) return false;
  auto push = [&](Code code, const void* operand) { ops_.push_back(Op{code, Right::Stack, operand}); };
  auto binary = [&](Code code) { return CompileBinary(node, code, depth); };
  switch (node->subtype) {
    case Integer_Node:
    case Double_Node: {
      const double* cell = node->child1.numberCell();
      push(Code::Number, cell ? cell : &kZero);
      return true;
    }
    case Scalar_Name_Node:
    case Scalar_Derivative_Name_Node: {
      const CVariable* variable = node->child1.variable();
      readsNames_ = true;
      push(variable ? Code::Name : Code::Number, variable ? static_cast<const void*>(variable) : &kZero);
      return true;
    }
    case Param_Scalar_Name_Node: {
      const CVariable* parameter = node->child1.variable();
      push(parameter ? Code::Parameter : Code::Number, parameter ? static_cast<const void*>(parameter) : &kZero);
      return true;
    }
    case Scalar_Negate_Node:
      if (!CompileNode(node->child1.node(), depth + 1)) return false;
      ops_.push_back(Op{Code::Negate});
      return true;
    case Scalar_Unary_Plus_Node:
    case Scalar_Paren_Node: return CompileNode(node->child1.node(), depth + 1);
    case Scalar_Not_Node:
      if (!CompileNode(node->child1.node(), depth + 1)) return false;
      ops_.push_back(Op{Code::Not});
      return true;
    case Scalar_Plus_Node: return binary(Code::Plus);
    case Scalar_Minus_Node: return binary(Code::Minus);
    case Scalar_Times_Node: return binary(Code::Times);
    case Scalar_Divide_Node: return binary(Code::Divide);
    case Scalar_Modulo_Node: return binary(Code::Remainder);
    case Scalar_Power_Node: return binary(Code::Power);
    case Scalar_Less_Node: return binary(Code::Less);
    case Scalar_Greater_Node: return binary(Code::Greater);
    case Scalar_Equal_Node: return binary(Code::Equal);
    case Scalar_Not_Equal_Node: return binary(Code::NotEqual);
    case Scalar_Greater_Equal_Node: return binary(Code::GreaterEqual);
    case Scalar_Less_Equal_Node: return binary(Code::LessEqual);
    // Both operands are evaluated: they have no side effects, and one that
    // fails sends the whole expression to the node path, which does not
    // run the operand it does not need.
    case Scalar_And_Node: return binary(Code::And);
    case Scalar_Or_Node: return binary(Code::Or);
    default: return false;
  }
}

// A right operand that is a number or a plain scalar name is read by the
// operator itself.
bool CompiledScalar::CompileBinary(const ProgramNode* node, Code code, int depth) {
  if (!CompileNode(node->child1.node(), depth + 1)) return false;
  const std::size_t before = ops_.size();
  if (!CompileNode(node->child2.node(), depth + 1)) return false;
  Op op{code};
  if (ops_.size() == before + 1 && ops_.back().code != Code::Negate && ops_.back().code != Code::Not) {
    const Op leaf = ops_.back();
    if (leaf.code == Code::Number || leaf.code == Code::Name || leaf.code == Code::Parameter) {
      ops_.pop_back();
      op.right = leaf.code == Code::Number ? Right::Number : Right::Name;
      op.operand = leaf.operand;
    }
  }
  ops_.push_back(op);
  return true;
}

bool CompiledScalar::TryEvaluate(CEnvironment& env, double& value) const {
  if (!pure_ || env.m_iRunMode == kSolvingPass || (readsNames_ && !ReadsPlainScalars(env))) return false;
  if (chain_) {
    // One value carried through the operators, no stack.
    double acc = Leaf(ops_.front().code, ops_.front().operand);
    for (std::size_t k = 1; k < ops_.size(); ++k) {
      const Op& op = ops_[k];
      if (op.code == Code::Negate) acc = -acc;
      else if (op.code == Code::Not) acc = Truth(acc == 0.0);
      else if (!Apply(op.code, acc, op.right == Right::Number ? *static_cast<const double*>(op.operand)
                                                             : static_cast<const CVariable*>(op.operand)->GetScalar()))
        return false;
    }
    value = acc;
    return true;
  }
  double stack[kStackSize];
  int top = 0;
  for (const Op& op : ops_) {
    if (IsLeaf(op.code)) {
      stack[top++] = Leaf(op.code, op.operand);
      continue;
    }
    if (op.code == Code::Negate) {
      stack[top - 1] = -stack[top - 1];
      continue;
    }
    if (op.code == Code::Not) {
      stack[top - 1] = Truth(stack[top - 1] == 0.0);
      continue;
    }
    double r;
    switch (op.right) {
      case Right::Stack: r = stack[--top]; break;
      case Right::Number: r = *static_cast<const double*>(op.operand); break;
      default: r = static_cast<const CVariable*>(op.operand)->GetScalar(); break;
    }
    if (!Apply(op.code, stack[top - 1], r)) return false;
  }
  value = stack[0];
  return true;
}

double CompiledScalar::EvaluateThroughNodes(CEnvironment& env) const { return RunScalarNumber(env, root_); }
