// The in-line data block: values fill rows across the targets, time marks
// close rows, the buffer grows in steps of 1000.
#include "tests/lang/parse_fixture.h"

#include "lang/NumberBuffer.h"
#include "matrix/Matrix.h"

namespace {
std::vector<double> Values(CVariable* v) {
  std::vector<double> out;
  if (!v || !v->GetMatrix()) return out;
  const Matrix* m = v->GetMatrix();
  out.assign(m->data(), m->data() + m->element_count());
  return out;
}
}  // namespace

TEST_F(ParseTest, DataBlocksFillTheirTargets) {
  const struct {
    const char* program;
    std::vector<double> a, b;
  } cases[] = {
      {"LOADDATA a b 1 2 3 4 END LOADDATA;", {1, 3}, {2, 4}},
      {"LOADDATA a b 1 2 3 END LOADDATA;", {1, 3}, {2, 0}},
      {"LOADDATA a, b -1 +2.5 [1991] 3 [1992] 5 6 END LOADDATA;", {-1, 3, 5}, {2.5, 0, 6}},
  };
  for (const auto& c : cases) {
    SetUp();
    Parse(c.program);
    EXPECT_EQ(Errors(), 0) << c.program;
    ASSERT_NE(Var("a"), nullptr);
    EXPECT_EQ(Var("a")->m_nKind, tok::MATRIX_NAME);
    EXPECT_EQ(Values(Var("a")), c.a) << c.program;
    EXPECT_EQ(Values(Var("b")), c.b) << c.program;
  }
}

TEST_F(ParseTest, EmptyDataBlockAndBlocksAfterErrors) {
  Parse("LOADDATA a END LOADDATA;");
  EXPECT_EQ(Errors(), 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().rfind("data not found for a", 0), 0u) << Messages().back();

  SetUp();
  Parse("PRINT 1 +; LOADDATA c 1 2 END LOADDATA;");
  EXPECT_EQ(Errors(), 2);
  EXPECT_EQ(Var("c")->GetMatrix(), nullptr);
  EXPECT_EQ(Messages().back().rfind("dont load model while silence", 0), 0u) << Messages().back();
}

TEST_F(ParseTest, TimeMarksRecordFirstAndLastPoints) {
  const struct {
    const char* marks;
    double first, last;
  } cases[] = {
      {"[1990] 1 [1991] 2", 1990, 1991},
      {"[0] 1", -1, -1},
      {"[1990] 1 [0] 2 [1995] 3", 1990, -1},
  };
  for (const auto& c : cases) {
    SetUp();
    Parse(std::string("LOADDATA a ") + c.marks + " END LOADDATA;");
    EXPECT_EQ(Errors(), 0) << c.marks;
    EXPECT_EQ(env_->m_dFirstTimeMark, c.first) << c.marks;
    EXPECT_EQ(env_->m_dLastTimeMark, c.last) << c.marks;
  }
  SetUp();
  Parse("LOADDATA a [-2] 1 END LOADDATA;");
  EXPECT_EQ(Errors(), 1);
}

TEST_F(ParseTest, BufferGrowsInThousandsAndKeepsValues) {
  std::vector<CVariable*> targets{Var("x") ? Var("x") : env_->m_pHouse->CreateVariable("x", tok::MATRIX_NAME)};
  ProgramNode block;
  block.child1 = NodeSlot::Record(&targets);
  block.child2 = NodeSlot::Integer(0);
  env_->m_iNumberBufferColumn = -1;
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 2500; ++i) {
    AppendBlockValue(&block, i);
    if (sizes.empty() || sizes.back() != env_->m_aNumberBuffer.size()) sizes.push_back(env_->m_aNumberBuffer.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1000, 2000, 3000}));
  EXPECT_EQ(BlockRowCount(&block), 2500);
  for (int i = 0; i < 2500; ++i) ASSERT_EQ(env_->m_aNumberBuffer[i], i);
}

