// The derivative rules of the engine: one per operation class, the power
// rule and the rules of the built-in functions.
#include <cmath>

#include "eval/Deriv.h"
#include "eval/OperationSubtypes.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kScalar = ScalarExpr_Type;
constexpr std::int32_t kMatrix = MatrixExpr_Type;

// Zero is recognised by node form: the zero node, or an integer node whose constant value is 0.
// Other nodes give false even if they would evaluate to 0, and so does null, so callers test for a
// missing derivative separately.
bool IsZeroConstant(const ProgramNode* n) {
  double value = 1.0;
  return n && (n->subtype == Zero_Constant_Node || (n->subtype == Integer_Node && IsConstantNode(n, &value) && value == 0.0));
}

// Raises the error and returns null, so a rule can leave with one return statement. The code is
// shown in the message; "3-1", "3-2" and "3-3" are shared by several operation classes in
// ApplyRule.
ProgramNode* Undefined(const char* code) {
  RaiseError("derivative operation not defined yet %s", code);
  return nullptr;
}

// Function numbers of the rules.
enum FunctionId : std::int32_t {
  kSin = 1, kCos = 2, kTan = 3, kASin = 4, kACos = 5, kATan = 6, kLog = 7, kLog10 = 8,
  kExp = 9, kSqrt = 12, kAbs = 13, kDNormal = 21, kDLogOfNormal = 23, kPow = 35,
};

}  // namespace

// Operation uses the numbering of the classes in ApplyRule: 0 adds, 1 subtracts, 2 multiplies, 3
// divides. The operands keep their sides.
ProgramNode* CDeriv::Op(const ProgramNode* from, ProgramNode* a, ProgramNode* b, std::int32_t operation) {
  // Each operation takes the type of its own operands (a scalar times a
  // matrix is a matrix), so the subtype always fits its children.
  const std::int32_t type = CombineDerivNodeTypes(a, b);
  return BuildNode(from, type, GetOperationSubtype(type, a, b, operation), {}, a, b);
}

// Null passes through as null, so a rule may negate the result of another rule without testing it
// first.
ProgramNode* CDeriv::Negate(const ProgramNode* from, ProgramNode* a) {
  if (!a) return nullptr;
  return BuildNode(from, a->type, a->type == kMatrix ? Matrix_Negate_Node : Scalar_Negate_Node, {}, a, {});
}

// A matrix argument makes the call a matrix call; otherwise the call takes the type of from. The
// function variable goes into child 1 and the argument into child 2, the layout DeriveFunction
// reads, so a built call can itself be derived again.
ProgramNode* CDeriv::FunctionCall(const ProgramNode* from, const char* name, ProgramNode* argument) {
  CVariable* function = KeyWordHouse().FindVariable(name);
  const std::int32_t type = argument && argument->type == kMatrix ? kMatrix : from->type;
  return BuildNode(from, type, type == kMatrix ? Matrix_Function_Node : Function_Node, {}, function, argument);
}

