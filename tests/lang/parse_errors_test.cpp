// Parse errors: counting, recovery, the texts built from the last token,
// stack limits, and errors raised by actions.
#include "tests/lang/parse_fixture.h"

#include "lang/ParserActions.h"
#include "matrix/RaiseError.h"

TEST_F(ParseTest, EmptyProgramsGiveNoList) {
  for (const char* program : {"", ";", ";;;"}) {
    SetUp();
    EXPECT_EQ(Parse(program), nullptr) << program;
    EXPECT_EQ(result_, 0) << program;
    EXPECT_EQ(Errors(), 0) << program;
  }
}

TEST_F(ParseTest, ThreeIndependentErrorsCountThree) {
  Parse("x = 1;\nPRINT 1 +;\ny = 2;\nPRINT * 3;\nz = 3;\nPRINT );\nw = 4;");
  EXPECT_EQ(Errors(), 3);
  EXPECT_EQ(result_, 0);
}

TEST_F(ParseTest, AStrayByteIsAnErrorNotTheEndOfTheProgram) {
  // Bytes the language does not know (a lone 0xFE, a control byte, a NUL)
  // must not end the input silently and drop the statements after them:
  // each is an error, and the error after it is found too.
  using namespace std::string_literals;
  for (const std::string& stray : {"\xFE"s, "\x01"s, "\0"s}) {
    SetUp();
    Parse("PRINT 1;\n" + stray + " PRINT 2;\nPRINT 1 +;\n");
    EXPECT_EQ(Errors(), 2) << int(static_cast<unsigned char>(stray[0]));
    if (stray == "\0"s) {
      ASSERT_FALSE(Messages().empty());
      EXPECT_NE(Messages().front().find("a NUL byte"), std::string::npos) << Messages().front();
    }
  }
}

TEST_F(ParseTest, StatementsBeforeAnErrorInTheSameListAreDropped) {
  auto statements = Statements(Parse("a = 1; b = 2; PRINT 1 +; c = 3; d = 4;"));
  EXPECT_EQ(Errors(), 1);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0]->child1.variable(), Var("c"));
  EXPECT_EQ(statements[1]->child1.variable(), Var("d"));
}

TEST_F(ParseTest, ErrorTextsFollowTheLastToken) {
  const struct {
    const char* program;
    const char* text;
  } cases[] = {
      // an undeclared name with the bare message
      {"PRINT (foo);", "Syntax error. Symobl type unknown: foo"},
      // a known name
      {"PRINT (sb);", "parse error: reading symbol name sb"},
      // a key word: the scanner's token text
      {"PRINT (TO);", "parse error, Check \"TO\" "},
      // few expected tokens are listed, followed by the current token
      {"SUB MODEL 5;", "parse error, expecting `SUB_NAME' or `MODEL_NAME' before 5"},
  };
  for (const auto& c : cases) {
    SetUp();
    Declare("sb", tok::SUB_NAME);
    Parse(c.program);
    EXPECT_EQ(Errors(), 1) << c.program;
    ASSERT_FALSE(Messages().empty()) << c.program;
    EXPECT_EQ(Messages().front(), c.text) << c.program;
  }
}

TEST_F(ParseTest, SilentEnvironmentsCountButWriteNothing) {
  MakeEnvironment(true);
  Parse("PRINT 1 +; LOADMODEL \"m.txt\";");
  EXPECT_EQ(Errors(), 3);  // the syntax error and both LOADMODEL refusals
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParseTest, DeepNestingOverflowsTheStack) {
  std::string program = "PRINT " + std::string(11000, '(') + "1" + std::string(11000, ')') + ";";
  Parse(program);
  EXPECT_EQ(result_, 2);
  EXPECT_EQ(Errors(), 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().front().find("parser stack overflow"), std::string::npos) << Messages().front();
  EXPECT_EQ(LiveParserStackBlocks(), 0u);
}

TEST_F(ParseTest, ActionErrorsUnwindWithoutLeakingStacks) {
  // A statement run at parse time raises a calculation error from deep in
  // a grown stack.
  ParseTimeServicesHooks().runNode = [](CEnvironment&, ProgramNode*) { throw CalcError(); };
  std::string nested;
  for (int i = 0; i < 120; ++i) nested += "IF 1 THEN ";
  nested += "OPTION TIME = ON;";
  for (int i = 0; i < 120; ++i) nested += " END IF;";
  EXPECT_THROW(Parse(nested), CalcError);
  for (auto& m : Messages()) ADD_FAILURE() << m;
  EXPECT_EQ(LiveParserStackBlocks(), 0u);
}

TEST_F(ParseTest, SemanticMessagesCountAsParseErrors) {
  Declare("z", tok::SCALAR_NAME);
  Declare("r1", tok::REGRESS_EQ_NAME);
  Declare("t2", tok::C2DTABLE_NAME);
  Declare("t3", tok::C3DTABLE_NAME);
  Declare("mm", tok::MATRIX_NAME);
  const struct {
    const char* program;
    int errors;
    const char* text;  // start of the first message, or null
  } cases[] = {
      {"OLS 2*z;", 1, "Only the method ML can maximize a scalar expression"},
      {"ML 2*z;", 0, nullptr},
      {"y = SCALAR r1[16];", 1, "Index to get a scalar from a regression result is out of range"},
      {"y = SCALAR r1[17];", 0, nullptr},
      {"PRINT DOT(z);", 1, "Delt() and Dot( )dont call while silence"},
      {"PRINT <t3[1]>;", 0, nullptr},
      {"PRINT <t3>;", 1, "Only 2D-table can be turned to a matrix"},
      {"PRINT <t2[1]>;", 2, "2D-dimension t2 has no child tables."},
      {"PRINT <t2 + t3>;", 2, "Not compatible tables found."},
      {"PRINT <t2 + mm>;", 0, nullptr},
      {"q = SAR(1);", 1, "SAR() has not been implemented."},
  };
  for (const auto& c : cases) {
    RecordedErrorLines().clear();
    const int before = Errors();
    Parse(c.program);
    EXPECT_EQ(Errors() - before, c.errors) << c.program;
    if (c.text) {
      ASSERT_FALSE(Messages().empty()) << c.program;
      EXPECT_EQ(Messages().front().rfind(c.text, 0), 0u) << c.program << ": " << Messages().front();
    }
  }
}

TEST_F(ParseTest, CrossReferenceModeMarksAFailedAssignmentAndSkipsElseChains) {
  CrossReference().active = true;
  ProgramNode* node = Only("a = 1; IF a THEN x = 1; ELSEIF a THEN x = 2; ELSE x = 3; END IF;");
  ASSERT_TRUE(node && node->Is(Statement_Type, If_Node));
  EXPECT_EQ(node->child2.node(), nullptr);

  // The error after the "=" marks the statement; at its ";" the scanner
  // records the new name as assigned.
  Parse("q = (foo);");
  bool assignedNameNode = false;
  ForEachNodeInChain(env_->NodeChainHead(), [&](ProgramNode* n) {
    if (n->Is(ElementAssign_Type, Assigned_Name_Node) && n->child1.variable() == Var("q")) assignedNameNode = true;
  });
  EXPECT_TRUE(assignedNameNode);
}
