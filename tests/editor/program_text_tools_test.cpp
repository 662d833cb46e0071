// The text tools of the program editor that need no window: conversions of
// model, scenario and report text (with the mended slips: DUMMY years of
// the 2000s, TO as a word, REPORT in any letter case), the word the
// keyword popup completes and the entry it picks, the places output lines
// name and the F4 walk over them, definition-line entries, and the
// statements of the simulation help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/logic/KeywordMatch.h"
#include "editor/logic/LongestLine.h"
#include "editor/logic/OutputLocation.h"
#include "editor/logic/ProgramConversions.h"
#include "editor/logic/SimulationHelpText.h"
#include "editor/logic/TextViewTipText.h"

namespace {

std::u16string U(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

std::string A(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c);
  return out;
}

std::string Convert(const char* selection, ProgramConversion kind) {
  return A(ConvertProgramText(U(selection), kind).text);
}

}  // namespace

TEST(ProgramConversions, ModelLines) {
  struct Case {
    const char* selection;
    const char* expected;
  } cases[] = {
      // comments become apostrophes, semicolons go, Delt( becomes Del(
      {"Y = a + Delt(X); // demand", "Y = a + Del(X)"},
      {"// demand\rY = X;", "' demand\r\nY = X"},
      {"!! block\rC = b*Y;", "' block\r\nC = b*Y"},
      // empty lines become apostrophe lines
      {"A = 1;\r\rB = 2;", "A = 1\r\n'\r\nB = 2"},
      // a comment from column 10 on is cut; earlier ones stay
      {"Y = a + b * X // note", "Y = a + b * X"},
      // dummies: the 1900s as before, and the 2000s the same way
      {"D = DUMMY[1990 TO 1995];", "D = DUM9095"},
      {"D = dummy[2001 TO 2005];", "D = DUM0105"},
      // comment blocks whose markers end their lines are cut out first
      {"/*\rold = 1;\r*/\rnew = 2;", "new = 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.selection, ProgramConversion::kModel), c.expected) << c.selection;
}

TEST(ProgramConversions, LongModelLineBreaksOnceAtABlankFromItsMiddle) {
  std::string line = "Y = a";
  while (line.size() < 120) line += " + abc";
  const std::string out = Convert(line.c_str(), ProgramConversion::kModel);
  const std::size_t breakAt = out.find("\r\n");
  ASSERT_NE(breakAt, std::string::npos);
  EXPECT_EQ(out.find("\r\n", breakAt + 2), std::string::npos);
  EXPECT_GE(breakAt, line.size() / 2);
  EXPECT_EQ(out[breakAt + 2], ' ');
}

TEST(ProgramConversions, ScenarioLines) {
  struct Case {
    const char* selection;
    const char* expected;
  } cases[] = {
      {"[1990 TO 1992] x = 1,2,3;", "EXOL\tX\t1990\t1992\t1\t2\t3"},
      {"[1990 TO 1992] X = 7;", "EXOC\tX\t1990\t1992\t7"},
      {"CONST DOT(C)[1990 TO 1992] = 1|,2;", "CONR\tC\t1990\t1992\t1\t2"},
      {"CONST [1990 TO 1992] C = 1,2;", "CONL\tC\t1990\t1992\t1\t2"},
      {"Delt(G)[2000 TO 2001] = 5;", "EXOI\tG\t2000\t2001\t5"},
      {"// note\r[1990 TO 1991] X = 1;", "' note\r\nEXOC\tX\t1990\t1991\t1"},
      // TO inside a name is no period separator
      {"Delt(TOTAL)[1990 TO 1991] = 4;", "EXOI\tTOTAL\t1990\t1991\t4"},
      {"[2001TO2003] STOCK = 1,2;", "EXOL\tSTOCK\t2001\t2003\t1\t2"},
      // a line without a period gives nothing
      {"X = 1;", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Convert(c.selection, ProgramConversion::kScenario), c.expected) << c.selection;
}

TEST(ProgramConversions, ReportLines) {
  struct Case {
    const char* selection;
    const char* expected;
  } cases[] = {
      {"Report(A, B, C);", "A\t\tB\tC"},
      // REPORT is found in any letter case
      {"REPORT(A, B);", "A\t\tB"},
      {"report(\"T\", X);", "T\t\tX"},
      // a comma in the head puts the second argument in the extra column too
      {"H, Report(A, B);", "A\tB\tB"},
      {"Y = 1;", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.selection, ProgramConversion::kReport), c.expected) << c.selection;
}

TEST(ProgramConversions, EmptySelectionsAndEmptyResultsAreTold) {
  ConversionResult onlyComment = ConvertProgramText(U("/*\rx = 1;\r*/\r"), ProgramConversion::kModel);
  EXPECT_TRUE(onlyComment.nothingSelected);
  ConversionResult nothingLeft = ConvertProgramText(U("Y = 1;"), ProgramConversion::kReport);
  EXPECT_FALSE(nothingLeft.nothingSelected);
  EXPECT_TRUE(nothingLeft.text.empty());
}

TEST(KeywordMatch, WordBeforeTheCaret) {
  struct Case {
    const char* before;
    const char* word;
  } cases[] = {
      {"", ""},
      {"x = Pri", "Pri"},
      {"a.b.c", "a.b.c"},       // a full stop belongs to the word
      {"x=", ""},               // right after an equals sign
      {"Log(gdp_2", "gdp_2"},
      {"abcdefghijklmnopqrstuvwxyz", "ghijklmnopqrstuvwxyz"},  // only the last 20
  };
  for (const Case& c : cases) EXPECT_EQ(A(WordBeforeCaret(U(c.before))), c.word) << c.before;
}

TEST(KeywordMatch, EntryForAWord) {
  const std::vector<std::u16string> entries = {U("Abs"), U("Exp"), U("LOG"), U("Print"), U("Run")};
  struct Case {
    const char* word;
    int index;
  } cases[] = {{"", 0}, {"a", 0}, {"abs", 0}, {"e", 1}, {"lo", 2}, {"LOGX", 3}, {"pr", 3}, {"zz", -1}};
  for (const Case& c : cases) EXPECT_EQ(MatchingKeywordIndex(entries, U(c.word)), c.index) << c.word;
}

TEST(OutputLocation, LinesThatNamePlaces) {
  OutputLocation error = ParseOutputLocation(U("  (Line=3, Pos=17, Error): bad.     File= /p/a.txt"));
  EXPECT_EQ(error.kind, OutputLocation::kFile);
  EXPECT_EQ(A(error.file), "/p/a.txt");
  EXPECT_TRUE(error.hasPosition);
  EXPECT_EQ(error.start, 17);
  EXPECT_EQ(error.end, -1);

  OutputLocation range = ParseOutputLocation(U("x (Pos=10-25) File= /p/b.rtf"));
  EXPECT_EQ(range.start, 10);
  EXPECT_EQ(range.end, 25);

  OutputLocation list = ParseOutputLocation(U("GDP (Data List, Matrix, No=12)"));
  EXPECT_EQ(list.kind, OutputLocation::kDataList);
  EXPECT_EQ(list.number, 12);

  EXPECT_EQ(ParseOutputLocation(U("Number of compiling error = 0")).kind, OutputLocation::kNone);
  EXPECT_EQ(ParseOutputLocation(U("File=")).kind, OutputLocation::kNone);
  EXPECT_FALSE(ParseOutputLocation(U("see File= /p/c.txt")).hasPosition);
}

TEST(OutputLocation, F4WrapsAndShiftF4GoesBack) {
  // Lines 1 and 4 of six name places.
  std::vector<int> tried;
  auto open = [&](int line) {
    tried.push_back(line);
    return line == 1 || line == 4 ? 1 : 0;
  };
  EXPECT_EQ(StepThroughLocations(5, 6, true, open), 1);  // the last line: start again at 0
  EXPECT_EQ(tried, (std::vector<int>{0, 1}));
  tried.clear();
  EXPECT_EQ(StepThroughLocations(0, 6, false, open), 1);  // line 0: start at the last line
  EXPECT_EQ(tried, (std::vector<int>{5, 4}));
  tried.clear();
  EXPECT_EQ(StepThroughLocations(1, 6, true, open), 1);
  EXPECT_EQ(tried, (std::vector<int>{2, 3, 4}));
  // No place anywhere: forward stops after a line beyond the end.
  tried.clear();
  EXPECT_EQ(StepThroughLocations(2, 4, true, [&](int line) {
              tried.push_back(line);
              return 0;
            }),
            0);
  EXPECT_EQ(tried, (std::vector<int>{3, 4, 5}));
}

TEST(OutputLocation, SearchedTermsAndDefinitionLines) {
  std::vector<std::u16string> terms = SearchedTerms(U("Searching ... \"gdp Or cons AND inv\""));
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(A(terms[0]), "gdp");
  EXPECT_EQ(A(terms[1]), "cons");
  EXPECT_EQ(A(terms[2]), "inv");

  const char* line = "GDP = C + I;          ----> File= a.txt ; Path= /p/a.txt ; Line=3 ; Pos=40";
  EXPECT_EQ(A(DefinitionLineEntry(U(line))), "--> File= a.txt ; Path= /p/a.txt ; Line=3 ; Pos=40");
  EXPECT_EQ(A(DefinitionLineFileText(U(line))), "File= a.txt ");
  EXPECT_EQ(DefinitionOfJumpLine(3), 1);
  EXPECT_EQ(DefinitionOfJumpLine(5), 1);
  EXPECT_EQ(DefinitionOfJumpLine(6), 2);
}

TEST(SimulationHelp, Statements) {
  SimulationHelpChoice none;
  EXPECT_EQ(BuildSimulationProgram(none), "Run MyModel([ ? To ? ], CBS_PARTIAL);");

  SimulationHelpChoice model;
  model.model = "Macro //m.txt";
  model.start = "1990";
  model.end = "2000";
  model.method = 2;
  EXPECT_EQ(BuildSimulationProgram(model), "LoadModel \"m.txt\";\r\nRun Macro ([1990 To 2000], CBS_FINAL);");

  SimulationHelpChoice forecast = model;
  forecast.method = kSimulationForecast;
  forecast.autoConstant = forecast.useActual = true;
  forecast.scenario = "High //M.TXT";  // the model's own file: no second LoadModel
  EXPECT_EQ(BuildSimulationProgram(forecast),
            "LoadModel \"m.txt\";\r\nRun Macro ([1990 To 2000], High , CBS_FORECAST + CBS_AUTO_CONST + "
            "CBS_USE_ACTUAL_Y);");
  forecast.scenario = "High //s.txt";
  forecast.autoConstant = forecast.useActual = false;
  forecast.useOther = true;
  EXPECT_EQ(BuildSimulationProgram(forecast),
            "LoadModel \"s.txt\";\r\nLoadModel \"m.txt\";\r\nRun Macro ([1990 To 2000], High , CBS_FORECAST) On "
            "OtherModel[ ];");
}

TEST(TextViewTip, LongScalarTextsBreakBeforeParenthesesAndLongTextsAreCut) {
  // A scalar's text of more than 50 characters: each "(" from the 50th
  // character of what is left on starts a line.
  const std::string scalar = std::string(52, 'a') + "(x=1)" + std::string(50, 'b') + "(y=2)";
  EXPECT_EQ(ShapeTextViewTip(scalar, TipSubject::kScalar),
            std::string(52, 'a') + "\n(x=1)" + std::string(50, 'b') + "\n(y=2)");
  // A "(" before the 50th character stays where it is, and so do short
  // texts and texts of other kinds.
  EXPECT_EQ(ShapeTextViewTip("s (a) = 1", TipSubject::kScalar), "s (a) = 1");
  EXPECT_EQ(ShapeTextViewTip(scalar, TipSubject::kOther), scalar);

  // Over the limit: cut, with the mark unless the text is a table's page.
  const std::string longText(kTextViewTipLimit + 10, 'm');
  EXPECT_EQ(ShapeTextViewTip(longText, TipSubject::kOther), std::string(kTextViewTipLimit, 'm') + "\n... ... ...");
  EXPECT_EQ(ShapeTextViewTip(longText, TipSubject::kTable), std::string(kTextViewTipLimit, 'm'));
  // The cut never splits a character.
  std::string wide(kTextViewTipLimit - 1, 'w');
  wide += "\xE6\x94\xB6\xE5\x85\xA5";
  const std::string cut = ShapeTextViewTip(wide, TipSubject::kOther);
  EXPECT_EQ(cut, std::string(kTextViewTipLimit - 1, 'w') + "\n... ... ...");
}

TEST(LongestLine, NamesTheFirstLongestLineAndItsLength) {
  struct Case {
    std::string_view text;
    long long line, length;
  };
  for (const Case& c : {Case{"", 1, 0}, Case{"ab\nabcd\nabcd\n", 2, 4}, Case{"abc", 1, 3}, Case{"\n\nxy", 3, 2}}) {
    const LongestLine longest = LongestLineOf(c.text);
    EXPECT_EQ(longest.line, c.line) << c.text;
    EXPECT_EQ(longest.length, c.length) << c.text;
  }
}