// Runs of plain numbers and time marks are read by the scanner straight into
// the block; forms it leaves to the parser (a sign apart from its number,
// blanks in a mark, comments, descriptions, exponents) may come anywhere in
// between, and a block longer than one read of the scanner is cut at any
// place. Values, rows and the places of what follows are those of the
// parser's own reading.
TEST_F(ParseTest, DataBlocksReadTheSameWhateverTheFormOfTheirItems) {
  const struct {
    const char* program;
    std::vector<double> a, b;
  } cases[] = {
      {"LOADDATA a b\r\n[1] 1 -2\r\n[2] +3 .5\r\n[3] 1e2 2.5E-1 END LOADDATA;", {1, 3, 100}, {-2, 0.5, 0.25}},
      {"LOADDATA a b [1] - 1 + 2 [ 2 ] 3 // note 9\n 4 /* 8 */ [3] 5\n# 7\n6 END LOADDATA;", {-1, 3, 5}, {2, 4, 6}},
      {"LOADDATA a b {\"first\", \"second\"} 1 2 3 {\"x\", \"y\"} 4 [7] 5 END LOADDATA;", {1, 3, 5}, {2, 4, 0}},
      {"LOADDATA a b 1 2 [1.5] 3 [0] 4 5 6 END LOADDATA;", {1, 3, 4, 6}, {2, 0, 5, 0}},
      {"LOADDATA a b 1e 2 END LOADDATA;", {}, {}},  // "e" is a name: not data
  };
  for (const auto& c : cases) {
    SetUp();
    Parse(c.program);
    if (c.a.empty()) {
      EXPECT_GT(Errors(), 0) << c.program;
      continue;
    }
    EXPECT_EQ(Errors(), 0) << c.program;
    EXPECT_EQ(Values(Var("a")), c.a) << c.program;
    EXPECT_EQ(Values(Var("b")), c.b) << c.program;
  }

  // 3,000 rows across several reads of the scanner, then a statement whose
  // place must be where the text has it.
  std::string text = "LOADDATA a b\r\n";
  std::vector<double> a, b;
  for (int r = 1; r <= 3000; ++r) {
    text += "[" + std::to_string(r) + "]\t" + std::to_string(r * 0.25) + (r % 7 ? " " : " - ") + std::to_string(r) +
            (r % 5 ? "\r\n" : " // row\r\n");
    a.push_back(r * 0.25);
    b.push_back(r % 7 ? r : -r);
  }
  text += "END LOADDATA;\r\ny = 1;";
  SetUp();
  const auto statements = Statements(Parse(text));
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Values(Var("a")), a);
  EXPECT_EQ(Values(Var("b")), b);
  ASSERT_FALSE(statements.empty());
  const SourceLocation& at = statements.back()->location;
  const std::size_t y = text.rfind("y = 1");
  EXPECT_EQ(at.startByte, static_cast<std::int32_t>(y));
  EXPECT_EQ(at.line, 1 + std::count(text.begin(), text.begin() + y, '\n'));
  EXPECT_EQ(at.startChar, static_cast<std::int32_t>(y - std::count(text.begin(), text.begin() + y, '\r')));
}

// A word that is no data deep in a block is reported at its own line.
TEST_F(ParseTest, AWordInADataBlockIsReportedAtItsLine) {
  static int errorLine = 0;
  ParseErrorOutputHooks().reportErrorF = [](CEnvironment&, const std::string&) {
    if (errorLine == 0) errorLine = TokenPosition().location.line;
  };
  std::string text = "LOADDATA a\n";
  for (int r = 1; r <= 40; ++r) text += "[" + std::to_string(r) + "] " + (r == 33 ? "x3" : std::to_string(r)) + "\n";
  text += "END LOADDATA;\n";
  errorLine = 0;
  Parse(text);
  EXPECT_GT(Errors(), 0);
  EXPECT_EQ(errorLine, 34);
}
