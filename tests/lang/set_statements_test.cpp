// SET declarations (rebuilt at parse time and again at run time), LOOP over
// a set, and GROUP statements with their ranges.
#include "tests/lang/model_program_fixture.h"
#include "matrix/RaiseError.h"

namespace {

using Members = std::vector<std::string>;

// The placeholder member tells a missing variable, or one that holds no set value, apart from a
// set that is merely empty, and it shows up readably in the failure text.
Members MembersOf(CVariable* set) {
  const SetValue* value = set ? set->GetValueAs<SetValue>() : nullptr;
  return value ? value->m_aMembers : Members{"<no set>"};
}

// Copying into plain vectors lets whole groups be compared with ==. In each inner vector the first
// number is the group's own number and the rest are its items, so {2, 3, 4, 5} is group 2 with
// items 3, 4 and 5.
std::vector<std::vector<int>> EntriesOf(CVariable* group) {
  std::vector<std::vector<int>> out;
  const GroupValue* value = group ? group->GetValueAs<GroupValue>() : nullptr;
  if (!value) return out;
  for (const GroupEntry* entry : value->m_aEntries) out.emplace_back(entry->begin(), entry->end());
  return out;
}

}  // namespace

// The ends of a range stay as written and where written, and the names between them are filled in
// upwards: X4 TO X1 gives X4, X2, X3, X1. A leading zero in the number, as in X01 TO X03, leaves
// just the two ends. A set named inside another is copied at that moment, so giving S a new value
// later does not change T.
TEST_F(ProgramRunTest, SetDeclarationsGiveTheirMembersWhenParsedAndWhenRun) {
  const struct {
    const char* program;
    const char* set;
    Members members;
  } cases[] = {
      {"SET S = A, B, C;", "S", {"A", "B", "C"}},
      {"SET S = X1 TO X4;", "S", {"X1", "X2", "X3", "X4"}},
      {"SET S = X4 TO X1;", "S", {"X4", "X2", "X3", "X1"}},
      {"SET S = Y1990 TO Y1993;", "S", {"Y1990", "Y1991", "Y1992", "Y1993"}},
      {"SET S = A TO B;", "S", {"A", "B"}},
      {"SET S = X01 TO X03;", "S", {"X01", "X03"}},
      {"SET S = a9 TO A11;", "S", {"a9", "a10", "A11"}},
      {"SET S = A, B; SET S = C;", "S", {"C"}},
      {"SET S = A, B; SET T = S, D;", "T", {"A", "B", "D"}},
      {"SET S = A, B; SET T = S; SET S = E;", "T", {"A", "B"}},
      {"SET S = A, B1 TO B3, C; SET T = Q, S;", "T", {"Q", "A", "B1", "B2", "B3", "C"}},
      {"SET S = A, B TO B3;", "S", {"A", "B", "B3"}},
      {"SET S = A, A;", "S", {"A", "A"}},
  };
  for (const auto& c : cases) {
    // Every row declares S, so the fixture is set up again before each one.
    SetUp();
    ProgramNode* root = Compile(c.program);
    ASSERT_EQ(Errors(), 0) << c.program;
    EXPECT_EQ(MembersOf(Var(c.set)), c.members) << c.program << " (parsed)";
    EXPECT_EQ(RunTree(root), "") << c.program;
    // The run must replace what parsing left behind; if it appended, "A, B" would come out as A,
    // B, A, B.
    EXPECT_EQ(MembersOf(Var(c.set)), c.members) << c.program << " (run)";
  }
}

