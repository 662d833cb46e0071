/*
 * Tests how sheets are built from matrices, gathered into books and groups, copied and registered
 * in a symbol house, and who owns them afterwards. A C2DTable holds one matrix, a C3DTable
 * collects sheets and a C4DTable collects books; registration makes them reachable under dotted
 * names such as G.A.S1. Failures show up in three ways: as a raised error, as a message recorded
 * in boxes(), or, after GoSilent, as a call that carries on with what it has.
 */
#include <gtest/gtest.h>

#include "../matrix/matrix_test_support.h"
#include "host/StringTable.h"
#include "matrix/TableBuild.h"
#include "matrix/TableSupport.h"
#include "table_test_support.h"

namespace {

class TableBuildTest : public MatrixKernelTest {
 protected:
  CSymbolHouse house;
};

std::vector<std::string> Names(const CStringArray& items) {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) names.push_back(ItemName(items, i));
  return names;
}

TEST_F(TableBuildTest, DatedMatricesGiveTimePointRowItems) {
  struct Case {
    TimePeriod period;
    int rows;
    std::vector<std::string> items;
  };
  // A period reads start year and part, end year and part, then parts per year. From 2001.3 to
  // 2002.2 at 4 per year makes four points, one for each matrix row; at 1 per year the items are
  // bare years.
  const Case cases[] = {
      {{2001, 3, 2002, 2, 4}, 4, {"2001.3", "2001.4", "2002.1", "2002.2"}},
      {{2001, 1, 2003, 1, 1}, 3, {"2001", "2002", "2003"}},
  };
  for (const Case& c : cases) {
    Matrix m(c.rows, 1);
    m.labels()->m_TimePeriod = c.period;
    std::unique_ptr<C2DTable> sheet(MakeC2DTableFromMatrix(&house, &m, "M"));
    EXPECT_EQ(Names(sheet->m_aItems[1]), c.items);
    // The sheet points at the caller's matrix and flags it as shared. As m is a local, the sheet
    // must not free it.
    EXPECT_EQ(sheet->m_pMatrix, &m);
    EXPECT_EQ(sheet->m_bMatrixShared, 1);
    EXPECT_EQ(sheet->m_iLastDataRow, c.rows + 1);
    EXPECT_EQ(sheet->m_strAxisNames[2], "CHILD MATRIX");
  }
}

TEST_F(TableBuildTest, MatrixSheetsMakeOneBookNamedAfterItsVariable) {
  Matrix m1(2, 2), m2(2, 2);
  m1.labels()->m_ColumnTexts = {"A\n", "B\n"};
  m1.labels()->m_RowNames = {"X\n", "Y\n"};
  CVariable* b = house.CreateVariable("B", tok::C3DTABLE_NAME);
  // The variable is still empty, so the first call has to create the book; the second adds to it.
  // The book keeps the row and column items of m1 although m2 brings none.
  EXPECT_EQ(AddMatrixSheetToC3DTable(&house, b, &m1, "S1"), 1);
  EXPECT_EQ(AddMatrixSheetToC3DTable(&house, b, &m2, "s2"), 1);
  C3DTable* book = b->GetValueAs<C3DTable>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->m_strName, "B");
  EXPECT_EQ(book->m_aItems[2], (CStringArray{"S1", "S2"}));
  EXPECT_EQ(book->m_aItems[0], (CStringArray{"A\n", "B\n"}));
  EXPECT_EQ(book->m_aItems[1], (CStringArray{"X\n", "Y\n"}));
  for (const char* name : {"B.S1", "B.S2"}) {
    ASSERT_NE(house.GetVariable(name), nullptr) << name;
    EXPECT_EQ(house.GetVariable(name)->m_nKind, tok::C2DTABLE_NAME);
  }
  // The book refers to m2 itself, not to a copy. Since house outlives both local matrices,
  // destroying the book later must not touch them.
  EXPECT_EQ(book->GetChildByCode(1210)->m_pMatrix, &m2);
}

TEST_F(TableBuildTest, AddingABookRenamesItAndSharesAxisNames) {
  C4DTable group(nullptr);
  auto sales = MakeTestBook("Sales ", {{1, 1}});
  sales->m_strAxisNames[0] = "Region";
  C3DTable* raw = sales.get();
  // The group takes ownership, so raw stays valid only as long as the group does. Name and lookup
  // key are trimmed and upper-cased, while the item list keeps the text as given.
  group.AddChild(sales.release());
  EXPECT_EQ(raw->m_strName, "SALES");
  EXPECT_EQ(group.m_aItems[3], (CStringArray{"Sales "}));
  EXPECT_EQ(group.m_strAxisNames[0], "Region");
  EXPECT_EQ(group.FindBook("SALES"), raw);

  // Axis names flow both ways: the first book filled the group's empty name with Region, and now a
  // name set on the group is handed to the next book.
  group.m_strAxisNames[1] = "Product";
  auto other = MakeTestBook("Other", {{1, 1}});
  C3DTable* second = other.get();
  group.AddChild(other.release());
  EXPECT_EQ(second->m_strAxisNames[1], "Product");
  EXPECT_EQ(second->m_strGroupName, group.m_strName);
}

