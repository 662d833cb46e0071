// Tokens of the language scanner: numbers, operators, comments, strings,
// key words, names and their kinds, positions, the cancel poll.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "lang/LanguageScanner.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

struct Scanned {
  int code;
  std::string text;  // the lexeme
  double number;
  void* pointer;     // variable or quoted text, by the token
  SourceLocation location;

  CVariable* variable() const { return static_cast<CVariable*>(pointer); }
};

// A program window's environment over a project house, made current.
class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    ResetTokenPosition();
    CrossReference() = CrossRefState{};
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }
  void TearDown() override {
    scope_.reset();
    env_.reset();
    CrossReference() = CrossRefState{};
  }

  std::vector<Scanned> Scan(const std::string& text) {
    std::istringstream in(text);
    CLanguageScanner scanner(&in);
    std::vector<Scanned> out;
    for (int guard = 0; guard < 1000000; ++guard) {
      int code = scanner.yylex();
      if (code == 0) break;
      const ParseValue& v = CurrentTokenValue();
      out.push_back({code, scanner.YYText(), v.number, v.pointer, v.location});
    }
    return out;
  }

  std::vector<int> Codes(const std::string& text) {
    std::vector<int> codes;
    for (const Scanned& s : Scan(text)) codes.push_back(s.code);
    return codes;
  }

  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> scope_;
};

constexpr int kName = tok::BLANK_NAME;

TEST_F(ScannerTest, TokenCodesOfEdgeCases) {
  struct Case {
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {"A.B A&B A.B.C", {kName, kName, kName}},
      {"A . B", {kName, '.', kName}},
      {"X.5", {kName, tok::DOUBLE}},
      {"12abc", {tok::INTEGER, kName}},
      {"$A", {'$', kName}},
      {"5. .5 .", {tok::DOUBLE, tok::DOUBLE, '.'}},
      {"1e", {tok::INTEGER, kName}},
      {"x'''", {kName, tok::INVER, tok::TRANS}},
      {"***", {tok::MMULT, '*'}},
      {"=<", {'=', '<'}},
      {"== != <> >= <= -- ++ '", {tok::EQ, tok::NOTEQ, tok::NOTEQ, tok::GE, tok::LE,
                                   tok::MINUSMINUS, tok::PLUSPLUS, tok::TRANS}},
      {"if IF If IfX If.X", {tok::IF, tok::IF, tok::IF, kName, kName}},
      {"#x = 1;\ny", {kName}},
      {"a;\n#x = 1;\ny", {kName, ';', kName}},
      {" #x", {'#', kName}},
      {"a /* // /* */ b", {kName, kName}},
      {"a /* x ** y */ b", {kName, kName}},
      {"a // c\nb !! c\nd !/ c\ne", {kName, kName, kName, kName}},
      {"a /* never closed", {kName}},
      {"\"ab\nc\" \"\"", {tok::quoted_string, tok::quoted_string}},
      {"\"a\"\"b\"", {tok::quoted_string, tok::quoted_string}},
      {"\"abc", {'"', kName}},
      {"[X]", {'[', kName, ']'}},
      {"a\fb", {kName, kName}},
      {"Const Head Matrix Table4D", {tok::CONSTANT, tok::HEAD, tok::MATRIX, tok::TABLE4D}},
      {"sin SQR Now Rnd SRnd Pow DGamma",
       {tok::FUNCTION, tok::FUNCTION, tok::FUNCTIONSTR, tok::FUNCTION0, tok::FUNCTION_INT,
        tok::FUNCTION2, tok::FUNCTION3}},
      {"x; Return; y = 1;", {kName, ';'}},
      {"\xff", {0xFF}},
      {"\x80 a", {0x80, kName}},
      // Malformed UTF-8 is no part of a name: each byte stands alone, as its
      // unsigned value (a negative code would end the input).
      {"a\xE4\xB8", {kName, 0xE4, 0xB8}},
      {"\xE4\n", {0xE4}},
      {"\xC0\x80", {0xC0, 0x80}},
      {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},
      // Cut constructs at the end of the text.
      {"[ x", {'[', kName}},
      {"x.[", {kName, '.', '['}},
      {"1e+", {tok::INTEGER, kName, '+'}},
      {"/*", {}},
      {"#", {}},
      {"!", {'!'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Codes(c.text), c.codes);
  }
}

TEST_F(ScannerTest, NumbersCarryTheirValue) {
  struct Case {
    const char* text;
    int code;
    double value;
  } cases[] = {
      {"1990.3", tok::DOUBLE, 1990.3}, {"1e-5", tok::INTEGER, 1e-5},
      {".5", tok::DOUBLE, 0.5},        {"5.", tok::DOUBLE, 5.0},
      {"5E+3", tok::INTEGER, 5000.0},  {"1.e2", tok::DOUBLE, 100.0},
      {"007", tok::INTEGER, 7.0},      {"2.5e-1", tok::DOUBLE, 0.25},
      {"1e999", tok::INTEGER, HUGE_VAL}, {"1e-999", tok::INTEGER, 0.0},
      {"CBR_RHO", tok::INTEGER, 15.0}, {"cbc_transpose_not", tok::INTEGER, 1.0},
      {"Scalar", tok::SCALAR, tok::SCALAR}, {"PARAM", tok::PARAM, tok::PARAM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Scanned> s = Scan(c.text);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].code, c.code);
    EXPECT_EQ(s[0].number, c.value);
  }
}

