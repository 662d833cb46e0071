// OPTION statements: model options as sums of named constants, graph
// switches and size, ON ZERO, and the time options.
#include <cstring>

#include "tests/lang/model_program_fixture.h"

namespace {

// Runs OPTION statements and checks the settings they leave in the environment. Options persist
// there, so the table tests call SetUp for each row to start from fresh values. Model options land
// in the simulation settings, graph options in numbered output words, and time options in the
// check flag and the common period. The graph size is kept as the bytes of a float inside a word,
// so it is read back by copying bytes; converting the word as a number would give another value.
float FloatWord(const OutputOptions& options, int word) {
  float value = 0;
  std::memcpy(&value, &options[static_cast<std::size_t>(word)], sizeof value);
  return value;
}

}  // namespace

// Plus sets a word and minus clears it, while words that are not named keep their starting values.
// The terms take effect from right to left: CBS_PARTIAL + CBS_TOTAL first sets type 1 and then 0,
// so the leftmost type stays. A plain number works like a constant, as 2 gives type 1.
TEST_F(ProgramRunTest, ModelOptionsSetAndDeleteTheirWords) {
  struct Words {
    int type, lack, detail, summary, autoConst, actualY, actualX;
  };
  const struct {
    const char* expression;
    Words words;
  } cases[] = {
      // Starting words: forecast, error, detail 0, summary 0, auto 1, Y 1, X 1.
      {"CBS_TOTAL + CBS_AUTO_CONST - CBS_SHOW_DETAIL", {1, 0, 0, 0, 1, 1, 1}},
      {"CBS_PARTIAL + CBS_TOTAL", {0, 0, 0, 0, 1, 1, 1}},
      {"2", {1, 0, 0, 0, 1, 1, 1}},
      {"+CBS_FINAL - CBS_AUTO_CONST - CBS_USE_ACTUAL_Y - CBS_USE_ACTUAL_X", {2, 0, 0, 0, 0, 0, 0}},
      {"CBS_SHOW_SUMMARY + CBS_SHOW_DETAIL + CBS_WHEN_LACK_X_USE_LAST", {3, 2, 1, 1, 1, 1, 1}},
      {"CBS_WHEN_LACK_X_ERROR + CBS_WHEN_LACK_X_USE_ZERO", {3, 0, 0, 0, 1, 1, 1}},
      {"-CBS_SHOW_SUMMARY", {3, 0, 0, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SetUp();
    ASSERT_EQ(CompileAndRun(std::string("OPTION MODEL = ") + c.expression + ";"), "") << c.expression;
    const ModelSettings& s = env_->m_SimulationSettings;
    EXPECT_EQ(s.SimulationType, c.words.type) << c.expression;
    EXPECT_EQ(s.LackOfDataAction, c.words.lack) << c.expression;
    EXPECT_EQ(s.ShowDetail, c.words.detail) << c.expression;
    EXPECT_EQ(s.ShowSummary, c.words.summary) << c.expression;
    EXPECT_EQ(s.AutoConst, c.words.autoConst) << c.expression;
    EXPECT_EQ(s.UseActualY, c.words.actualY) << c.expression;
    EXPECT_EQ(s.UseActualX, c.words.actualX) << c.expression;
  }
}

// An error does not undo the terms already applied. In "0 - CBS_AUTO_CONST" the right term clears
// the word first, and then the 0 is refused, so autoConst ends as 0. In "CBS_TOTAL * 2" nothing
// was applied before the error and it stays 1.
TEST_F(ProgramRunTest, ModelOptionErrorsEndTheRunWithTheWordsSetSoFar) {
  const struct {
    const char* expression;
    const char* error;
    int autoConst;  // word 9 after the error
  } cases[] = {
      {"-CBS_TOTAL", "Simulation type can not be deleted", 1},
      {"CBS_TOTAL * 2", "Use CBS_??? and +/- only to set model options", 1},
      {"13", "Unknown option for model simulation", 1},
      {"0 - CBS_AUTO_CONST", "Unknown option for model simulation", 0},
      {"CBS_TOTAL - CBS_WHEN_LACK_X_USE_ZERO", "Action taken when lacking of exogenous data can not be deleted", 1},
      {"(CBS_TOTAL) - CBS_AUTO_CONST", "Use CBS_??? and +/- only to set model options", 0},
      {"1.5", "Use CBS_??? and +/- only to set model options", 1},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(CompileAndRun(std::string("OPTION MODEL = ") + c.expression + ";"), c.error) << c.expression;
    EXPECT_EQ(env_->m_SimulationSettings.AutoConst, c.autoConst) << c.expression;
  }
}

TEST_F(ProgramRunTest, GraphOptionsSetTheirWords) {
  const struct {
    const char* statement;
    int word;  // -1: the one-by-one flag
    int value;
  } cases[] = {
      {"OPTION GRAPH TITLE = ON", 3, 1},   {"OPTION GRAPH TITLE = OFF", 3, 0},
      {"OPTION GRAPH XTITLE = ON", 4, 1},  {"OPTION GRAPH XTITLE = OFF", 4, 0},
      {"OPTION GRAPH YTITLE = ON", 5, 1},  {"OPTION GRAPH YTITLE = OFF", 5, 0},
      {"OPTION GRAPH LEGEND = ON", 7, 1},  {"OPTION GRAPH LEGEND = OFF", 7, 0},
      {"OPTION GRAPH ONEBYONE = ON", -1, 1}, {"OPTION GRAPH ONEBYONE = OFF", -1, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    // Starts from the opposite value, so a statement that changes nothing fails the test: TITLE =
    // ON begins with word 3 at 0.
    const int other = 1 - c.value;
    if (c.word < 0) env_->m_bOneByOne = other;
    else env_->m_aOutputOptions[static_cast<std::size_t>(c.word)] = other;
    ASSERT_EQ(CompileAndRun(std::string(c.statement) + ";"), "") << c.statement;
    EXPECT_EQ(c.word < 0 ? env_->m_bOneByOne : env_->m_aOutputOptions[static_cast<std::size_t>(c.word)], c.value)
        << c.statement;
  }
}

// One number that is not positive is enough to leave both words at 0: (0, 300) does not store the
// height 300 either. The sizes may be expressions, so (1.5 * 100, 2 + 3) gives 150 and 5.
TEST_F(ProgramRunTest, GraphSizeNeedsTwoPositiveNumbers) {
  const struct {
    const char* size;
    float width, height;
  } cases[] = {
      {"(640, 480)", 640, 480},
      {"(0, 300)", 0, 0},
      {"(300, -1)", 0, 0},
      {"(1.5 * 100, 2 + 3)", 150, 5},
  };
  for (const auto& c : cases) {
    SetUp();
    env_->m_aOutputOptions[22] = env_->m_aOutputOptions[23] = 0;
    ASSERT_EQ(CompileAndRun(std::string("OPTION GRAPH SIZE = ") + c.size + ";"), "") << c.size;
    EXPECT_EQ(FloatWord(env_->m_aOutputOptions, 22), c.width) << c.size;
    EXPECT_EQ(FloatWord(env_->m_aOutputOptions, 23), c.height) << c.size;
  }
}

TEST_F(ProgramRunTest, OnZeroKeepsItsValue) {
  // The value is an expression worked out in the run, after x has been set: 4 / 8 = 0.5.
  ASSERT_EQ(CompileAndRun("x = 4; OPTION ON ZERO = x / 8;"), "");
  EXPECT_EQ(env_->m_dZeroOption, 0.5);
}

TEST_F(ProgramRunTest, TimeOptionsChangeTheCheckAndTheCommonPeriod) {
  ProgramNode* root = Compile("OPTION TIME = OFF; OPTION TIME = [1990.1 To 1999.4 # 4];");
  ASSERT_EQ(Errors(), 0);
  // Parsing already applied them, printing the change once.
  EXPECT_EQ(env_->m_bTimeChecked, 1);
  // Ten years of four quarters, 1990.1 to 1999.4, make 40 points.
  EXPECT_EQ(env_->m_nCommonPeriodPoints, 40);
  EXPECT_EQ(env_->m_pHouse->m_tpCommon, TimePeriod(1990, 1, 1999, 4, 4));
  const std::vector<std::string> printed = {
      "AppendOutputText(102, \"Time Period Changed to \")",
      "AppendOutputText(102, \"Time = [1990.1 To 1999.4 #4]\\n\")",
  };
  EXPECT_EQ(OutputTexts(), printed);

  // Overwrites what parsing has set, so the checks below can pass only if running the same tree
  // applies the options again.
  env_->m_pHouse->m_tpCommon = TimePeriod(1, 1, 1, 1, 1);
  env_->m_bTimeChecked = 0;
  ASSERT_EQ(RunTree(root), "");
  EXPECT_EQ(env_->m_bTimeChecked, 1);
  EXPECT_EQ(env_->m_pHouse->m_tpCommon, TimePeriod(1990, 1, 1999, 4, 4));
  // The host keeps the two texts printed while parsing, and the run adds two more.
  EXPECT_EQ(OutputTexts().size(), 4u);

  ASSERT_EQ(CompileAndRun("OPTION TIME = [1980 To 1989]; OPTION TIME = OFF;"), "");
  // OFF clears only the flag here; the point count from the statement before it remains, 9 * 4 + 1
  // = 37.
  EXPECT_EQ(env_->m_bTimeChecked, 0);
  // The points take the quarterly frequency of the common period: 1980.1 To 1989.1.
  EXPECT_EQ(env_->m_nCommonPeriodPoints, 37);
}
