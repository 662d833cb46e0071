// A cancel stops a long loop where the user asked: the run ends with one
// error line naming the statement that was about to run, and nothing polls
// after it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"

namespace {

class CancellingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  int cancelAtPoll = 0;
  int polls = 0;
  bool CheckCancel() override { return ++polls == cancelAtPoll; }
};

class LoopCancel : public testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }
  std::ostringstream out_, err_;
  CancellingHost host_{out_, err_};
  ScopedHost installed_{host_};
};

TEST_F(LoopCancel, StopsALongLoopAtThePollThatCancels) {
  // A million passes would poll millions of times; the cancel comes well
  // inside, at a statement of the IF in the loop's body.
  const std::string program =
      "n = 0;\n"
      "FOR i = 1 TO 1000000;\n"
      "  n = n + 1;\n"
      "  IF n % 2 == 0 THEN\n"
      "    m = n * 0.5;\n"
      "  END IF;\n"
      "NEXT i;\n"
      "PRINT n;\n";
  const struct {
    int poll;
    const char* line;
  } cases[] = {
      {20002, "(Line=5, Pos=67, Error): Calculation Cancelled....     File= /p/loop.txt\n"},
      {20004, "(Line=3, Pos=31, Error): Calculation Cancelled....     File= /p/loop.txt\n"},
      {20005, "(Line=4, Pos=44, Error): Calculation Cancelled....     File= /p/loop.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.poll);
    err_.str("");
    out_.str("");
    host_.polls = 0;
    host_.cancelAtPoll = c.poll;
    EXPECT_EQ(CompileAndRunText(program, "/p/loop.txt", nullptr, {}), 1);
    EXPECT_EQ(host_.polls, c.poll);
    EXPECT_NE(err_.str().find(c.line), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("Number of running error =1, Number of warning =0\n"), std::string::npos);
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(LoopCancel, StopsAWhileLoopInsideASub) {
  host_.cancelAtPoll = 5000;
  const std::string program =
      "k = 0;\n"
      "SUB Spin(k)\n"
      "  WHILE 1;\n"
      "    k = k + 1;\n"
      "  END WHILE;\n"
      "END SUB;\n"
      "RUN Spin(0);\n";
  EXPECT_EQ(CompileAndRunText(program, "/p/spin.txt", nullptr, {}), 1);
  EXPECT_EQ(host_.polls, 5000);
  EXPECT_NE(err_.str().find("Error): Calculation Cancelled....     File= /p/spin.txt\n"), std::string::npos)
      << err_.str();
}

}  // namespace
