// Output, error and warning lines, and the run sequence's endings when the
// user cancels or stops.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/OutputLines.h"
#include "matrix/SymbolHouse.h"

namespace {

constexpr HostHandle kOutput = 5;
constexpr HostHandle kMessages = 6;

// A headless host that can answer the cancel poll, the stop-point wait and
// the result window's questions.
class ScriptedHost : public HeadlessHost {
 public:
  ScriptedHost(std::ostream& out, std::ostream& err) : HeadlessHost(out, err) {}
  int cancelAtPoll = 0;  // CheckCancel answers true at this poll (from 1)
  int stopCommand = 0;
  int polls = 0;
  std::string resultTitle;
  std::string sourceTitle;
  // The count goes up before the comparison, so the first poll is 1 and the default cancelAtPoll
  // of 0 never cancels. The answer is true for one poll alone; later polls get false again.
  bool CheckCancel() override { return ++polls == cancelAtPoll; }
  int WaitForStopCommand() override { return stopCommand; }
  // Kind 15 is the one pane this host can open; the result window test looks for its handle, 99.
  HostHandle GetOrOpenPane(int kind) override { return kind == 15 ? 99 : 0; }
  std::string ResultWindowTitle(HostHandle) override { return resultTitle; }
  void SetResultWindowTitle(HostHandle, std::string_view title) override { resultTitle = title; }
  std::string ViewDocumentTitle(HostHandle) override { return sourceTitle; }
};

class OutputLinesTest : public testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    env_ = std::make_unique<CEnvironment>(&project_, 0, kOutput, kMessages, "", 0);
    current_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
    env_->m_strCurrentFile = "/work/main.txt";
    env_->m_aSourceFiles = {"/work/main.txt", "/work/model.txt"};
    env_->m_CurrentLocation.line = 3;
    env_->m_CurrentLocation.startChar = 7;
    env_->m_CurrentLocation.fileIndex = 1;
    TokenPosition().line = 12;
    TokenPosition().tokenStartChar = 140;
  }
  void TearDown() override {
    // The scope was given a raw pointer to the environment, so it must end before the environment
    // is destroyed.
    current_.reset();
    env_.reset();
  }

  // The order of these members matters: the host writes to the streams, installed_ refers to the
  // host, and env_ keeps a pointer to project_. Members are destroyed in reverse, so each outlives
  // its users.
  std::ostringstream out_, err_;
  ScriptedHost host_{out_, err_};
  ScopedHost installed_{host_};
  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> current_;
};

// A set flag wins over tracking: it takes the statement location with the current file. Tracking
// alone takes the same location but the file at its index, model.txt. With neither, the token
// position and the current file are used.
TEST_F(OutputLinesTest, ErrorLinesTakeTheirPlaceFromFlagTrackingOrToken) {
  const struct {
    int flag, tracking;
    // "Parse Error" in any of the tested letter cases becomes "Syntax Error", but only as the
    // whole text: "Parse Errors" stays. Text is not read as a format, so "bad 100%" comes through
    // unchanged.
    const char* text;
    const char* line;
  } cases[] = {
      {1, 0, "Parse Error", "  (Line=3, Pos=7, Error): Syntax Error.     File= /work/main.txt\r\n"},
      {0, 1, "PARSE ERROR", "  (Line=3, Pos=7, Error): Syntax Error.     File= /work/model.txt\r\n"},
      {0, 0, "bad 100%", "  (Line=12, Pos=140, Error): bad 100%.     File= /work/main.txt\r\n"},
      {1, 1, "Parse Errors", "  (Line=3, Pos=7, Error): Parse Errors.     File= /work/main.txt\r\n"},
  };
  for (const auto& c : cases) {
    env_->m_bTrackLocation = c.tracking;
    EXPECT_EQ(FormatErrorLine(*env_, c.flag, c.text), c.line) << c.text;
  }
  // Warnings keep "Parse Error" as it is; the rewording belongs to error lines.
  EXPECT_EQ(FormatWarningLine(*env_, 1, "Parse Error"),
            "  (Line=3, Pos=7, Warning): Parse Error.     File= /work/main.txt\r\n");
}

