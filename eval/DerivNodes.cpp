// Building the engine's nodes: constants, spreads and the folds that keep
// derivative trees free of unit factors and foldable constant arithmetic.
#include <cmath>

#include "eval/Deriv.h"
#include "eval/OperationSubtypes.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"

namespace {

constexpr std::int32_t kScalar = ScalarExpr_Type;
constexpr std::int32_t kMatrix = MatrixExpr_Type;

// The subtype alone decides what counts here: the fixed constants such as One_Constant_Node carry
// no number cell for this test and are not matched, so the unit folds below do not see them.
// MakeConstant picks Integer_Node by the first decimal only, so the cell may hold a value such as
// 3.04.
bool IsIntegerConstant(const ProgramNode* n, double* value = nullptr) {
  if (!n || n->type != kScalar || n->subtype != Integer_Node) return false;
  const double* cell = n->child1.numberCell();
  if (!cell) return false;
  if (value) *value = *cell;
  return true;
}

bool IsUnit(const ProgramNode* n) {
  double value = 0.0;
  return IsIntegerConstant(n, &value) && value == 1.0;
}

// The operand must be present, because callers go on to return or splice in child1 without testing
// it again.
bool IsNegation(const ProgramNode* n) {
  return n && (n->subtype == Scalar_Negate_Node || n->subtype == Matrix_Negate_Node) && n->child1.node();
}

bool IsPower(const ProgramNode* n) {
  return n && (n->subtype == Scalar_Power_Node || n->subtype == Matrix_Power_Node);
}

bool IsExpression(const ProgramNode* n) { return n && (n->type == kScalar || n->type == kMatrix); }

// Relies on the four subtypes plus to divide being consecutive numbers; Arithmetic sends whatever
// is not plus, minus or times to division.
bool IsScalarArithmetic(std::int32_t subtype) { return subtype >= Scalar_Plus_Node && subtype <= Scalar_Divide_Node; }

double Arithmetic(std::int32_t subtype, double a, double b) {
  switch (subtype) {
    case Scalar_Plus_Node: return a + b;
    case Scalar_Minus_Node: return a - b;
    case Scalar_Times_Node: return a * b;
    default: return a / b;
  }
}

}  // namespace

// For 3.04 the product 30.4 truncates to 30, and the remainder by 10 is 0, so it passes; 2.5 gives
// 25, remainder 5, and fails. Infinities and NaN fail, which keeps a quotient such as 1/0 from
// being folded into a constant.
bool FirstDecimalIsZero(double r) {
  if (!std::isfinite(r)) return false;
  return std::fmod(std::trunc(10.0 * r), 10.0) == 0.0;
}

// The output is written only on success, so a caller's variable keeps its old content when the
// node is no constant.
bool IsConstantNode(const ProgramNode* node, double* value) {
  if (!node || node->type != kScalar) return false;
  double v = 0.0;
  switch (node->subtype) {
    case Zero_Constant_Node: v = 0.0; break;
    case Half_Constant_Node: v = 0.5; break;
    case One_Constant_Node: v = 1.0; break;
    case Two_Constant_Node: v = 2.0; break;
    case Hundred_Constant_Node: v = 100.0; break;
    case Minus_Half_Constant_Node: v = -0.5; break;
    case Minus_One_Constant_Node: v = -1.0; break;
    case Minus_Two_Constant_Node: v = -2.0; break;
    case Integer_Node:
    case Double_Node: {
      const double* cell = node->child1.numberCell();
      if (!cell) return false;
      v = *cell;
      break;
    }
    default: return false;
  }
  if (value) *value = v;
  return true;
}

ProgramNode* CDeriv::NewOwnedNode(const ProgramNode* from) {
  // A deque does not move its elements when it grows at the end, so the pointers kept in m_Owned
  // and in parent nodes stay valid.
  ProgramNode& n = m_Nodes.emplace_back();
  m_Owned.insert(&n);
  if (from) {
    n.location = from->location;
    n.arTermCount = from->arTermCount;
    n.maTermCount = from->maTermCount;
  }
  // Set after the copy of the location, so the source position survives but the line and display
  // kind mark the node as generated.
  n.location.line = kGeneratedNodeLine;
  n.location.displayKind = kExpressionTextKind;
  return &n;
}