TEST_F(ScannerTest, StringsAndNamesKeepTheirText) {
  std::vector<Scanned> s = Scan("\"a\nb\" Größe 价格.x a€b \"\"");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_STREQ(static_cast<const char*>(s[0].pointer), "a\nb");
  EXPECT_STREQ(static_cast<const char*>(s[4].pointer), "");
  const char* names[] = {"Größe", "价格.x", "a€b"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(s[i + 1].variable(), nullptr);
    EXPECT_EQ(s[i + 1].code, tok::BLANK_NAME);
    EXPECT_EQ(s[i + 1].variable()->GetName(), names[i]);
  }
}

// Every Unicode space separates tokens as a blank does, at a line start,
// between tokens, in a run with blanks and next to a name, and counts as one
// character of the line; other characters beyond ASCII stay in names.
TEST_F(ScannerTest, UnicodeSpacesAreWhiteSpace) {
  const char* spaces[] = {"\u00A0", "\u1680", "\u2000", "\u2006", "\u200A", "\u202F",
                          "\u205F", "\u3000", "\uFEFF"};
  ResetTokenPosition();
  const std::vector<Scanned> plain = Scan("  y =  x *  2;\n PRINT y;");
  for (const char* space : spaces) {
    const std::string u = space;
    ResetTokenPosition();
    const std::vector<Scanned> s = Scan(u + " y" + u + "=" + u + u + "x *" + u + " 2;\n" + u + "PRINT" + u + "y;");
    ASSERT_EQ(s.size(), plain.size()) << u;
    for (std::size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].code, plain[i].code) << u << " token " << i;
      EXPECT_EQ(s[i].text, plain[i].text) << u << " token " << i;
      EXPECT_EQ(s[i].location.startChar, plain[i].location.startChar) << u << " token " << i;
    }
  }
  const std::vector<Scanned> names = Scan("a\u2010b \u00B7c");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].text, "a\u2010b");
  EXPECT_EQ(names[1].text, "\u00B7c");
}

TEST_F(ScannerTest, EveryKeyWordReachesTheParserAsItsToken) {
  for (const KeywordRow* row = KeywordTable(); row->spelling; ++row) {
    SCOPED_TRACE(row->spelling);
    std::vector<int> expected;
    if (row->token != tok::RETURN) expected.push_back(row->token);  // Return ends the input
    EXPECT_EQ(Codes(row->spelling), expected);
  }
}

// Lines from 1; characters from the start of the text, a non-ASCII
// character counting once; byte offsets count bytes; a carriage return
// takes no position.
TEST_F(ScannerTest, TokenLocations) {
  std::vector<Scanned> s = Scan("é = 1;\r\n  \"ü\" xy\n#c\nz");
  struct Expected {
    int line, startChar, endChar, startByte, endByte;
  } expected[] = {
      {1, 0, 0, 0, 1},      // é
      {1, 2, 2, 3, 3},      // =
      {1, 4, 4, 5, 5},      // 1
      {1, 5, 5, 6, 6},      // ;
      {2, 9, 11, 11, 14},   // "ü"
      {2, 13, 14, 16, 17},  // xy
      {4, 19, 19, 22, 22},  // z
  };
  ASSERT_EQ(s.size(), std::size(expected));
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(s[i].text);
    EXPECT_EQ(s[i].location.line, expected[i].line);
    EXPECT_EQ(s[i].location.startChar, expected[i].startChar);
    EXPECT_EQ(s[i].location.endChar, expected[i].endChar);
    EXPECT_EQ(s[i].location.startByte, expected[i].startByte);
    EXPECT_EQ(s[i].location.endByte, expected[i].endByte);
  }
}

