/*
 * Hands out the nodes of a parsed program from fixed-size blocks and keeps the records that tie
 * them together. Each new node is linked to the one made before it, so the nodes form a chain from
 * newest to oldest that can later be released from a given head. Creation also updates the shared
 * bookkeeping state: chain head, newest statement, defining assignment per variable and report
 * flag. Both ways of giving nodes back correct the parts of that state that could point at them,
 * while dropping everything resets it whole.
 */
#include "lang/ProgramNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// Clamps before narrowing, so 40000 is held as 32767 instead of wrapping to a negative number, and
// -1 is held as 0.
std::int16_t HeldCount(std::int32_t count) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(count, 0, INT16_MAX));
}

}  // namespace

void NodeSlot::RefuseHighAddress() {
  std::fputs("internal error: an address with its top byte set cannot be kept in a program node\n", stderr);
  std::abort();
}

bool IsDefiningAssignment(std::int32_t type, std::int32_t subtype) {
  if (type == ElementAssign_Type) return subtype == Scalar_Assign_Node;
  if (type == MatrixAssign_Type)
    return subtype == Matrix_Assign_Node || subtype == Matrix_Assign_With_Lag_Node ||
           subtype == Matrix_Assign_Scalar_Node;
  return false;
}

// Depth-first search through child1 and child2. The flag is passed by value, so a lag node affects
// its own subtree and not its siblings: in Lag(X) + Y, X counts as lagged and Y does not.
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
  // Must run before the node is filled and recorded, since the changed subtype is what gets
  // stored.
  if (type == MatrixAssign_Type && child2.node() && child2.node()->type == MatrixExpr_Type &&
      RefersUnderLag(child1.variable(), child2.node(), false))
    subtype = Matrix_Assign_With_Lag_Node;

  // An empty production has no start position: take the whole last location.
  const SourceLocation& from = first.startChar < 0 ? last : first;

  // Also true after FreeAll, when there is no block yet. Growing blocks_ moves only the owning
  // pointers, so nodes already handed out keep their addresses.
  if (usedInLast_ == kBlockNodes) {
    Block block;
    block.nodes = std::make_unique<ProgramNode[]>(kBlockNodes);
    block.live.assign(kBlockNodes, false);
    blockByAddress_[block.nodes.get()] = blocks_.size();
    blocks_.push_back(std::move(block));
    usedInLast_ = 0;
  }
  Block& block = blocks_.back();
  block.live[usedInLast_] = true;
  ProgramNode& n = block.nodes[usedInLast_++];
  ++count_;
  n.type = static_cast<std::int16_t>(type);
  n.subtype = static_cast<std::int16_t>(subtype);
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
  n.arTermCount = HeldCount(state_.arTermCount);
  n.maTermCount = HeldCount(state_.maTermCount);

  n.allocationLink = state_.chainHead;
  state_.chainHead = &n;

  // A later assignment to the same variable replaces the earlier entry.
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

bool NodeArena::Locate(const void* p, Block*& block, std::size_t& slot) const {
  if (!p || blockByAddress_.empty()) return false;
  const auto* node = static_cast<const ProgramNode*>(p);
  // Finds the first block starting after the address, then steps back to the one starting at or
  // before it. The offset test then refuses addresses past that block's end or inside a node.
  auto it = blockByAddress_.upper_bound(node);
  if (it == blockByAddress_.begin()) return false;
  --it;
  const auto offset = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(it->first);
  if (offset >= kBlockNodes * sizeof(ProgramNode) || offset % sizeof(ProgramNode) != 0) return false;
  block = const_cast<Block*>(&blocks_[it->second]);
  slot = offset / sizeof(ProgramNode);
  return block->live[slot];
}

bool NodeArena::Owns(const void* p) const {
  Block* block = nullptr;
  std::size_t slot = 0;
  return Locate(p, block, slot);
}

void NodeArena::FreeChain(ProgramNode* head) {
  // Nodes live in one block per arena, so a released chain's memory comes
  // back with FreeAll; here its nodes stop being live and lose what they
  // point at, and nothing that is kept points at them any more.
  ProgramNode* node = head;
  // Derived entries are dropped all together, not node by node.
  if (Owns(node)) derived_.clear();
  Block* block = nullptr;
  std::size_t slot = 0;
  while (node && Locate(node, block, slot)) {
    block->live[slot] = false;
    // Read before the node is cleared, or the rest of the chain would be lost. Freed slots are not
    // reused until FreeAll, and the walk ends at null or at a node that is no longer live.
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

// Undoes the latest NewNode so its slot is used again: with 5 slots used, only the node at index 4
// qualifies, and 4 remain used. Returns false and changes nothing for any other node, for the
// newest statement and for defining assignments, whose recording may have overwritten an earlier
// entry.
bool NodeArena::TakeBackNewest(ProgramNode* node) {
  if (!node || node != state_.chainHead || blocks_.empty() || usedInLast_ == 0) return false;
  Block& block = blocks_.back();
  if (node != &block.nodes[usedInLast_ - 1] || node == state_.newestStatement) return false;
  if (IsDefiningAssignment(node->type, node->subtype)) return false;
  if (derived_.count(node)) derived_.erase(node);
  state_.chainHead = node->allocationLink;
  block.live[usedInLast_ - 1] = false;
  *node = ProgramNode{};
  --usedInLast_;
  --count_;
  return true;
}

void NodeArena::FreeAll() {
  derived_.clear();
  blockByAddress_.clear();
  blocks_.clear();
  // Marks the last block as full, so the next NewNode makes a block instead of reaching into the
  // empty list.
  usedInLast_ = kBlockNodes;
  count_ = 0;
  state_ = NodeBookkeeping{};
}
