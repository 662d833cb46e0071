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

}  // namespace

void CompiledScalar::Compile(ProgramNode* root) {
  root_ = root;
  ops_.clear();
  readsNames_ = false;
  pure_ = root && CompileNode(root, 0) && StackNeeded() <= kStackSize;
  if (!pure_) ops_.clear();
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
      default: --height; break;
    }
    if (height > most) most = height;
  }
  return most;
}

// Appends the node's postfix program; false for a node that is not
// compiled.
bool CompiledScalar::CompileNode(const ProgramNode* node, int depth) {
  if (!node || node->type != ScalarExpr_Type || depth > kCompiledDepth) return false;
  auto push = [&](Code code, const void* operand) { ops_.push_back(Op{code, operand}); };
  auto binary = [&](Code code) {
    if (!CompileNode(node->child1.node(), depth + 1) || !CompileNode(node->child2.node(), depth + 1)) return false;
    ops_.push_back(Op{code, nullptr});
    return true;
  };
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
      ops_.push_back(Op{Code::Negate, nullptr});
      return true;
    case Scalar_Unary_Plus_Node:
    case Scalar_Paren_Node: return CompileNode(node->child1.node(), depth + 1);
    case Scalar_Not_Node:
      if (!CompileNode(node->child1.node(), depth + 1)) return false;
      ops_.push_back(Op{Code::Not, nullptr});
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

bool CompiledScalar::TryEvaluate(CEnvironment& env, double& value) const {
  if (env.m_iRunMode == kSolvingPass || (readsNames_ && !ReadsPlainScalars(env))) return false;
  if (FindNodeRunner(RunnerId::ScalarExpress) != &RunScalarExpress) return false;
  double stack[kStackSize];
  int top = 0;
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Number: stack[top++] = *static_cast<const double*>(op.operand); continue;
      case Code::Name:
      case Code::Parameter: stack[top++] = static_cast<const CVariable*>(op.operand)->GetScalar(); continue;
      case Code::Negate: stack[top - 1] = -stack[top - 1]; continue;
      case Code::Not: stack[top - 1] = Truth(stack[top - 1] == 0.0); continue;
      default: break;
    }
    const double r = stack[--top];
    double& l = stack[top - 1];
    switch (op.code) {
      case Code::Plus: l = l + r; break;
      case Code::Minus: l = l - r; break;
      case Code::Times: l = l * r; break;
      case Code::Divide:
        if (r == 0.0) return false;
        l = l / r;
        break;
      case Code::Remainder: {
        // Operands in the int range with a divisor other than 0 and -1 have
        // a plain remainder; the node path handles the rest.
        const bool inRange = l > -2147483649.0 && l < 2147483648.0 && r > -2147483649.0 && r < 2147483648.0;
        const auto divisor = inRange ? static_cast<std::int32_t>(r) : 0;
        if (divisor == 0 || divisor == -1) return false;
        l = static_cast<double>(static_cast<std::int32_t>(l) % divisor);
        break;
      }
      case Code::Power:
        if (l == 0.0 && r < 0.0) return false;
        l = std::pow(l, r);
        break;
      case Code::Less: l = Truth(l < r); break;
      case Code::Greater: l = Truth(l > r); break;
      case Code::Equal: l = Truth(l == r); break;
      case Code::NotEqual: l = Truth(l != r); break;
      case Code::GreaterEqual: l = Truth(l >= r); break;
      case Code::LessEqual: l = Truth(l <= r); break;
      case Code::And: l = l == 0.0 ? 0.0 : Truth(r != 0.0); break;
      case Code::Or: l = l != 0.0 ? 1.0 : Truth(r != 0.0); break;
      default: return false;
    }
  }
  value = stack[0];
  return true;
}

double CompiledScalar::EvaluateThroughNodes(CEnvironment& env) const { return RunScalarNumber(env, root_); }
