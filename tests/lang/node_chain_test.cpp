// Releasing node chains of an arena.
#include <gtest/gtest.h>

#include "lang/ProgramNode.h"

namespace {

ProgramNode* Make(NodeArena& arena, std::int32_t subtype) {
  return arena.NewNode({}, {}, ScalarExpr_Type, subtype, {}, {}, {}, {}, {});
}

TEST(NodeChain, FreeingAChainReleasesItsNodesFromTheHeadBackwards) {
  NodeArena arena;
  ProgramNode* oldest = Make(arena, 1);
  arena.setChainHead(nullptr);  // a second chain starts here
  ProgramNode* first = Make(arena, 2);
  ProgramNode* head = Make(arena, 3);
  ASSERT_EQ(head->allocationLink, first);

  FreeNodeChain(arena, head);
  EXPECT_FALSE(arena.Owns(head));
  EXPECT_FALSE(arena.Owns(first));
  EXPECT_TRUE(arena.Owns(oldest));  // another chain is left alone
  EXPECT_EQ(arena.chainHead(), nullptr);

  FreeNodeChain(arena, head);     // a released chain is not walked again
  FreeNodeChain(arena, nullptr);  // nothing to do
  EXPECT_TRUE(arena.Owns(oldest));
}

}  // namespace