TEST_F(OutputLinesTest, WarningsAreCountedAndSilentEnvironmentsWriteNothing) {
  ReportWarningF(*env_, "%d lags", 2);
  ReportErrorF(*env_, "%s", "no count");
  // Only the warning raises m_nWarnings; the error reported here leaves it at 1.
  EXPECT_EQ(env_->m_nWarnings, 1);
  EXPECT_EQ(err_.str(),
            "  (Line=12, Pos=140, Warning): 2 lags.     File= /work/main.txt\n"
            "  (Line=12, Pos=140, Error): no count.     File= /work/main.txt\n");

  env_->m_bSilent = 1;
  WriteWarningLine(*env_, 1, 0, "quiet");
  WriteErrorLine(*env_, 1, 0, "quiet");
  OutputText(*env_, "quiet");
  // A silent environment does not count the warning either, so the total stays at 1.
  EXPECT_EQ(env_->m_nWarnings, 1);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(OutputLinesTest, PrintedTextGoesInWholeAndDoubledPercentSignsPrintOnce) {
  const std::string longText(5000, 'x');
  OutputTextF(*env_, "%s", longText.c_str());
  EXPECT_EQ(out_.str().size(), 5000u);
  out_.str("");
  OutputResourceMessage(*env_, "[", 63020, "%d]");
  // The table stores 63020 with a doubled percent sign, which prints as one, while "%d" in the
  // closing text is printed literally.
  EXPECT_EQ(out_.str(), "[平均误差率(%)%d]");
  out_.str("");
  PrintTimeLine(*env_, TimePeriod(1990, 1, 1999, 1, 1), true);
  EXPECT_EQ(out_.str(), "Time = [1990 To 1999]\n");
}

// An empty title is built from the source view's title without its extension, so "model1.prg"
// gives "Result - model1". Without a source view it is plain "Result", and a title already set is
// kept.
TEST_F(OutputLinesTest, UntitledResultWindowIsNamedAfterTheProgramFile) {
  const struct {
    HostHandle sourceView;
    const char* before;
    const char* after;
  } cases[] = {
      {4, "", "Result - model1"},
      {0, "", "Result"},
      {4, "Kept", "Kept"},
  };
  for (const auto& c : cases) {
    env_->m_hSourceView = c.sourceView;
    host_.sourceTitle = "model1.prg";
    host_.resultTitle = c.before;
    OpenResultWindow(*env_);
    EXPECT_EQ(host_.resultTitle, c.after);
    EXPECT_EQ(env_->m_hResultWindow, 99u);
  }
  env_->m_hSourceView = 0;
}

// --- the run sequence ---

class RunSequenceTest : public testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }
  std::ostringstream out_, err_;
  ScriptedHost host_{out_, err_};
  ScopedHost installed_{host_};
};

TEST_F(RunSequenceTest, CancelEndsTheRunAsOneRunError) {
  // Well inside the loop (the scanner polls too, once per line).
  host_.cancelAtPoll = 50;
  const int status = CompileAndRunText("n = 0;\nWHILE 1;\n  n = n + 1;\nEND WHILE;\n", "/p/loop.txt", nullptr, {});
  // Pos is an offset from the start of the whole text, counted from 0: the first two lines take 7
  // and 9 characters with their newlines, and two blanks follow, giving 18.
  EXPECT_EQ(status, 1);
  EXPECT_NE(err_.str().find("(Line=3, Pos=18, Error): Calculation Cancelled....     File= /p/loop.txt\n"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("Number of running error =1, Number of warning =0\n"), std::string::npos);
}

TEST_F(RunSequenceTest, FastCalculationCannotBeCancelled) {
  // Must come after the Reset in SetUp. With this option neither the scanner nor the loop polls,
  // so the cancel set for poll 1 never arrives; the loop has a bound and ends by itself.
  Process().options.fastCalculation = 1;
  host_.cancelAtPoll = 1;
  EXPECT_EQ(CompileAndRunText("n = 0;\nWHILE n < 1000;\n  n = n + 1;\nEND WHILE;\n", "/p/fast.txt", nullptr, {}), 0);
  EXPECT_EQ(host_.polls, 0);
}

TEST_F(RunSequenceTest, StopCommandAtAStopStatementEndsTheRunWithExit) {
  const struct {
    int command;
    int status;
    const char* printed;
  } cases[] = {{0, 0, "a b "}, {1, 0, "a b "}, {2, 1, "a "}};
  // Commands 0 and 1 let the program go on to print "b "; command 2 ends it at the STOP with
  // status 1. Both streams are emptied first so that each pass sees its own output.
  for (const auto& c : cases) {
    out_.str("");
    err_.str("");
    host_.stopCommand = c.command;
    EXPECT_EQ(CompileAndRunText("PRINT \"a \";\nSTOP;\nPRINT \"b \";\n", "/p/stop.txt", nullptr, {}), c.status);
    EXPECT_EQ(out_.str(), c.printed) << c.command;
    // However the run ends, no pointer to a node of the finished program may stay behind in the
    // process state.
    EXPECT_EQ(Process().stoppedNode, nullptr);
  }
  // Reads what the last pass left in err_, so the case with command 2 must stay last.
  EXPECT_NE(err_.str().find("(Line=2, Pos=12, Error): Exit.     File= /p/stop.txt"), std::string::npos) << err_.str();
}

}  // namespace
