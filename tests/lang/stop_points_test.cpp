// Stop lines of a program window become stop flags on the statements that
// start on them; lines without a statement move to the next statement or
// are deleted, and a box says how many.
#include <gtest/gtest.h>

#include "host/ProcessState.h"
#include "lang/ControlFlow.h"
#include "lang/StopPoints.h"
#include "parse_fixture.h"

namespace {

class StopPointTest : public ParseTest {};

// Line 0 a comment, 1 and 2 statements, 3 a comment, 4 the last statement.
const char* const kProgram = "// first\nA = 1;\nB = 2;\n// between\nC = 3;\n";

TEST_F(StopPointTest, LinesOnStatementsStayAndOthersMoveOrGo) {
  struct Case {
    std::vector<std::uint16_t> lines, kept;
    const char* box;  // the counts as the recording host writes them; "" when no box is shown
  };
  const Case cases[] = {
      {{1, 2}, {1, 2}, ""},
      {{0}, {1}, "移动=1\\n删除=0"},
      {{3}, {}, "移动=0\\n删除=1"},
      {{9}, {9}, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    ProgramNode* root = Parse(kProgram);
    ASSERT_EQ(Errors(), 0);
    ProgramNode* head = env_->NodeChainHead();
    ASSERT_NE(root, nullptr);
    std::vector<std::uint16_t> lines = c.lines;
    ValidateStopPoints(*env_, lines, head);
    EXPECT_EQ(lines, c.kept);
    const auto boxes = host_.CallsTo("MessageBox");
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes.front().find(c.box), std::string::npos) << boxes.front();
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    host_.calls.clear();
  }
}

TEST_F(StopPointTest, TheFlagMarksTheStatementAndTheAssignmentMadeBeforeIt) {
  Parse(kProgram);
  ProgramNode* head = env_->NodeChainHead();
  ASSERT_TRUE(SetStopPointAtLine(head, 2, 1));
  int flagged = 0;
  for (ProgramNode* node = head; node; node = node->allocationLink)
    if (node->stopPoint) {
      ++flagged;
      EXPECT_EQ(node->location.line, 3);
    }
  EXPECT_EQ(flagged, 2);
  EXPECT_FALSE(SetStopPointAtLine(head, 0, 1));
}

TEST_F(StopPointTest, AWaitingRunHasItsWindowMarkTheStatementAndClearItAfter) {
  Parse(kProgram);
  env_->m_hSourceView = 77;
  host_.calls.clear();
  host_.stopCommands = {1};
  EXPECT_EQ(WaitAtStopPoint(*env_, env_->NodeChainHead()), 1);
  const auto& calls = host_.calls;
  auto at = [&calls](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  const auto wait = at("WaitForStopCommand(1)");
  ASSERT_LT(wait, static_cast<long>(calls.size()));
  // The margin is drawn while the run waits and again once it goes on.
  EXPECT_LT(at("DrawMarginMarks(77)"), wait);
  EXPECT_EQ(std::count(calls.begin() + wait, calls.end(), "DrawMarginMarks(77)"), 1);
  EXPECT_EQ(Process().stoppedEnvironment, nullptr);
}

}  // namespace