// Combines dL and dR, the finished derivatives of the node's two operands, into the derivative of
// the node. Null stands for an operand that contributes no term, which is why most cases first
// sort out which sides are present. Parentheses are skipped first, so the class is that of the
// operation inside them.
ProgramNode* CDeriv::ApplyRule(ProgramNode* node, ProgramNode* dL, ProgramNode* dR) {
  while (node && (node->subtype == Matrix_Paren_Node || node->subtype == Scalar_Paren_Node))
    node = node->child1.node();
  if (!node) {
    RaiseError("node is null");
    return nullptr;
  }
  const int operationClass = GetOperationClassOfSubtype(node->subtype, 1);
  ProgramNode* u = node->child1.node();
  ProgramNode* v = node->child2.node();

  switch (operationClass) {
    case 0:  // addition
      if (!dL && !dR) return Undefined("1");
      if (!dL) return dR;
      if (!dR) return dL;
      // A zero term is dropped to keep the tree small. If both sides are zero constants, dR is
      // returned, so the sum still has a tree rather than null.
      if (IsZeroConstant(dL)) return dR;
      if (IsZeroConstant(dR)) return dL;
      return Op(node, dL, dR, 0);
    case 1:  // subtraction
      if (!dL && !dR) return Undefined("2");
      // 0 - dR is a negation; returning dR itself would lose the sign.
      if (!dL) return Negate(node, dR);
      if (!dR || IsZeroConstant(dR)) return dL;
      return Op(node, dL, dR, 1);
    case 2:  // multiplication: du v + u dv
      if (!dL && !dR) return Undefined("3");
      // With x * x and both derivatives 1, this builds 1 * x + x * 1. When one side is null, its
      // term is left out instead of being multiplied by zero.
      if (dL && dR) return Op(node, Op(node, dL, v, 2), Op(node, u, dR, 2), 0);
      if (dL) return Op(node, dL, v, 2);
      return Op(node, u, dR, 2);
    case 3: {  // division: du / v - u dv / v^2
      if (!dL && !dR) return Undefined("4");
      if (!dR) return Op(node, dL, v, 3);
      // The minus sign is placed on the square, so the second term can be added to du / v. With u
      // = 6, v = 2 and du = dv = 1, q is 6 / -4 = -1.5 and the sum is -1.5 + 0.5 = -1, equal to
      // (du v - u dv) / v^2.
      ProgramNode* square = BuildNode(node, v->type, v->type == kMatrix ? Matrix_Power_Node : Scalar_Power_Node, {}, v,
                                      MakeConstant(2.0, node));
      ProgramNode* q = Op(node, Op(node, u, dR, 2), Negate(node, square), 3);
      if (!dL) return q;
      return Op(node, q, Op(node, dL, v, 3), 0);
    }
    case 7: return DeriveFunction(node, dL, dR);
    case 8: return DerivePower(node, u, v, dL, dR);
    case 9: {  // lag
      // A derivative on the right would mean that the lag length itself depends on the parameter,
      // and there is no rule for that.
      if (dR) return Undefined(dL ? "3-1" : "3-2");
      if (!dL) return Undefined("3-3");
      // Outside a dynamic derivative, a lagged term gives null for a matrix parameter, without
      // raising an error; the sum and product rules then treat it as absent. Scalar names and
      // indexed parameters go on to the code below.
      if (m_pParam && m_pParam->type == kMatrix && m_pParam->subtype != Param_Scalar_Name_Node &&
          m_pParam->subtype != Param_Index_Node && !m_bDynamic)
        return nullptr;
      ProgramNode* lag = node->child2.node();
      if (dL->subtype == Matrix_Derivative_Name_Node)
        return BuildNode(node, dL->type, Lagged_Derivative_Node, {}, dL, lag);
      // The unit derivative is replaced rather than wrapped: the new node keeps just the lag, in
      // child 2, and its value is 1 or 0 depending on whether the lagged position has reached the
      // start.
      if (dL->subtype == Unit_Derivative_Node) return BuildNode(node, dL->type, Zero_If_Lag_Node, {}, {}, lag);
      if (dL->type == kMatrix) return BuildNode(node, kMatrix, Matrix_Lag_Node, {}, dL, lag);
      return dL;
    }
    case 10:
    case 11: {  // unary plus and minus
      if (dR) return Undefined(dL ? "3-1" : "3-2");
      if (!dL) return Undefined("3-3");
      const std::int32_t subtype = GetOperationSubtype(dL->type, node, dL, operationClass);
      return BuildNode(node, dL->type, subtype, {}, dL, {});
    }
    case 12:  // names and values
      if (dL && dR) return Undefined("3-1");
      if (!dL && !dR) return Undefined("3-3");
      return dL ? dL : dR;
    case 13:
    case 14: {  // joins: a missing side is 0, a scalar side spreads over its operand
      // The operands u and v supply the shapes for the spreads, so the joined derivative lines up
      // element by element with the joined value.
      ProgramNode* left = dL ? dL : MakeConstant(0.0, node);
      ProgramNode* right = dR ? dR : MakeConstant(0.0, node);
      if (left->type != kMatrix) left = MakeSpread(left, u);
      if (right->type != kMatrix) right = MakeSpread(right, v);
      return BuildNode(node, kMatrix, GetOperationSubtype(kMatrix, left, right, operationClass), {}, left, right);
    }
    case 15:
    case 16:
    case 17: {  // sums
      ProgramNode* inner = dL ? dL : MakeConstant(0.0, node);
      // The spread has to come before the sum. If the derivative is the scalar 2 and u has 5
      // elements, the sum must add 2 five times and give 10, not 2.
      if (inner->type != kMatrix) inner = MakeSpread(inner, u);
      return BuildNode(node, operationClass == 15 ? kScalar : kMatrix, node->subtype, {}, inner, {});
    }
    default: return Undefined("9");
  }
}

// A null du or dv selects the part of the rule to build. For x^3 at x = 2 the base rule gives 3 *
// 2^(3-1) * 1 = 12. For x^x at x = 2 both parts apply: 2^2 * Log(2) + 2 * 2^1, about 6.77.
ProgramNode* CDeriv::DerivePower(ProgramNode* node, ProgramNode* u, ProgramNode* v, ProgramNode* du,
                                 ProgramNode* dv) {
  // v u^(v-1) du
  auto baseRule = [&] {
    ProgramNode* exponent = BuildNode(node, kScalar, Scalar_Minus_Node, {}, v, MakeConstant(1.0, node));
    ProgramNode* power = BuildNode(node, node->type, GetOperationSubtype(node->type, u, exponent, 8), {}, u, exponent);
    return Op(node, Op(node, v, power, 2), du, 2);
  };
  // dv Log(u) u^v
  auto exponentRule = [&] { return Op(node, Op(node, dv, FunctionCall(node, "LOG", u), 2), node, 2); };

  if (du && !dv) return baseRule();
  if (dv && !du) return exponentRule();
  // Base and exponent both vary (x^x, and x^(x-1) in its second
  // derivative): both parts of the rule.
  if (du && dv) return Op(node, exponentRule(), baseRule(), 0);
  return Undefined("8");
}