TEST(TokenLocationTest, CarriageReturnCountsInLengthButNotInPosition) {
  ResetTokenPosition(5);
  TokenPosition().charPos = 10;
  TokenPosition().byteOffset = 20;
  EXPECT_EQ(AdvanceTokenLocation("ab\r\n"), 24);
  const TokenPositionState& s = TokenPosition();
  EXPECT_EQ(s.line, 6);
  EXPECT_EQ(s.column, 0);
  EXPECT_EQ(s.charPos, 13);
  EXPECT_EQ(s.location.startChar, 9);
  EXPECT_EQ(s.location.endChar, 12);
  EXPECT_EQ(s.location.startByte, 20);
  EXPECT_EQ(s.location.endByte, 23);
  ResetTokenPosition();
}

// A name scans as its variable's current kind: the parser's kind change is
// seen by the next occurrence; the environment's own house wins over the
// project's.
TEST_F(ScannerTest, NamesScanAsTheirVariablesKind) {
  std::vector<Scanned> first = Scan("x");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].code, tok::BLANK_NAME);
  CVariable* x = first[0].variable();
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(env_->m_pHouse->GetVariable("X"), x);

  x->m_nKind = tok::SCALAR_NAME;  // as the assignment x = 1 does
  std::vector<Scanned> again = Scan("X x");
  ASSERT_EQ(again.size(), 2u);
  for (const Scanned& s : again) {
    EXPECT_EQ(s.code, tok::SCALAR_NAME);
    EXPECT_EQ(s.variable(), x);
  }

  CVariable* gdp = project_.DeclareVariable("Gdp", tok::MATRIX_NAME);
  std::vector<Scanned> fromProject = Scan("gdp");
  ASSERT_EQ(fromProject.size(), 1u);
  EXPECT_EQ(fromProject[0].code, tok::MATRIX_NAME);
  EXPECT_EQ(fromProject[0].variable(), gdp);
  EXPECT_EQ(env_->m_pHouse->GetVariable("GDP"), nullptr);

  CVariable* own = env_->m_pHouse->DeclareVariable("gdp2", tok::STRING_NAME);
  project_.DeclareVariable("GDP2", tok::MATRIX_NAME);
  std::vector<Scanned> shadowed = Scan("Gdp2");
  ASSERT_EQ(shadowed.size(), 1u);
  EXPECT_EQ(shadowed[0].variable(), own);
  EXPECT_EQ(shadowed[0].code, tok::STRING_NAME);
}

// A silent environment (a typed expression) sees the project's data.
TEST_F(ScannerTest, SilentEnvironmentLooksUpTheData) {
  CVariable* gdp = project_.DeclareVariable("Gdp", tok::MATRIX_NAME);
  std::unique_ptr<CEnvironment> silent = CEnvironment::CEnvironmentSilent(&project_, "", 0, 0);
  CurrentEnvironmentScope scope(silent.get());
  std::vector<Scanned> s = Scan("GDP newName");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].code, tok::MATRIX_NAME);
  EXPECT_EQ(s[0].variable(), gdp);
  EXPECT_EQ(s[1].code, tok::BLANK_NAME);
  EXPECT_EQ(silent->m_pHouse->GetVariable("NEWNAME"), s[1].variable());
  EXPECT_EQ(project_.GetVariable("NEWNAME"), nullptr);
}

