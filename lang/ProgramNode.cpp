#include "lang/ProgramNode.h"

#include <iterator>

bool IsDefiningAssignment(std::int32_t type, std::int32_t subtype) {
  if (type == ElementAssign_Type) return subtype == Scalar_Assign_Node;
  if (type == MatrixAssign_Type)
    return subtype == Matrix_Assign_Node || subtype == Matrix_Assign_With_Lag_Node ||
           subtype == Matrix_Assign_Scalar_Node;
  return false;
}

bool RefersUnderLag(const CVariable* variable, const ProgramNode* node, bool insideLag) {
  // Only matrix-expression nodes are searched; typed slots make every child
  // that is not a node read as null, so foreign records are never followed.
  if (!node || node->type != MatrixExpr_Type) return false;
  if ((node->subtype == Matrix_Name_Node || node->subtype == Param_Matrix_Name_Node) &&
      node->child1.variable() == variable && insideLag)
    return true;
  if (!insideLag && node->subtype == Matrix_Lag_Node) insideLag = true;
  return RefersUnderLag(variable, node->child1.node(), insideLag) ||
         RefersUnderLag(variable, node->child2.node(), insideLag);
}

ProgramNode* NodeArena::NewNode(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                                std::int32_t subtype, NodeSlot value, NodeSlot child1, NodeSlot child2,
                                NodeSlot child3, NodeSlot child4) {
  if (type == MatrixAssign_Type && child2.node() && child2.node()->type == MatrixExpr_Type &&
      RefersUnderLag(child1.variable(), child2.node(), false))
    subtype = Matrix_Assign_With_Lag_Node;

  // An empty production has no start position: take the whole last location.
  const SourceLocation& from = first.startChar < 0 ? last : first;

  ProgramNode& n = nodes_.emplace_back();
  addresses_[&n] = true;
  n.type = type;
  n.subtype = subtype;
  n.value = value;
  n.child1 = child1;
  n.child2 = child2;
  n.child3 = child3;
  n.child4 = child4;
  n.location.startByte = from.startByte;
  n.location.startChar = from.startChar;
  n.location.line = from.line;
  n.location.endByte = last.endByte;
  n.location.endChar = last.endChar;
  n.location.fileIndex = state_.sourceFileIndex;
  n.location.displayKind = 0;
  n.arTermCount = state_.arTermCount;
  n.maTermCount = state_.maTermCount;

  n.allocationLink = state_.chainHead;
  state_.chainHead = &n;

  if (IsDefiningAssignment(type, subtype) && child1.variable()) state_.definingNodes[child1.variable()] = &n;

  switch (subtype) {
    case Report_Scalar_Node: case Reset_Report_Node: case Report_Matrix_Node:
    case Format_Report_Matrix_Node: case Report_String_Node: case Report_Set_Node:
    case Report_Save_Node:
      state_.reportFlag = 1;
      break;
    default:
      break;
  }
  if (type == Statement_Type && subtype != Load_Model_Return_Node) state_.newestStatement = &n;
  return &n;
}

bool NodeArena::Owns(const void* p) const { return addresses_.count(p) != 0; }

void NodeArena::FreeChain(ProgramNode* head) {
  // Nodes live in one block per arena, so a released chain's memory comes
  // back with FreeAll; here its nodes stop being live and lose what they
  // point at, and nothing that is kept points at them any more.
  ProgramNode* node = head;
  if (node && addresses_.count(node) != 0) derived_.clear();
  while (node && addresses_.erase(node) != 0) {
    ProgramNode* earlier = node->allocationLink;
    for (auto it = state_.definingNodes.begin(); it != state_.definingNodes.end();)
      it = it->second == node ? state_.definingNodes.erase(it) : std::next(it);
    if (state_.chainHead == node) state_.chainHead = earlier;
    if (state_.newestStatement == node) state_.newestStatement = nullptr;
    *node = ProgramNode{};
    node = earlier;
  }
}

void FreeNodeChain(NodeArena& arena, ProgramNode* head) { arena.FreeChain(head); }

void NodeArena::FreeAll() {
  derived_.clear();
  nodes_.clear();
  addresses_.clear();
  state_ = NodeBookkeeping{};
}
