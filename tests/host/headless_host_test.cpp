#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"

namespace {

TEST(HeadlessHost, MessageWindowLinesEndInNewlines) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string written;
  };
  const Case cases[] = {
      {"one line", {"  (Line=3, Pos=7, Error): Syntax Error.     File= a.prg\r\n"},
       "  (Line=3, Pos=7, Error): Syntax Error.     File= a.prg\n"},
      {"two lines in one call", {"Running...\r\nRunning finished.\r\n"},
       "Running...\nRunning finished.\n"},
      {"pair split between calls", {"Number of running error =0\r", "\nNumber of warning =0\r\n"},
       "Number of running error =0\nNumber of warning =0\n"},
      {"lone return kept", {"a\rb"}, "a\rb"},
      {"return then other text", {"a\r", "b"}, "a\rb"},
      {"trailing return kept at the end", {"a\r"}, "a\r"},
      {"plain newline kept", {"x\n"}, "x\n"},
      {"empty call changes nothing", {"a\r", "", "\nb"}, "a\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    {
      HeadlessHost host(out, err);
      for (const std::string& chunk : c.chunks) host.AppendMessageText(0, chunk);
    }
    EXPECT_EQ(err.str(), c.written);
    EXPECT_EQ(out.str(), "");
  }
}

TEST(HeadlessHost, PrintedOutputGoesToStandardOutputAsItStands) {
  std::ostringstream out, err;
  HeadlessHost host(out, err);
  host.AppendOutputText(7, "Time = [1990 To 2000]\n");
  host.AppendOutputText(7, "A\tB\r\n");
  EXPECT_EQ(out.str(), "Time = [1990 To 2000]\nA\tB\r\n");
  EXPECT_EQ(err.str(), "");
}

TEST(HeadlessHost, MessageBoxesAndQuestionsAreLinesWithFixedAnswers) {
  struct Case {
    const char* name;
    HeadlessHost::Answers answers;
    int style;
    int boxAnswer;
    int sameNameAnswer;
  };
  const Case cases[] = {
      {"defaults, OK box", {}, kBoxOk, kAnswerOk, kSameNameKeep},
      {"defaults, question", {}, kBoxYesNo, kAnswerYes, kSameNameKeep},
      {"configured", {kAnswerNo, kSameNameReplaceAll}, kBoxYesNoCancel, kAnswerNo,
       kSameNameReplaceAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    HeadlessHost host(c.answers, out, err);
    EXPECT_EQ(host.MessageBox("Matrix turns out to be singular: can't invert", c.style, 0),
              c.boxAnswer);
    EXPECT_EQ(host.AskSameName("同名变量名已经存在: X\r\n"), c.sameNameAnswer);
    EXPECT_EQ(err.str(),
              "Matrix turns out to be singular: can't invert\n同名变量名已经存在: X\n\n");
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
