#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"

namespace {

TEST(HostAccess, NullHostUntilOneIsInstalledAndScopesRestore) {
  IHost& null = Host();
  EXPECT_EQ(null.MessageBox("x", kBoxYesNo, 0), kAnswerYes);
  EXPECT_EQ(null.AskSameName("x"), kSameNameKeep);
  EXPECT_FALSE(null.CheckCancel());
  EXPECT_EQ(null.WaitForStopCommand(), 0);
  EXPECT_EQ(null.GetOrOpenPane(kPaneProjectTree), 0u);

  RecordingHost outer, inner;
  {
    ScopedHost first(outer);
    EXPECT_EQ(&Host(), &outer);
    {
      ScopedHost second(inner);
      EXPECT_EQ(&Host(), &inner);
    }
    EXPECT_EQ(&Host(), &outer);
  }
  EXPECT_EQ(&Host(), &null);
}

TEST(HostAccess, RecordingHostKeepsCallsInOrderAsText) {
  RecordingHost host;
  host.sameNameAnswers = {kSameNameJoin};
  host.cancelAtPoll = 2;
  host.pauseAtPoll = 1;
  host.stopCommands = {1};

  host.SetStatusText("Inserting... \"a.cbd\" X\r\n");
  host.ShowProgressDialog();
  EXPECT_FALSE(host.CheckCancel());
  EXPECT_TRUE(host.TakePauseRequest());
  EXPECT_FALSE(host.TakePauseRequest());
  EXPECT_TRUE(host.CheckCancel());
  EXPECT_EQ(host.AskSameName("q"), kSameNameJoin);
  EXPECT_EQ(host.AskSameName("q"), kSameNameKeep);
  EXPECT_EQ(host.WaitForStopCommand(), 1);
  EXPECT_EQ(host.WaitForStopCommand(), 0);
  host.ShowRunSummary(0, 1, 2);
  const HostHandle pane = host.GetOrOpenPane(kPaneReportResultWindow);
  EXPECT_EQ(host.GetOrOpenPane(kPaneReportResultWindow), pane);
  EXPECT_EQ(host.GetPane(kPaneProjectTree), 0u);

  const std::vector<std::string> expected = {
      "SetStatusText(\"Inserting... \\\"a.cbd\\\" X\\r\\n\")",
      "ShowProgressDialog()",
      "CheckCancel(false)",
      "TakePauseRequest(true)",
      "TakePauseRequest(false)",
      "CheckCancel(true)",
      "AskSameName(\"q\")",
      "AskSameName(\"q\")",
      "WaitForStopCommand(1)",
      "WaitForStopCommand(0)",
      "ShowRunSummary(0, 1, 2)",
      "GetOrOpenPane(15)",
      "GetOrOpenPane(15)",
      "GetPane(1)",
  };
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(host.CallsTo("CheckCancel").size(), 2u);
  EXPECT_TRUE(host.IsProgressDialogOpen());
}

TEST(HostAccess, ResetRestoresAFreshProcessButKeepsTheWiring) {
  int closes = 0;
  Process().hooks.closeOpenWorkbook = [&] { ++closes; };
  CEnvironmentCore environment;
  ProcessState& process = Process();
  process.currentEnvironment = &environment;
  process.runFlag = 1;
  process.lockedWindow = 5;
  process.stopOnZeroDivision = 1;
  process.tableNameCounters = {1, 2, 3};
  process.stopCommand = 2;
  process.options.floatDigits = 12;
  process.options.optionModel.SimulationType = 0;

  process.Reset();

  EXPECT_EQ(process.currentEnvironment, nullptr);
  EXPECT_EQ(process.runFlag, 0);
  EXPECT_EQ(process.lockedWindow, 0u);
  EXPECT_EQ(process.stopOnZeroDivision, 0);
  EXPECT_EQ(process.tableNameCounters, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(process.stopCommand, -1);
  EXPECT_EQ(process.options.floatDigits, 6);
  EXPECT_EQ(process.options.optionModel.SimulationType, 3);
  ASSERT_TRUE(process.hooks.closeOpenWorkbook);
  process.hooks.closeOpenWorkbook();
  EXPECT_EQ(closes, 1);
  process.hooks = ProcessHooks{};
}

}  // namespace
