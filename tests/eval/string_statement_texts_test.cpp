// Texts computed by string expressions are temporaries of their statement:
// a loop that only computes texts does not pile them up, and the values
// that are kept (variables, Sub parameters during the call) are copies.
#include <gtest/gtest.h>

#include "print_run_fixture.h"

namespace {

using StatementTextsTest = ProgramRunTest;

TEST_F(StatementTextsTest, LoopComputingTextsKeepsNoneOfThem) {
  ASSERT_TRUE(RunProgram("n = 0;\n"
                         "FOR i = 1 TO 500;\n"
                         "  n = n + LEN(\"ab\" + STR(i));\n"
                         "NEXT i;\n"))
      << error_;
  EXPECT_EQ(env_->m_StatementTexts.size(), 0u);
}

TEST_F(StatementTextsTest, AssignedAndPassedTextsOutliveTheirStatement) {
  output_.printed.clear();
  ASSERT_TRUE(RunProgram("s = \"\";\n"
                         "t = \"\";\n"
                         "s = \"x\" + STR(7);\n"
                         "SUB Show(t)\n"
                         "  PRINT t;\n"
                         "END SUB;\n"
                         "RUN Show(s + \"!\");\n"
                         "PRINT \"|\", s, \"|\", t;\n"))
      << error_;
  EXPECT_EQ(env_->m_StatementTexts.size(), 0u);
  // The parameter keeps the text of the last call after it.
  EXPECT_EQ(output_.printed, "x7!|x7|x7!");
}

}  // namespace