ProgramNode* CDeriv::MakeConstant(double value, const ProgramNode* from) {
  ProgramNode* n = NewOwnedNode(from);
  n->type = kScalar;
  // Tested before the two half constants, which it cannot swallow: 0.5 truncates to 5 tenths. The
  // half nodes return early because their subtype alone gives the value and they need no cell.
  if (FirstDecimalIsZero(value)) {
    n->subtype = Integer_Node;
  } else if (value == 0.5) {
    n->subtype = Half_Constant_Node;
    return n;
  } else if (value == -0.5) {
    n->subtype = Minus_Half_Constant_Node;
    return n;
  } else {
    n->subtype = Double_Node;
  }
  n->child1 = NodeSlot::NumberCell(m_pEnv->NewNumberCell(value));
  return n;
}

ProgramNode* CDeriv::MakeSpread(ProgramNode* scalar, ProgramNode* shape) {
  ProgramNode* n = NewOwnedNode(shape);
  n->type = kMatrix;
  n->subtype = Spread_Matrix_Node;
  n->child1 = NodeSlot(scalar);
  n->child2 = NodeSlot(shape);
  return n;
}

ProgramNode* CDeriv::BuildNode(const ProgramNode* from, std::int32_t type, std::int32_t subtype, NodeSlot value,
                               NodeSlot child1, NodeSlot child2, NodeSlot child3) {
  const int operationClass = GetOperationClassOfSubtype(subtype, 0);
  ProgramNode* c1 = child1.node();
  ProgramNode* c2 = child2.node();
  // A unit on the left vanishes only from a product, since 1/x is not x, while a unit on the right
  // vanishes from a quotient too. The result can be a node of the program's own trees, so callers
  // must not assume the engine owns it.
  if (IsUnit(c1) && operationClass == 2) return c2;
  if (IsUnit(c2) && (operationClass == 2 || operationClass == 3)) return c1;
  if ((subtype == Scalar_Negate_Node || subtype == Matrix_Negate_Node) && IsNegation(c1)) return c1->child1.node();
  double a = 0.0, b = 0.0;
  if (IsScalarArithmetic(subtype) && IsIntegerConstant(c1, &a) && IsIntegerConstant(c2, &b)) {
    const double r = Arithmetic(subtype, a, b);
    // 2*3 becomes the constant 6, but 1/4 = 0.25 has first decimal 2 and stays a division, which
    // prints as written instead of as a decimal.
    if (FirstDecimalIsZero(r)) return MakeConstant(r, from);
  }
  if ((subtype == Scalar_Power_Node || subtype == Matrix_Power_Node) && IsUnit(c2)) return c1;
  if (subtype == Scalar_Times_Matrix_Node && IsUnit(c1)) return c2;
  if ((subtype == Matrix_Times_Scalar_Node || subtype == Matrix_Divide_Scalar_Node) && IsUnit(c2)) return c1;

  ProgramNode* n = NewOwnedNode(from);
  n->type = type;
  n->subtype = subtype;
  n->value = value;
  n->child1 = child1;
  n->child2 = child2;
  n->child3 = child3;
  return n;
}

// The way from a node down to a negation through products and quotients:
// the child (1 or 2) taken at each step, left first.
bool CDeriv::FindNegationPath(const ProgramNode* n, std::vector<int>& path) {
  // Depth first, with the path undone on failure, so it comes back empty when nothing is found. An
  // empty path with a true result means the node itself is the negation; for (a * -b) / c the path
  // is 1, 2.
  if (!n) return false;
  if (IsNegation(n)) return true;
  const int operationClass = GetOperationClassOfSubtype(n->subtype, 0);
  if (operationClass != 2 && operationClass != 3) return false;
  for (int child : {1, 2}) {
    path.push_back(child);
    if (FindNegationPath(child == 1 ? n->child1.node() : n->child2.node(), path)) return true;
    path.pop_back();
  }
  return false;
}