TEST(SetRange, AppendsTheNumberedNamesBetweenAndTheEndName) {
  const struct {
    Members before;
    const char* end;
    Members after;
  } cases[] = {
      {{"X1"}, "X4", {"X1", "X2", "X3", "X4"}},
      {{"X4"}, "X1", {"X4", "X2", "X3", "X1"}},
      {{"X1"}, "X1", {"X1", "X1"}},
      {{"X01"}, "X4", {"X01", "X4"}},
      {{"X1"}, "X04", {"X1", "X04"}},
      {{"X1"}, "Y4", {"X1", "Y4"}},
      {{"1X1"}, "1X3", {"1X1", "1X3"}},
      {{"AB1"}, "ab3", {"AB1", "AB2", "ab3"}},
      {{"A1B1"}, "A1B3", {"A1B1", "A1B3"}},
      {{}, "X3", {"X3"}},
  };
  for (const auto& c : cases) {
    Members members = c.before;
    // The start of the range is the last name already in the vector, and the call appends what
    // follows it. X1 TO X1 therefore holds the name twice, and an empty vector receives just the
    // end name.
    ExpandSetRange(members, c.end);
    EXPECT_EQ(members, c.after) << (c.before.empty() ? "" : c.before[0]) << " TO " << c.end;
  }
  // A range number longer than 32 bits is still a range number, so the
  // range is refused as too large rather than read as its two ends.
  Members members{"X1"};
  EXPECT_THROW(ExpandSetRange(members, "X1234567890"), CalcError);
}

TEST_F(ProgramRunTest, LoopVisitsEveryMemberAndRestoresTheSet) {
  ASSERT_EQ(CompileAndRun("SET S = A, B, C; n = 0; LOOP S n = n + 1; LOOP S n = n + 10; END LOOP; END LOOP;"), "");
  // Each of the three outer rounds adds 1 and then 3 * 10 from the inner loop, so n ends at 93.
  // Both loops walk the same set, so the inner one must give the outer one its place back.
  EXPECT_EQ(ScalarOf("n"), 3 * (1 + 3 * 10));
  const SetValue* set = Var("S")->GetValueAs<SetValue>();
  EXPECT_EQ(set->m_bLooping, 0);
  EXPECT_EQ(set->m_strCurrentMember, "");
}

// As with sets, 9 TO 6 keeps its ends and fills upwards: 9, 7, 8, 6. Unlike a set range, 5 TO 5
// gives its item once. Numbers keep their low 16 bits, so 65537 becomes 1 and 65538 becomes 2.
TEST_F(ProgramRunTest, GroupLinesGiveTheirItemsInOrder) {
  const struct {
    const char* lines;
    std::vector<std::vector<int>> entries;
  } cases[] = {
      {"1 = 1, 2; 2 = 3 TO 5;", {{1, 1, 2}, {2, 3, 4, 5}}},
      {"1 = 6 TO 9;", {{1, 6, 7, 8, 9}}},
      {"1 = 9 TO 6;", {{1, 9, 7, 8, 6}}},
      {"1 = 5 TO 5, 7;", {{1, 5, 7}}},
      {"2 = 3, 1 TO 3, 8;", {{2, 3, 1, 2, 3, 8}}},
      {"65537 = 65538;", {{1, 2}}},
  };
  for (const auto& c : cases) {
    SetUp();
    ProgramNode* root = Compile(std::string("GROUP G ") + c.lines + " END GROUP;");
    ASSERT_EQ(Errors(), 0) << c.lines;
    EXPECT_EQ(RunTree(root), "") << c.lines;
    EXPECT_EQ(EntriesOf(Var("G")), c.entries) << c.lines;
    // A second run gives the same groups, not their items twice.
    EXPECT_EQ(RunTree(root), "") << c.lines;
    EXPECT_EQ(EntriesOf(Var("G")), c.entries) << c.lines << " (second run)";
  }
}

// The loop runs the GROUP statement twice, yet the entries appear once, because each round starts
// the group afresh.
TEST_F(ProgramRunTest, GroupInsideALoopIsRebuiltEachRound) {
  ASSERT_EQ(CompileAndRun("SET S = A, B; LOOP S GROUP G 1 = 2 TO 4; 2 = 1; END GROUP; END LOOP;"), "");
  EXPECT_EQ(EntriesOf(Var("G")), (std::vector<std::vector<int>>{{1, 2, 3, 4}, {2, 1}}));
}
