// A compile of a selection names the window's own lines and positions in
// its error lines; the summary comes after the run's own lines.
#include <gtest/gtest.h>

#include <string>

#include "environment_test_host.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "lang/Environment.h"
#include "matrix/SymbolHouse.h"

namespace {

class MessageViewHost : public ProgramViewHost {
 public:
  std::string messages;
  void AppendMessageText(HostHandle, std::string_view text) override { messages += text; }
};

class CompilePositionTest : public ::testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }
  static constexpr HostHandle kMessages = 9;
  MessageViewHost host;
  ScopedHost installed{host};
  CSymbolHouse project;
};

TEST_F(CompilePositionTest, ASelectionsErrorLineNamesTheWindowsLineAndPosition) {
  CEnvironment whole(&project, 0, 0, kMessages, "x = 1;\ny = ;", 0);
  EXPECT_FALSE(CompileProgram(whole));
  EXPECT_NE(host.messages.find("(Line=2, Pos=11, Error)"), std::string::npos) << host.messages;

  host.messages.clear();
  // The same two lines selected from line 5, character 40 of a window.
  CEnvironment selection(&project, 0, 0, kMessages, "x = 1;\ny = ;", 0);
  EXPECT_FALSE(CompileProgram(selection, 5, 40));
  EXPECT_NE(host.messages.find("(Line=6, Pos=51, Error)"), std::string::npos) << host.messages;
}

TEST_F(CompilePositionTest, TheRunsHalvesWriteWhatTheWholeRunWrites) {
  CEnvironment env(&project, 0, 0, kMessages, "x = 1;", 0);
  ASSERT_TRUE(CompileProgram(env));
  host.messages.clear();
  RunStatements(env);
  WriteRunSummary(env);
  EXPECT_EQ(host.messages,
            "Running...\r\n\r\n\r\nRunning finished.\r\n    Number of running error =0, Number of warning =0");
}

}  // namespace
