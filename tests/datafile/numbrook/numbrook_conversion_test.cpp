// Model, case and report files of Numbrook as program text:
// the converted fixtures against their golden texts, which must compile,
// and the rules one by one on small files.
#include "datafile/numbrook/NumbrookConversion.h"

#include "lang/CompileRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "numbrook_fixture.h"

using namespace numbrook_test;

namespace {

// Ends in a slash, so the tests append a bare file name.
const std::string kFixtures = std::string(CB_TEST_DATA_DIR) + "/numbrook/";

class NumbrookConversionTest : public DataFileTest {
 protected:
  // Converts the text written as a file of the given name.
  std::string Convert(std::string (*converter)(const std::string&, int, const std::vector<std::string>&),
                      const std::string& name, const std::string& text, int number = 1) {
    // The converters take a path and read the file themselves, so the text goes to disk first. The
    // file name matters too: case and report conversion take the number of their Sub from its
    // extension.
    WriteBytes(Path(name), text);
    return converter(Path(name), number, {});
  }

  // Compiles the text as a program of a project whose data hold the
  // series (as after the import of the data set); the compile's message
  // lines on failure.
  static ::testing::AssertionResult Compiles(const std::string& text) {
    // The project is declared before the environment that points to it and so outlives it. The
    // recording host catches the compiler's messages, which become the failure text together with
    // the program.
    RecordingHost host;
    ScopedHost installed(host);
    CSymbolHouse project;
    for (const char* name : {"C", "Y", "I", "G", "R", "LR", "GDP", "X", "T", "Z", "CPI"})
      AddMatrix(project, name, Series({1, 2, 3}, TimePeriod(1990, 1, 1992, 1, 1), name));
    auto env = std::make_unique<CEnvironment>(&project, 0, 0, 0, text, 0);
    env->m_strCurrentFile = "converted.txt";
    const bool compiled = CompileProgram(*env);
    {
      // The environment is destroyed while it is still the current one, and the inner block then
      // ends the scope before the result is returned.
      CurrentEnvironmentScope current(env.get());
      env.reset();
    }
    if (compiled) return ::testing::AssertionSuccess();
    std::string lines;
    for (const std::string& call : host.CallsTo("AppendMessageText")) lines += call + "\n";
    return ::testing::AssertionFailure() << lines << "--- text ---\n" << text;
  }
};

TEST_F(NumbrookConversionTest, FixturesGiveTheirGoldenTextsWhichCompile) {
  struct Case {
    std::string (*converter)(const std::string&, int, const std::vector<std::string>&);
    const char* file;
    const char* golden;
  };
  const Case cases[] = {
      {&ConvertNumbrookModel, "M01", "M01.golden"},
      {&ConvertNumbrookCase, "C01", "C01.golden"},
      {&ConvertNumbrookReport, "P01", "P01.golden"},
  };
  for (const Case& c : cases) {
    // Number 3 is passed to each converter, and the text must match the golden file byte for byte,
    // line ends included.
    const std::string text = c.converter(kFixtures + c.file, 3, {"OLD", "NEW"});
    EXPECT_EQ(text, ReadBytes(kFixtures + c.golden)) << c.file;
    EXPECT_TRUE(Compiles(text)) << c.file;
    // With CB_WRITE_GOLDEN set the golden file is rewritten after the comparison, so a run that
    // changes it still reports the difference and the next run compares with the new text.
    if (std::getenv("CB_WRITE_GOLDEN")) WriteBytes(kFixtures + c.golden, text);
  }
}

TEST_F(NumbrookConversionTest, ModelLinesBecomeStatements) {
  struct Case {
    const char* what;
    const char* file;
    const char* body;
  };
  // A leading line number is dropped, and a line that then starts with an operator continues the
  // statement above, unless a comment line stands between: then "+ Z" is left as a line of its
  // own. A number 1 to 4 in brackets after a name is a lag and turns negative, X(3) to X(-3),
  // while X(5), the argument in LOG(1) and the bare bracket in 2*(1) stay as they are.
  const Case cases[] = {
      {"continued line", "1 Y = A*X(1)\n2 + B\n", "Y = A*X(-1)+ B;\n"},
      {"functions keep their argument", "1 Y = LOG(1) + EXP(2)*X(2)\n", "Y = LOG(1) + EXP(2)*X(-2);\n"},
      {"lags 1 to 4 only", "1 Y = X(3) + X(4) + X(5) + 2*(1)\n", "Y = X(-3) + X(-4) + X(5) + 2*(1);\n"},
      {"no line number keeps the first word", "Y = X + 1\n", "Y = X + 1;\n"},
      {"comments", "' head\n1 Y = X ' note\n", "// head\nY = X; // note\n"},
      {"continuation after a comment line", "1 Y = X\n' c\n2 + Z\n", "Y = X;\n// c\n+ Z;\n"},
      {"hash lines are statements", "1 #OPTION\n", "#OPTION;\n"},
      {"blank lines dropped", "\n   \n1 Y = 1\r\n", "Y = 1;\n"},
  };
  for (const Case& c : cases) {
    // The number 7 must come back in the heading as Model7. Heading and end are cut off below, so
    // each case states just its body.
    const std::string text = Convert(&ConvertNumbrookModel, "m", c.file, 7);
    const std::string head = "Model Model7\n\n";
    ASSERT_TRUE(text.starts_with(head)) << c.what << ": " << text;
    const std::size_t end = text.find("\nEnd Model;\n\n");
    ASSERT_NE(end, std::string::npos) << c.what;
    EXPECT_EQ(text.substr(head.size(), end - head.size()), c.body) << c.what;
  }
  // Compared whole, to fix the commented-out Run lines that follow the model. A file with just a
  // comment still makes a model; an empty, blank or absent one gives no text at all.
  const std::string comments = Convert(&ConvertNumbrookModel, "m", "' only a comment\n");
  EXPECT_EQ(comments,
            "Model Model1\n\n// only a comment\n\nEnd Model;\n\n"
            "\n\n//Run Model1([StartYear? To EndYear?], CBS_PARTIAL);\n"
            "\n\n//Run Model1([StartYear? To EndYear?], CBS_TOTAL);\n"
            "\n\n//Run Model1([StartYear? To EndYear?], CBS_FINAL);\n"
            "\n\n//Run Model1([StartYear? To EndYear?], CaseName?, CBS_FORECAST? + CBS_AUTO_CONST? + "
            "CBS_USE_ACTUAL_Y? + CBS_USE_ACTUAL_X?);");
  EXPECT_EQ(Convert(&ConvertNumbrookModel, "m", ""), "");
  EXPECT_EQ(Convert(&ConvertNumbrookModel, "m", "\n  \n"), "");
  EXPECT_EQ(ConvertNumbrookModel(Path("absent"), 1, {}), "");
}

TEST_F(NumbrookConversionTest, CaseLinesBecomePeriodAssignments) {
  struct Case {
    const char* line;
    const char* statement;
  };
  // Key words starting with CON put "Const +" before the period and those starting with EXO do
  // not. The rest picks the form: C one value, L a list between bars, R DotFreq, I DeltFreq, ADD a
  // change to the variable itself, where -5 gives X-5 and not X+-5. Letter case does not matter,
  // 1990:1 becomes 1990.1, and a quote before the key word turns the statement into a comment.
  const Case cases[] = {
      {"1 CONC,GDP,1990:1,1995:4,100", "Const + [1990.1 To 1995.4] GDP = 100;\r\n"},
      {"1 'CONC,GDP,1990:1,1995:4,100", "// Const + [1990.1 To 1995.4] GDP = 100;\r\n"},
      {"1 EXOL,GDP,1990,1992,1,2,3", "[1990 To 1992] GDP = |1,2,3|;\r\n"},
      {"1 conl,GDP,1990,1992,1,2,3", "Const + [1990 To 1992] GDP = |1,2,3|;\r\n"},
      {"1 EXOR,X,1990,1991,0.1", "[1990 To 1991] DotFreq(X) = 0.1;\r\n"},
      {"1 CONI,X,1990,1991,2", "Const + [1990 To 1991] DeltFreq(X) = 2;\r\n"},
      {"1 EXOADD,X,1990,1991,5", "[1990 To 1991] X = X+5;\r\n"},
      {"1 EXOADD,X,1990,1991,-5", "[1990 To 1991] X = X-5;\r\n"},
      {"1 EXOC,X,1990,1991,5   ", "[1990 To 1991] X = 5;\r\n"},
      {"1 OTHER,X,1990,1991,5", ""},
      {"1 EXOC,X,1990,1991", ""},
  };
  for (const Case& c : cases) {
    const std::string text = Convert(&ConvertNumbrookCase, "case.c07", std::string(c.line) + "\n");
    // An unknown key word or a missing value leaves no statement, and then the Sub around it is
    // left out too.
    if (*c.statement == '\0') {
      EXPECT_EQ(text, "") << c.line;
      continue;
    }
    // The name Case07 comes from the extension c07, not from the number 1 that Convert passes.
    EXPECT_EQ(text, std::string("Sub Case07( )\n\n") + c.statement + "\nEnd Sub;\n\n") << c.line;
  }
  EXPECT_EQ(ConvertNumbrookCase(Path("absent"), 1, {}), "");
}

TEST_F(NumbrookConversionTest, ReportLinesBecomeAFormatAndReportStatements) {
  // The C line is read in pairs, so A,1,B,2 becomes A^1,B^2 and the last C, which has no partner,
  // is dropped.
  EXPECT_EQ(Convert(&ConvertNumbrookReport, "rep.r05", "F,%8.1f\nC,A,1,B,2,C\n"),
            "Sub Report05( )\n\n\tFormat fmt = \"%8.1f,A^1,B^2\";\r\n\t\nEnd Sub;\n\n");
  // Table lines join into one statement; a ratio line completes the format call.
  EXPECT_EQ(Convert(&ConvertNumbrookReport, "rep.r05", "F,f\nC\nx,TITL,T1\nx,TABL,A\nx,TABL,B\nx,RATIO\n"),
            "Sub Report05( )\n\n\tFormat fmt = \"f\";\r\n\tFormat(fmt, 1) Report (\"T1\") A,B;\r\n\t\nEnd Sub;\n\n");
  EXPECT_EQ(Convert(&ConvertNumbrookReport, "rep.r05", ""), "");
  EXPECT_EQ(ConvertNumbrookReport(Path("absent"), 1, {}), "");
}

}  // namespace