// Child 1 names the function and child 2 is its argument, so du normally arrives as dR. For kPow
// the arguments are in child 2 and the value slot, and dL and dR must be the derivatives of base
// and exponent, in that order.
ProgramNode* CDeriv::DeriveFunction(ProgramNode* node, ProgramNode* dL, ProgramNode* dR) {
  const CVariable* function = node->child1.variable();
  ProgramNode* a = node->child2.node();
  ProgramNode* du = dR;
  const std::int32_t id = function ? function->m_iFunctionId : 0;
  if (id == kPow) return DerivePower(node, node->child2.node(), node->value.node(), dL, dR);
  // Unlike in a sum or product, a missing derivative is an error here, not a zero term.
  if (!du) {
    RaiseError("Derivative of function %s( ) has not been defined yet", function ? function->GetName().c_str() : "?");
    return nullptr;
  }
  const std::int32_t divide = 3;
  // Builds 1 + a^2 when plus is true and 1 - a^2 otherwise, with the square written as a * a.
  auto oneMinusSquare = [&](bool plus) {
    return Op(node, MakeConstant(1.0, node), Op(node, a, a, 2), plus ? 0 : 1);
  };
  auto logRule = [&]() -> ProgramNode* {
    // d Log(w^c) = (c / w) dw, when du is the power rule's c (...) of that very exponent.
    if (a && (a->subtype == Scalar_Power_Node || a->subtype == Matrix_Power_Node) &&
        GetOperationClassOfSubtype(du->subtype, 0) == 2 && du->child1.node() == a->child2.node()) {
      ProgramNode* w = a->child1.node();
      ProgramNode* dw = DeriveNode(w, m_pParam);
      // A spread is reduced to its scalar here, because dividing by the matrix w already gives the
      // product its shape.
      if (dw && dw->subtype == Spread_Matrix_Node && w && w->type == kMatrix) dw = dw->child1.node();
      ProgramNode* ratio = BuildNode(node, node->type, node->type == kMatrix ? Scalar_Divide_Matrix_Node : Scalar_Divide_Node,
                                     {}, a->child2.node(), w);
      return Op(node, ratio, dw, 2);
    }
    // The general rule, du / a.
    return Op(node, du, a, divide);
  };

  switch (id) {
    case kSin: return Op(node, du, FunctionCall(node, "COS", a), 2);
    case kCos: return Negate(node, Op(node, du, FunctionCall(node, "SIN", a), 2));
    // The rule is du / Cos(a)^2, so at a = 0 the result is du.
    case kTan: {
      ProgramNode* cosine = FunctionCall(node, "COS", a);
      ProgramNode* square = BuildNode(node, cosine->type, GetOperationSubtype(cosine->type, cosine, cosine, 8), {}, cosine,
                                      MakeConstant(2.0, node));
      return Op(node, du, square, divide);
    }
    case kASin: return Op(node, du, FunctionCall(node, "SQRT", oneMinusSquare(false)), divide);
    case kACos: return Negate(node, Op(node, du, FunctionCall(node, "SQRT", oneMinusSquare(false)), divide));
    case kATan: return Op(node, du, oneMinusSquare(true), divide);
    case kLog: return logRule();
    // Log10(a) is Log(a) times 1 / Log(10), the constant used here, so the logarithm rule is
    // reused and scaled.
    case kLog10: return Op(node, MakeConstant(0.4342944819032518, node), logRule(), 2);
    case kExp: return Op(node, du, FunctionCall(node, "EXP", a), 2);
    // The node is Sqrt(a) itself, so du / (2 Sqrt(a)) becomes half * (du / node). For a = 9 and du
    // = 1 that is 0.5 * (1 / 3) = 1/6.
    case kSqrt: {
      ProgramNode* half = NewOwnedNode(node);
      half->type = kScalar;
      half->subtype = Half_Constant_Node;
      return Op(node, half, Op(node, du, node, divide), 2);
    }
    // The sign of the argument, written a / Abs(a), times du.
    case kAbs: return Op(node, du, Op(node, a, node, divide), 2);
    // The normal density f satisfies f'(a) = -a f(a), and the node already is f(a).
    case kDNormal: return Op(node, Op(node, du, node, 2), Negate(node, a), 2);
    // The logarithm of the normal density is a constant minus a^2 / 2, so its derivative is -a du;
    // at a = 2 with du = 1 it is -2.
    case kDLogOfNormal: return Op(node, Negate(node, a), du, 2);
    default:
      RaiseError("Derivative of function %s( ) has not been defined yet", function ? function->GetName().c_str() : "?");
      return nullptr;
  }
}
