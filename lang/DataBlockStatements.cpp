/*
 * Handles a statement list that ends in data blocks by walking it backwards: child2 holds a list
 * node's own statement and child1 leads to the earlier ones. What the walk returns goes back
 * through RunNode, and the gathered blocks go to FinishDataBlock.
 */
#include "lang/DataBlockStatements.h"

#include "lang/Dispatcher.h"
#include "lang/GeneralNodes.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "lang/StatementRunner.h"

namespace {

bool IsDataBlock(const ProgramNode* node) { return node && node->Is(General_Type, Load_Data_Block_Node); }

// The statement runner hands over a list whose statement is a data block.
RunValue RunDataBlockList(CEnvironment& env, ProgramNode* list) {
  RunDataBlockStatements(env, list);
  return RunValue();
}

}  // namespace

ProgramNode* CollectDataBlocks(ProgramNode* list, std::vector<ProgramNode*>& blocks) {
  // For lists holding S, D1, D2 in program order, with D1 and D2 data blocks, blocks becomes D2,
  // D1 and the list ending in S is returned.
  for (ProgramNode* node = list; node;) {
    if (!node->Is(Statement_Type, Statement_List_Node)) return node;
    ProgramNode* statement = node->child2.node();
    if (IsDataBlock(statement)) blocks.push_back(statement);
    ProgramNode* before = node->child1.node();
    if (!before) return nullptr;
    // The walk stops at the first list whose statement is no data block.
    const ProgramNode* previous = before->Is(Statement_Type, Statement_List_Node) ? before->child2.node() : before;
    // A null statement does not end the walk; its list is passed over and adds no block.
    if (previous && !IsDataBlock(previous)) return before;
    node = before;
  }
  return nullptr;
}

void RunDataBlockStatements(CEnvironment& env, ProgramNode* list) {
  std::vector<ProgramNode*> blocks;
  ProgramNode* before = CollectDataBlocks(list, blocks);
  if (before) RunNode(env, before);
  for (ProgramNode* block : blocks) FinishDataBlock(env, block, 0);
}

static const bool kDataBlockListRegistered = RegisterStatementRunner(Load_Data_Block_Node, &RunDataBlockList);
