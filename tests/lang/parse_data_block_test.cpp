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