// Replaces the negation at the end of the path by its operand. Subtrees are
// shared between the terms of a derivative, so every node on the way is
// copied first: only the copies lose the sign.
void CDeriv::DropNegation(NodeSlot& start, const std::vector<int>& path) {
  NodeSlot* slot = &start;
  for (int child : path) {
    ProgramNode* copy = NewOwnedNode(slot->node());
    // The whole-node assignment below would bring back the original's position, so the generated
    // one is kept aside and restored.
    const SourceLocation location = copy->location;
    *copy = *slot->node();
    copy->location = location;
    *slot = NodeSlot(copy);
    // The slot now lies inside the copy, so the next step hangs its own copy there and the shared
    // original is never written.
    slot = child == 1 ? &copy->child1 : &copy->child2;
  }
  *slot = slot->node()->child1;
}

void CDeriv::Simplify(ProgramNode* node) {
  // Only the engine's own nodes change: the program's trees are shared.
  if (!IsExpression(node) || !OwnsNode(node)) return;
  const int operationClass = GetOperationClassOfSubtype(node->subtype, 0);
  if (operationClass == 2 || operationClass == 3) {
    // Two negations in the factors cancel; the product keeps its value.
    std::vector<int> left, right;
    // Both sides must hold a negation, otherwise the sign of the product would change: (-a) * (b /
    // -c) becomes a * (b / c). Dropping the left one copies its path, so the right path stays
    // valid even when both factors are the same subtree.
    if (FindNegationPath(node->child1.node(), left) && FindNegationPath(node->child2.node(), right)) {
      DropNegation(node->child1, left);
      DropNegation(node->child2, right);
    }
  }
  // Signs are cancelled on the way down and folds happen on the way up, once a child's own
  // children are done. The node passed in is not folded itself; that is left to whoever holds the
  // slot pointing to it. A child the engine does not own is left as it is, but this slot may still
  // be pointed at its folded form.
  for (NodeSlot* slot : {&node->child1, &node->child2}) {
    ProgramNode* child = slot->node();
    if (!child) continue;
    Simplify(child);
    if (ProgramNode* folded = FoldNode(child)) *slot = NodeSlot(folded);
  }
}

// Returns the replacement for the caller to store, or null when the node stays in place, which
// includes the case where it was rewritten in place at the end.
ProgramNode* CDeriv::FoldNode(ProgramNode* node) {
  if (!node) return nullptr;
  if (IsNegation(node) && IsNegation(node->child1.node())) return node->child1.node()->child1.node();
  ProgramNode* c1 = node->child1.node();
  ProgramNode* c2 = node->child2.node();
  // The double negation is handled before this test because a negation needs only one operand; the
  // folds below read both children.
  if (!IsExpression(c1) || !IsExpression(c2)) return nullptr;
  if (IsPower(node) && IsUnit(c2)) return c1;
  if (node->subtype == Scalar_Times_Matrix_Node && IsUnit(c1)) return c2;
  if ((node->subtype == Matrix_Times_Scalar_Node || node->subtype == Matrix_Divide_Scalar_Node) && IsUnit(c2)) return c1;
  double a = 0.0, b = 0.0;
  if (IsScalarArithmetic(node->subtype) && IsIntegerConstant(c1, &a) && IsIntegerConstant(c2, &b)) {
    const double r = Arithmetic(node->subtype, a, b);
    if (FirstDecimalIsZero(r)) return MakeConstant(r, node);
  }
  if (node->subtype == Scalar_Times_Node && IsIntegerConstant(c1, &a)) {
    if (a == 1.0) return c2;
    double d = 0.0;
    // 2 * (3 * w) becomes 6 * w. Only the outer node is changed, hence the ownership test on it;
    // the inner product may be shared and keeps its value.
    if ((c2->subtype == Scalar_Times_Node || c2->subtype == Scalar_Times_Matrix_Node) &&
        IsIntegerConstant(c2->child1.node(), &d) && FirstDecimalIsZero(a * d) && OwnsNode(node)) {
      // c (d w) becomes (c d) w, in place.
      ProgramNode* w = c2->child2.node();
      node->child1 = NodeSlot(MakeConstant(a * d, node));
      node->child2 = NodeSlot(w);
      // When the inner product was scalar times matrix, the outer node now multiplies the matrix
      // directly, so its type and subtype must follow or it would be evaluated as a scalar
      // product.
      if (w && w->type == kMatrix) {
        node->type = kMatrix;
        node->subtype = Scalar_Times_Matrix_Node;
      }
    }
  }
  return nullptr;
}