TEST_F(ScannerTest, ArrayNamesAreClassifiedByTheirFirstMember) {
  CVariable* region = env_->m_pHouse->DeclareVariable("Region", tok::SET_NAME);
  auto* members = new SetValue;
  members->m_aMembers = {"North", "South"};
  region->StoreValue(VariableValue(static_cast<const void*>(members)));
  env_->m_pHouse->DeclareVariable("GDP.South", tok::MATRIX_NAME);
  env_->m_pHouse->DeclareVariable("PopNorth", tok::SCALAR_NAME);
  // Two sets: the last component varies fastest (a1.b2 comes before a2.b1).
  for (const char* name : {"SetA", "SetB"}) {
    CVariable* set = env_->m_pHouse->DeclareVariable(name, tok::SET_NAME);
    auto* value = new SetValue;
    value->m_aMembers = {std::string(1, name[3]) + "1", std::string(1, name[3]) + "2"};
    set->StoreValue(VariableValue(static_cast<const void*>(value)));
  }
  env_->m_pHouse->DeclareVariable("X.A2.B1", tok::SCALAR_NAME);
  env_->m_pHouse->DeclareVariable("X.A1.B2", tok::C2DTABLE_NAME);
  env_->m_pHouse->DeclareVariable("YA2B1", tok::STRING_NAME);

  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"GDP.[Region]", tok::ARRAY_MATRIX_NAME},   // GDP.North absent, GDP.South found
      {"Pop&[ Region ]", tok::ARRAY_SCALAR_NAME},  // PopNorth
      {"Wage.[Region]", tok::ARRAY_NAME},          // no member exists
      {"[Region].GDP", tok::ARRAY_NAME},           // one bracket: only North, South tried
      {"X.[SetA].[SetB]", tok::ARRAY_C2DTABLE_NAME},
      {"Y&[SetA]&[SetB]", tok::ARRAY_STRING_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Scanned> s = Scan(c.text);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].code, c.code);
    ASSERT_NE(s[0].variable(), nullptr);
    EXPECT_EQ(s[0].variable()->GetName(), c.text);
  }

  // Met again, the array name is found and keeps the kind it got.
  env_->m_pHouse->DeclareVariable("Wage.North", tok::MATRIX_NAME);
  EXPECT_EQ(Codes("Wage.[Region]"), std::vector<int>{tok::ARRAY_NAME});
}

TEST_F(ScannerTest, ArrayNameOfAKindWithoutArrayFormIsAnError) {
  CVariable* region = env_->m_pHouse->DeclareVariable("R", tok::SET_NAME);
  auto* members = new SetValue;
  members->m_aMembers = {"A"};
  region->StoreValue(VariableValue(static_cast<const void*>(members)));
  env_->m_pHouse->DeclareVariable("M.A", tok::MODEL_NAME);
  Process().runFlag = 1;
  EXPECT_THROW(Scan("M.[R]"), CalcError);
  EXPECT_STREQ(env_->m_szMessage.data(),
               "M.[R] is not a Array_Name of String, nor Scalar nor Matrix");
}

