// AR terms of matrix assignments written out while the parser builds them:
// each AR(n) term adds its coefficient times the assignment's own residual
// lagged by n, so that the equation computes with autoregressive errors.
// MA terms cannot be written this way and are refused.
#include <vector>

#include "eval/OperationSubtypes.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ParseErrors.h"
#include "lang/ParseTimeEvaluation.h"
#include "lang/ProgramNode.h"

namespace {

struct CollectedTerm {
  ProgramNode* node;
  ProgramNode* parent;
  int side;  // 1 when the term is its parent's second child
};

// AR kinds fill a whole subtype range, but ExpandArMaTerms can write out only the first of them,
// AR_Term_Node.
bool IsArSubtype(const ProgramNode* n) { return n && n->subtype >= AR_Term_Node && n->subtype <= 153; }
bool IsMaSubtype(const ProgramNode* n) { return n && n->subtype >= MA_Term_Node && n->subtype <= 156; }

int OperationClass(const ProgramNode* n) { return n ? GetOperationClassOfSubtype(n->subtype, 0) : -1; }

// Follows sums and differences, recursing into the left operand and looping on the right one. A
// bare AR or MA node is recorded itself; under an operation of class 2 or 3 only the direct
// operands are tested, and the whole operation is recorded so that its other operand can serve as
// the coefficient. Deeper terms are not collected.
void CollectArMaTerms(ProgramNode* parent, int side, ProgramNode* node, std::vector<CollectedTerm>& ar,
                      std::vector<CollectedTerm>& ma) {
  while (node) {
    if (IsArSubtype(node)) {
      ar.push_back({node, parent, side});
      return;
    }
    if (IsMaSubtype(node)) {
      ma.push_back({node, parent, side});
      return;
    }
    const int operation = OperationClass(node);
    if (operation == 0 || operation == 1) {
      CollectArMaTerms(node, 0, node->child1.node(), ar, ma);
      parent = node;
      side = 1;
      node = node->child2.node();
      continue;
    }
    if (operation == 2 || operation == 3) {
      ProgramNode* a = node->child1.node();
      ProgramNode* b = node->child2.node();
      if (IsArSubtype(a) || IsArSubtype(b))
        ar.push_back({node, parent, side});
      else if (IsMaSubtype(a) || IsMaSubtype(b))
        ma.push_back({node, parent, side});
    }
    return;
  }
}

class GeneratedNodes {
 public:
  GeneratedNodes(CEnvironment& env, const ProgramNode* at) : env_(env), at_(at->location) {}
  ProgramNode* Make(std::int32_t type, std::int32_t subtype, NodeSlot child1, NodeSlot child2 = {}) {
    return env_.NewNode(at_, at_, type, subtype, {}, child1, child2);
  }

 private:
  CEnvironment& env_;
  SourceLocation at_;
};

// Builds rhs plus, for each AR term, its coefficient times the lagged residual. For y = x +
// 0.5*AR(1) the result is rhs + 0.5 * (y - rhs) lagged by 1. The right side itself is not
// rewritten; the new nodes wrap it.
ProgramNode* ExpandArMaTerms(CEnvironment& env, CVariable* function, CVariable* target, int op, ProgramNode* moved,
                             ProgramNode* rhs) {
  if (!rhs) return rhs;
  std::vector<CollectedTerm> ar, ma;
  CollectArMaTerms(nullptr, 0, rhs, ar, ma);
  GeneratedNodes make(env, rhs);

  // The left side as an expression: the target, with what stands beside it
  // and the function applied to it.
  ProgramNode* left = make.Make(MatrixExpr_Type, Matrix_Name_Node, target);
  if (moved) {
    if (op < 0 || op > 3) {
      yyerror("This operation not supported.");
    } else {
      const bool matrix = moved->type == MatrixExpr_Type;
      // Adding op to the plus subtype relies on the four operations having consecutive subtypes in
      // the order of op, 0 being plus.
      left = make.Make(MatrixExpr_Type, (matrix ? Matrix_Plus_Matrix_Node : Matrix_Plus_Scalar_Node) + op, left, moved);
    }
  }
  if (function) {
    ProgramNode* applied = make.Make(MatrixExpr_Type, Matrix_Function_Node, function, left);
    left = applied;
  }
  // This one node is shared by all lagged terms, and rhs sits both in it and in the result, so
  // changing either in place affects several branches.
  ProgramNode* residual = make.Make(MatrixExpr_Type, Matrix_Minus_Matrix_Node, left, rhs);

  ProgramNode* result = rhs;
  for (const CollectedTerm& term : ar) {
    // Taken off even for a term refused below, so that it is not reported a second time after the
    // loop; a count still above zero there means a term was not collected.
    --env.ARTermCount();
    ProgramNode* arNode = term.node;
    ProgramNode* coefficient = nullptr;
    if (!IsArSubtype(term.node)) {
      ProgramNode* a = term.node->child1.node();
      ProgramNode* b = term.node->child2.node();
      arNode = IsArSubtype(a) ? a : b;
      coefficient = IsArSubtype(a) ? b : a;
    }
    // Only the right operand of a difference is subtracted: x - AR(1) gives minus, AR(1) - x gives
    // plus.
    const bool minus = term.side == 1 && OperationClass(term.parent) == 1;
    if (arNode->subtype != AR_Term_Node) {
      yyerror("Please manually expand Ar1To( ) or SAR() to AR(1), AR(2)...");
      continue;
    }
    // The lag is negated as a node, not a number, since the argument may be an expression; AR(2)
    // reads the residual at offset -2.
    ProgramNode* negation = make.Make(ScalarExpr_Type, Scalar_Negate_Node, arNode->child1.node());
    ProgramNode* lagged = make.Make(MatrixExpr_Type, Matrix_Lag_Node, residual, negation);
    if (coefficient) {
      const bool scalar = coefficient->type != MatrixExpr_Type;
      lagged = make.Make(MatrixExpr_Type, scalar ? Scalar_Times_Matrix_Node : Matrix_Times_Matrix_Node, coefficient,
                         lagged);
    }
    result = make.Make(MatrixExpr_Type, minus ? Matrix_Minus_Matrix_Node : Matrix_Plus_Matrix_Node, result, lagged);
  }
  if (env.ARTermCount() >= 1)
    yyerror("Failed to expand all AR( ) terms. Don't let it be between parentheses or inside several consecutive "
            "multiplication items");
  if (env.MATermCount() >= 1)
    yyerror("Failed to expand all MA( ) terms. Don't let it be between parentheses or inside several consecutive "
            "multiplication items");
  // Cleared even after an error, so leftover terms are not charged to the next assignment.
  env.ARTermCount() = 0;
  env.MATermCount() = 0;
  return result;
}

const bool kInstalled = [] {
  // Set during static initialization; the function has internal linkage and is reached through
  // this hook.
  ParseTimeServicesHooks().expandArMaTerms = &ExpandArMaTerms;
  return true;
}();

}  // namespace