TEST_F(TableBuildTest, AppendingColumnsNeedsEqualRows) {
  auto a = MakeTestSheet("A", 5, 3);
  auto b = MakeTestSheet("B", 5, 2, 1);
  EXPECT_EQ(a->AppendColumns(b.get()), 1);
  EXPECT_EQ(a->m_pMatrix->cols(), 5);
  EXPECT_EQ(a->m_strName, "B");
  // Index 3 * 5 + 4 is column 4, row 5 of the joined matrix, which is column 1, row 5 of b.
  EXPECT_EQ(a->m_pMatrix->data()[3 * 5 + 4], TestValue(1, 5, 1));
  auto c = MakeTestSheet("C", 4, 2);
  boxes().clear();
  // Unlike Combine, which raises on unequal rows, this reports through a message box, returns 0
  // and leaves the table as it was.
  EXPECT_EQ(a->AppendColumns(c.get()), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Combination of two C2DTables has been cancelled", 0), 0u);
  EXPECT_EQ(a->m_pMatrix->cols(), 5);
}

TEST_F(TableBuildTest, ProgramsChangeTheirOwnCopyOfAProjectTable) {
  C3DTable* project = MakeRegisteredBook(house, "T", {{2, 2}, {2, 2}});
  CSymbolHouse env;
  env.m_pParent = &house;
  // T is found through the parent house, and the copy is stored in env together with its sheets.
  // The last argument demands a value: with 1 a missing table raises, with 0 an empty variable is
  // created.
  CVariable* v = CopyTableVariable(&env, "T", tok::C3DTABLE_NAME, 1);
  ASSERT_NE(v, nullptr);
  C3DTable* copy = v->GetValueAs<C3DTable>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, project);
  EXPECT_NE(env.GetVariable("T.S2"), nullptr);
  copy->ApplyCalculation(371, kTableAssign, 0.0, nullptr, nullptr, nullptr, -1, -1, 0, 0.0);
  EXPECT_EQ(Elements(*project->FindSheet("S2")->m_pMatrix), (std::vector<double>{211, 221, 212, 222}));
  EXPECT_EQ(Elements(*copy->FindSheet("S2")->m_pMatrix), (std::vector<double>(4, 0.0)));
  // A second request must return the same variable and table; a fresh copy would discard what the
  // program has already changed.
  EXPECT_EQ(CopyTableVariable(&env, "T", tok::C3DTABLE_NAME, 1), v);
  EXPECT_EQ(v->GetValueAs<C3DTable>(), copy);

  EXPECT_EQ(Raised([&] { CopyTableVariable(&env, "Nowhere", tok::C2DTABLE_NAME, 1); }), "Nowhere has no value");
  CVariable* empty = CopyTableVariable(&env, "Nothing", tok::C2DTABLE_NAME, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->HasValue());
  house.CreateVariable("W", tok::C2DTABLE_NAME)->StoreValue(MakeTestSheet("W", 1, 1).release());
  EXPECT_EQ(Raised([&] { CopyTableVariable(&env, "W", tok::C3DTABLE_NAME, 0); }), "W is not same type variable");
}

// A taken name does not fail: the copy takes the variable over, and what the
// variable held goes (the sanitiser sees a leak or a double free).
TEST_F(TableBuildTest, RegisteringTakesOverAVariableOfTheName) {
  house.CreateVariable("Old", tok::SCALAR_NAME)->SetScalar(2.5);
  CVariable* taken = house.CreateVariable("B.S1", tok::C2DTABLE_NAME);
  taken->StoreValue(MakeTestSheet("Stale", 1, 1).release());
  auto sheet = MakeTestSheet("Old", 1, 1);
  C2DTable* raw = sheet.release();
  // No variable is passed, so registration finds the scalar by name, changes its kind and gives it
  // the table, which the house owns from here on.
  raw->RegisterInSymbolHouse(&house, nullptr);
  EXPECT_EQ(house.GetVariable("OLD")->GetValuePointer(), raw);
  EXPECT_EQ(house.GetVariable("OLD")->m_nKind, tok::C2DTABLE_NAME);
  C3DTable* book = MakeRegisteredBook(house, "B", {{1, 1}});
  // The variable object itself survives and only its content is replaced, so pointers to the
  // variable stay valid.
  EXPECT_EQ(taken->GetValuePointer(), book->FindSheet("S1"));
}