// The cancel poll runs at every line end of the normal state, not in
// comments, and not at all with fast calculation on.
TEST_F(ScannerTest, CancelPollAtLineEnds) {
  struct Case {
    const char* text;
    int fast;
    std::size_t polls;
  } cases[] = {
      {"a\nb\n\nc", 0, 3},
      {"#c\nx", 0, 1},
      {"/*\n\n*/ x // c\n", 0, 0},
      {"a\nb\n", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingHost host;
    ScopedHost installed(host);
    Process().options.fastCalculation = c.fast;
    Scan(c.text);
    EXPECT_EQ(host.CallsTo("CheckCancel").size(), c.polls);
  }
  Process().options.fastCalculation = 0;
}

TEST_F(ScannerTest, CancelEndsTheScanWithAnError) {
  RecordingHost host;
  ScopedHost installed(host);
  host.cancelAtPoll = 2;
  Process().runFlag = 1;
  std::istringstream in("a\nb\nc\n");
  CLanguageScanner scanner(&in);
  EXPECT_EQ(scanner.yylex(), kName);
  EXPECT_EQ(scanner.yylex(), kName);
  EXPECT_THROW(scanner.yylex(), CalcError);
  EXPECT_STREQ(env_->m_szMessage.data(), "Calculation Cancelled...");
}

TEST_F(ScannerTest, PauseDuringTheCompileSetsTheStepFlag) {
  RecordingHost host;
  ScopedHost installed(host);
  host.pauseAtPoll = 2;
  std::istringstream in("a\nb\nc");
  CLanguageScanner scanner(&in);
  EXPECT_EQ(scanner.yylex(), kName);
  EXPECT_EQ(scanner.yylex(), kName);
  EXPECT_EQ(env_->m_bStep, 0);
  EXPECT_EQ(scanner.yylex(), kName);
  EXPECT_EQ(env_->m_bStep, 1);
}

// In cross-reference mode Return is a token, and a statement that assigns
// to a new name and fails after its "=" still leaves an assignment node.
TEST_F(ScannerTest, CrossReferenceMode) {
  CrossReference().active = true;
  std::istringstream in("y = + ; Return;");
  CLanguageScanner scanner(&in);
  ASSERT_EQ(scanner.yylex(), kName);
  CVariable* y = CurrentTokenValue().variable();
  EXPECT_EQ(scanner.yylex(), '=');
  EXPECT_TRUE(CrossReference().sawAssign);
  EXPECT_EQ(scanner.yylex(), '+');
  CrossReference().errorAfterAssign = true;  // as the parse-error routine marks it
  EXPECT_EQ(scanner.yylex(), ';');
  ProgramNode* node = env_->NodeChainHead();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->Is(42, 43));
  EXPECT_EQ(node->child1.variable(), y);
  EXPECT_EQ(node->location.startChar, 0);
  EXPECT_EQ(node->location.endChar, 5);  // the ";" at 6, one less
  EXPECT_FALSE(CrossReference().sawAssign);
  EXPECT_FALSE(CrossReference().errorAfterAssign);
  EXPECT_EQ(CrossReference().savedName.pointer, nullptr);
  EXPECT_EQ(scanner.yylex(), tok::RETURN);
  EXPECT_EQ(scanner.yylex(), ';');
  EXPECT_EQ(scanner.yylex(), 0);
}

// Hostile bytes end in tokens, never outside the text.
TEST_F(ScannerTest, ArbitraryBytesScanWithinTheText) {
  const char alphabet[] = "aZ_9.&$[] \t\r\n\f#/*!'\"=<>e+-\xC3\xA9\xE4\xB8\x80\xFF";
  std::uint32_t state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = 0, n = round % 48; i < n; ++i) {
      state = state * 1664525u + 1013904223u;
      text += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    ResetTokenPosition();
    for (const Scanned& s : Scan(text)) {
      ASSERT_GE(s.location.startByte, 0);
      ASSERT_LT(s.location.endByte, static_cast<int>(text.size()));
      ASSERT_EQ(text.compare(static_cast<std::size_t>(s.location.startByte), s.text.size(), s.text), 0);
    }
  }
}

// Text longer than one read of the stream: tokens and positions run on
// across the reads; a restarted scanner reads its new stream from the start.
TEST_F(ScannerTest, LongTextsAndRestart) {
  std::string text = "\"" + std::string(CLanguageScanner::kReadSize + 5, 'q') + "\"";
  for (int i = 0; i < 3000; ++i) text += " name" + std::to_string(i) + " = 1.5;\n";
  std::vector<Scanned> s = Scan(text);
  ASSERT_EQ(s.size(), 1u + 4 * 3000);
  EXPECT_EQ(s[0].code, tok::quoted_string);
  EXPECT_EQ(s.back().location.line, 3000);
  EXPECT_EQ(s.back().location.endByte, static_cast<int>(text.size()) - 2);

  std::istringstream a("first second"), b("third");
  CLanguageScanner scanner(&a);
  ASSERT_EQ(scanner.yylex(), kName);
  scanner.yyrestart(&b);
  ASSERT_EQ(scanner.yylex(), kName);
  EXPECT_STREQ(scanner.YYText(), "third");
  EXPECT_EQ(scanner.yylex(), 0);
}

}  // namespace

// Texts a program can write as one name, and texts it cannot (as the
// scanner would cut them into several tokens or refuse them).
TEST(NameText, WhatTheScannerReadsAsOneName) {
  for (const char* name : {"gdp", "_a", "a1$", "\xE5\x9B\xBD\xE5\x86\x85", "x\xE5\x9B\xBD" "2"})
    EXPECT_TRUE(IsNameText(name)) << name;
  for (const char* text : {"", "1a", "$a", "a b", "(cp, gdp) cp", "a-b", "a.b", "\xE5\x9B", "a\n"})
    EXPECT_FALSE(IsNameText(text)) << text;
}
