#include <gtest/gtest.h>

#include <string>

#include "environment_test_host.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/NodeSourceText.h"
#include "matrix/SymbolHouse.h"

namespace {

TEST(ExtractCharacterSpan, CutsByCharacterPositions) {
  struct Case {
    const char* text;
    int start, end;
    const char* expected;
  };
  const Case cases[] = {
      {"y = x / (a - b);", 8, 14, "(a - b)"},
      {"abc", 0, 0, "a"},
      {"abc", 2, 2, "c"},
      {"abc", 1, 5, ""},           // the text ends before the end position
      {"abc", 4, 5, ""},
      {"abc", 2, 1, ""},           // an end before the start names nothing
      // a carriage return takes no position: "d" is position 3, byte 4
      {"ab\r\ncd", 3, 4, "cd"},
      {"ab\r\ncd", 2, 3, "\r\nc"},
      // a multi-byte character counts once and is taken whole
      {"x=\xE5\xB9\xB3\xE5\x9D\x87;", 2, 3, "\xE5\xB9\xB3\xE5\x9D\x87"},
      {"x=\xE5\xB9\xB3\xE5\x9D\x87;", 4, 4, ";"},
      {"\xC3\xA9t\xC3\xA9", 0, 2, "\xC3\xA9t\xC3\xA9"},
      // a malformed byte counts alone
      {"a\xE5" "b", 1, 2, "\xE5" "b"},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtractCharacterSpan(c.text, c.start, c.end), c.expected)
        << c.text << " [" << c.start << ", " << c.end << "]";
}

SourceLocation Span(int startByte, int endByte, int startChar, int endChar, int line = 1,
                    int file = 0, int kind = 0) {
  return SourceLocation{startByte, endByte, startChar, endChar, line, file, kind};
}

class SourceSpanTest : public ::testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }
  CSymbolHouse project;
};

TEST_F(SourceSpanTest, WithoutViewSpansAreBytesOfTheProgramText) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "a=1;\r\ny = x / (a - b);", 0, 0);
  // "(a - b)" begins at byte 14 but at character 13: the carriage return
  // takes a byte and no position.
  EXPECT_EQ(env->GetSourceSpan(Span(14, 20, 13, 19)), "(a - b)");
  EXPECT_EQ(env->GetSourceSpan(Span(14, 99, 13, 98)), "");  // end beyond the text
  EXPECT_EQ(env->GetSourceSpan(Span(-3, 2, 0, 2)), "");
  EXPECT_EQ(env->GetSourceSpan(Span(5, 3, 5, 3)), "");
  EXPECT_EQ(env->GetNodeSourceText(nullptr), "");
}

TEST_F(SourceSpanTest, GeneratedNodesWrapTheirOperand) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "y = Dot(GDP);", 0, 0);
  const int generated = kGeneratedNodeLine;
  struct Case {
    int line, kind;
    const char* expected;
  };
  const Case cases[] = {
      {generated, 0, "GDP"},
      {generated, 2, "GDP(-1)"},
      {generated, 3, "1"},
      {generated, 4, "100"},
      {generated, 5, "(GDP)/100"},
      {generated, 6, "1+(GDP)/100"},
      {generated, 7, "Delt(GDP)"},
      // on a line of program text the kinds show the span alone
      {1, 2, "GDP"},
      {1, 3, "GDP"},
      {1, 4, "GDP"},
      {1, 6, "GDP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(env->GetSourceSpan(Span(8, 10, 8, 10, c.line, 0, c.kind)), c.expected)
        << "line " << c.line << " kind " << c.kind;
  // the constants need no source at all
  EXPECT_EQ(env->GetSourceSpan(Span(500, 600, 500, 600, generated, 0, 4)), "100");
}

class ViewSpanTest : public SourceSpanTest {
 protected:
  void SetUp() override {
    SourceSpanTest::SetUp();
    host.titles[kView] = "main.cbp";
  }
  static constexpr HostHandle kView = 3;
  ProgramViewHost host;
  ScopedHost installed{host};
};

TEST_F(ViewSpanTest, SelectionPositionsCountFromTheWindowText) {
  CEnvironment env(&project, kView, 0, 0, "ab = cdef;", 0);
  env.m_iFirstLineColumnOffset = 120;
  // characters 125..127 of the window are characters 5..7 of the selection
  EXPECT_EQ(env.GetSourceSpan(Span(999, 999, 125, 127)), "cde");
  EXPECT_EQ(env.GetSourceSpan(Span(0, 0, 119, 121)), "");  // starts before the selection
}

TEST_F(ViewSpanTest, NodesOfALoadedModelFileComeFromItsStoredText) {
  CEnvironment env(&project, kView, 0, 0, "LOADMODEL \"m.cbm\";", 0);
  const int model = env.AddSourceFile("m.cbm");
  env.m_LoadedTexts["m.cbm"] = "EQ1: y = a*x;";
  EXPECT_EQ(env.GetSourceSpan(Span(5, 12, 5, 12, 1, model)), "y = a*x;");
  EXPECT_EQ(env.GetSourceSpan(Span(5, 13, 5, 13, 1, model)), "");  // beyond the stored text
  // the view's own file is read from the program text, case aside
  host.titles[kView] = "MAIN.CBP";
  EXPECT_EQ(env.GetSourceSpan(Span(0, 8, 0, 8, 1, 0)), "LOADMODEL");
  // a file without stored text gives nothing
  const int other = env.AddSourceFile("other.cbm");
  EXPECT_EQ(env.GetSourceSpan(Span(0, 2, 0, 2, 1, other)), "");
}

TEST_F(ViewSpanTest, RegressionViewsUseTheirOwnText) {
  host.regressionView = kView;
  CEnvironment env(&project, kView, 0, 0, "ls y c x", 0);
  env.m_iFirstLineColumnOffset = 50;
  EXPECT_EQ(env.GetSourceSpan(Span(3, 3, 53, 53)), "y");
}

}  // namespace