TEST_F(TableBuildTest, StructureOnlyCopiesAreZerosOfTheSameLayout) {
  auto source = MakeTestSheet("S", 2, 3);
  source->m_strAxisNames[3] = "Theirs";
  C2DTable copy;
  copy.m_strAxisNames[3] = "Mine";
  // Must be set before CopyFrom, which then takes names and items but fills the matrix with zeros
  // and leaves the target's own axis name 3 alone.
  copy.m_bStructureOnly = 1;
  copy.CopyFrom(source.get());
  EXPECT_EQ(copy.m_strName, "S");
  EXPECT_EQ(copy.m_aItems, source->m_aItems);
  EXPECT_EQ(Elements(*copy.m_pMatrix), (std::vector<double>(6, 0.0)));
  EXPECT_EQ(copy.m_strAxisNames[3], "Mine");
  EXPECT_EQ(source->m_pMatrix->data()[0], TestValue(0, 1, 1));
}

TEST_F(TableBuildTest, CopyingABookLeavesItsSourceAndReportsMissingSheets) {
  C3DTable* source = MakeRegisteredBook(house, "B", {{1, 1}, {1, 1}, {1, 1}});
  source->FindSheet("S1")->m_strBookName = "Elsewhere";
  // Placed between S1 and S2, so the silent copy must step over the gap to reach all three sheets.
  source->m_aItems[2].insert(source->m_aItems[2].begin() + 1, "Gone\n");
  C3DTable copy;
  EXPECT_EQ(Raised([&] { copy.CopyFrom(source); }), "3dtable Gone not found");
  EXPECT_EQ(source->FindSheet("S1")->m_strBookName, "Elsewhere");

  GoSilent();  // the error returns: every sheet there is gets copied
  C3DTable silentCopy;
  silentCopy.CopyFrom(source);
  EXPECT_EQ(silentCopy.m_mapChildTables.size(), 3u);
  // The copied sheet is named after the book being copied, not after the stale name its source
  // sheet carries.
  EXPECT_EQ(silentCopy.FindSheet("S1")->m_strBookName, "B");
}

TEST_F(TableBuildTest, DescriptionTextsCountChildrenAndMarkMissingOnes) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  for (const char* name : {"A", "B", "C"}) group->AddChild(MakeTestBook(name, {{1, 1}}).release());
  group->RegisterInSymbolHouse(&house, nullptr);
  C4DTable* g = group.release();
  const std::string child = LoadResourceString(5313);
  EXPECT_EQ(g->GetInfoText(), "G: " + LoadResourceString(5312) + " [3 " + child + "]\n " + child + ": [A] [G.A]\n " +
                                  child + ": [B] [G.B]\n " + child + ": [C] [G.C]");
  // Deleting the variable takes book B out of the house, but the group still lists it: 2 found
  // against 3 listed. The listing ends at the first missing child, so C no longer appears.
  delete house.GetVariable("G.B");
  EXPECT_EQ(g->GetInfoText(), "G: " + LoadResourceString(5312) + " [unconsistent number (2 <> 3) of " + child +
                                  "]\n " + child + ": [A] [G.A]\n " + child + ": [B] [Not Found (Error!)]");

  C3DTable* book = g->FindRegisteredBook("A");
  book->m_aItems[2].push_back("Extra\n");
  EXPECT_EQ(book->GetInfoText(), "G.A: " + LoadResourceString(5311) + " [Unconsistent number (1 <> 2 ) of " + child +
                                     "]\n " + child + ": [S1] [G.A.S1]\n " + child + ": [EXTRA] [Not Found (Error!)]");
}

// A group whose book has no name: the book takes a variable, then its sheet
// cannot be named in the house ("... cannot find 3D-Table.") and the error
// unwinds the registration. The book must still have exactly one owner (the
// variable that took it, listed as the group's child), not be freed while
// that variable holds it.
TEST_F(TableBuildTest, ARegistrationThatRaisesLeavesEveryTableOneOwner) {
  auto* group = new C4DTable(nullptr);
  group->m_strName = "G";
  group->AddChild(MakeTestBook("", {{1, 1}}).release());
  group->AddChild(MakeTestBook("Later", {{1, 1}}).release());
  CVariable* groupVariable = house.CreateVariable("G", tok::C4DTABLE_NAME);
  // The group belongs to its variable before registration starts, so an error that unwinds from
  // there does not leave it without an owner.
  SetTableVariableValue(groupVariable, group);
  EXPECT_THROW(group->RegisterInSymbolHouse(&house, groupVariable), CalcError);

  for (const char* key : {"", "LATER"}) {
    C3DTable* book = group->FindBook(key);
    ASSERT_NE(book, nullptr) << key;
    const bool heldByVariable = book->m_pOwnVariable && book->m_pOwnVariable->GetValuePointer() == book;
    const bool heldByGroup = group->m_mapChildTables.count(key) == 1;
    // On two flags this is an exclusive or: it fails if both hold the book, which would free it
    // twice, and if neither does, which would leak it.
    EXPECT_NE(heldByVariable, heldByGroup) << key;
    if (heldByVariable) {
      EXPECT_EQ(group->FindChildVariable(key), book->m_pOwnVariable) << key;
    }
  }
  // Deleting the group's variable frees the group with both books once.
  delete groupVariable;
}

}  // namespace
