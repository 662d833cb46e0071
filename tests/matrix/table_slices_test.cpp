/*
 * Checks how books and groups hold their children, build two-dimensional slices of them and drop
 * these again. Registering moves the children out of the table's own map and into variables of the
 * symbol house, which own them from then on. Slices and transposed twins are made on demand and
 * cached until the data changes; a TableViewHandle then fetches the new one. Deleting a variable
 * takes its table along and detaches it from the parent.
 */
#include <gtest/gtest.h>

#include "../matrix/matrix_test_support.h"
#include "host/StringTable.h"
#include "matrix/Table4D.h"
#include "matrix/TableSlices.h"
#include "matrix/TableSupport.h"
#include "table_test_support.h"

namespace {

class TableSlicesTest : public MatrixKernelTest {
 protected:
  CSymbolHouse house;
};

// Turns a row and column counted from 1 into the column-by-column storage: in a matrix of 4 rows,
// element (2, 3) is at 2 * 4 + 1 = 9.
double At(const C2DTable* t, int i, int j) {
  return t->m_pMatrix->data()[(j - 1) * t->m_pMatrix->rows() + (i - 1)];
}

TEST_F(TableSlicesTest, RegisteringMakesOneVariablePerTableUnderItsFullName) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  ASSERT_NE(house.GetVariable("B"), nullptr);
  EXPECT_EQ(house.GetVariable("B")->GetValuePointer(), book);
  for (const char* name : {"B.S1", "B.S2"}) {
    CVariable* v = house.GetVariable(name);
    ASSERT_NE(v, nullptr) << name;
    EXPECT_EQ(v->m_nKind, tok::C2DTABLE_NAME);
    EXPECT_EQ(v->GetValueAs<C2DTable>()->m_pParentVariable, book->m_pOwnVariable);
  }
  // The sheets have left this map, as their variables own them now.
  EXPECT_TRUE(book->m_mapChildTables.empty());
  EXPECT_EQ(book->m_mapChildVariables.size(), 2u);
  book->RegisterInSymbolHouse(&house, nullptr);  // a second time changes nothing
  EXPECT_EQ(book->m_mapChildVariables.size(), 2u);
}

TEST_F(TableSlicesTest, SliceCodesOfABook) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{4, 5}, {4, 5}, {4, 5}});
  // A sheet in its own orientation is returned itself, not as a copy.
  EXPECT_EQ(book->GetChildByCode(210), book->FindSheet("S1"));
  EXPECT_EQ(book->GetChildByCode(1210), book->FindSheet("S2"));

  struct Case {
    int code, rows, cols;
    double (*expected)(int i, int j);
  };
  // The last three digits name the fixed axis, the row axis and the column axis (0 columns, 1
  // rows, 2 sheets); the thousands give the fixed place, from 0. So 1102 fixes row 2, runs down
  // the 5 columns and across the 3 sheets, which makes 5 x 3, and 12 is read as 012.
  const Case cases[] = {
      {201, 5, 4, [](int i, int j) { return TestValue(0, j, i); }},     // sheet 0 transposed
      {12, 4, 3, [](int i, int k) { return TestValue(k - 1, i, 1); }},   // column 1 of each sheet
      {21, 3, 4, [](int k, int i) { return TestValue(k - 1, i, 1); }},
      {1120, 3, 5, [](int k, int j) { return TestValue(k - 1, 2, j); }}, // row 2 of each sheet
      {1102, 5, 3, [](int j, int k) { return TestValue(k - 1, 2, j); }},
  };
  for (const Case& c : cases) {
    C2DTable* slice = book->GetChildByCode(c.code);
    ASSERT_NE(slice, nullptr) << c.code;
    ASSERT_EQ(slice->m_pMatrix->rows(), c.rows) << c.code;
    ASSERT_EQ(slice->m_pMatrix->cols(), c.cols) << c.code;
    for (int i = 1; i <= c.rows; ++i)
      for (int j = 1; j <= c.cols; ++j) EXPECT_EQ(At(slice, i, j), c.expected(i, j)) << c.code;
    EXPECT_EQ(book->GetChildByCode(c.code), slice) << "cached: " << c.code;
    EXPECT_EQ(slice->m_iLastDataRow - slice->m_iFirstDataRow + 1, c.rows) << c.code;
  }
  EXPECT_EQ(book->GetChildByCode(201)->m_strName, "S1");
}

TEST_F(TableSlicesTest, SheetOfAnotherSizeIsReportedAndNothingCached) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{4, 5}, {4, 5}, {4, 6}});
  // Code 102 sets row 1 of each sheet side by side, which needs equal widths; S3 has 6 columns
  // against 5.
  const std::string raised = Raised([&] { book->GetChildByCode(102); });
  EXPECT_EQ(raised, LoadResourceString(63104) + "\n\nB.S3");
  EXPECT_TRUE(book->m_mapSlices.empty());
}

TEST_F(TableSlicesTest, ChangesDropSlicesAndTwinsAndHandlesFetchTheNewValues) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 3}, {2, 3}});
  C2DTable* sheet = book->FindSheet("S1");
  C2DTable* twin = sheet->GetTransposed();
  EXPECT_EQ(sheet->GetTransposed(), twin);
  EXPECT_EQ(twin->m_strName, "S1(Transposed)");
  EXPECT_EQ(twin->m_iFirstDataRow, sheet->m_iFirstDataCol);
  EXPECT_EQ(twin->m_iLastDataCol, sheet->m_iLastDataRow);
  // Row 3, column 2 of the twin is row 2, column 3 of S1: 100 + 20 + 3 = 123.
  EXPECT_EQ(At(twin, 3, 2), TestValue(0, 2, 3));

  TableViewHandle slice = TableViewHandle::ChildOf(*book, 12);
  TableViewHandle transposed = TableViewHandle::TransposedOf(*sheet);
  ASSERT_NE(slice.Get(), nullptr);
  EXPECT_EQ(book->m_mapSlices.size(), 1u);

  // Changing the book's data drops its slices and the twins of its sheets, so the plain pointer
  // twin must not be used from here on; the handles may be.
  book->ApplyCalculation(371, kTableAssign, 7.0, nullptr, nullptr, nullptr, -1, -1, 0, 0.0);
  EXPECT_TRUE(book->m_mapSlices.empty());
  EXPECT_EQ(sheet->m_pTransposed, nullptr);
  // Get builds the slice again. Its row 2, column 2 is column 1 of S2, so the assignment reached
  // the second sheet too.
  EXPECT_EQ(At(slice.Get(), 2, 2), 7.0);
  EXPECT_EQ(At(transposed.Get(), 1, 1), 7.0);

  delete house.GetVariable("B");  // the book, its sheets and their variables go
  // The handles notice that their source is gone and give null instead of a dangling pointer.
  EXPECT_EQ(slice.Get(), nullptr);
  EXPECT_EQ(transposed.Get(), nullptr);
  EXPECT_EQ(house.GetVariable("B.S1"), nullptr);
}

TEST_F(TableSlicesTest, DestroyingASheetDetachesItFromItsBook) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}, {2, 2}});
  delete house.GetVariable("B.S2");
  EXPECT_EQ(book->m_aItems[2], (CStringArray{"S1\n", "S3\n"}));
  EXPECT_EQ(book->m_mapChildVariables.count("S2"), 0u);
  // With S2 gone, S3 moves up to place 1, the one that 1210 names.
  EXPECT_EQ(book->GetChildByCode(1210), book->FindSheet("S3"));
}

// Slice 201 bears the sheet's name S1. Its end must not be taken for the end of the sheet, or the
// book would lose that item and key.
TEST_F(TableSlicesTest, DroppingASliceNamedLikeASheetKeepsTheSheet) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  ASSERT_EQ(book->GetChildByCode(201)->m_strName, "S1");
  book->DropSliceCache();
  EXPECT_EQ(book->m_aItems[2].size(), 2u);
  EXPECT_NE(book->FindRegisteredSheet("S1"), nullptr);
}

// Children renamed on their own, then destroyed: their parents forget them,
// so nothing is freed twice when the house goes (checked by the sanitiser).
TEST_F(TableSlicesTest, RenamedChildrenDetachWhenDestroyed) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  for (const char* name : {"A", "B"}) group->AddChild(MakeTestBook(name, {{1, 1}, {1, 1}}).release());
  group->RegisterInSymbolHouse(&house, nullptr);
  C4DTable* g = group.release();
  C3DTable* a = g->FindRegisteredBook("A");
  // The rename goes through the child, not through its parent, so the parent must still recognise
  // the child when it is destroyed.
  ASSERT_EQ(a->RenameItem(3, 0, "New"), 1);
  C2DTable* sheet = g->FindRegisteredBook("B")->FindRegisteredSheet("S2");
  ASSERT_EQ(sheet->RenameItem(2, 1, "Moved"), 1);
  delete house.GetVariable("G.New");
  delete house.GetVariable("G.B.Moved");
  EXPECT_EQ(g->m_mapChildVariables.size(), 1u);
  EXPECT_EQ(g->FindRegisteredBook("B")->m_mapChildVariables.size(), 1u);
}

// The child lists hold only children that are there: a child variable
// without a table, an entry under an empty key and a free-standing entry
// without a sheet are passed over; registered sheets come first.
TEST_F(TableSlicesTest, ChildListsPassOverEntriesWithoutAChild) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  C2DTable* s1 = book->FindRegisteredSheet("S1");
  C2DTable* s2 = book->FindRegisteredSheet("S2");
  book->m_mapChildVariables["EMPTY"] = house.CreateVariable("B.EMPTY", tok::C2DTABLE_NAME);
  CVariable* unkeyed = house.CreateVariable("B.UNKEYED", tok::C2DTABLE_NAME);
  SetTableVariableValue(unkeyed, MakeTestSheet("UNKEYED", 1, 1).release());
  book->m_mapChildVariables[""] = unkeyed;
  auto loose = MakeTestSheet("LOOSE", 1, 1);
  C2DTable* looseSheet = loose.get();
  book->m_mapChildTables["LOOSE"] = std::move(loose);
  // Indexing the map creates the key with a null pointer.
  book->m_mapChildTables["LOST"];

  EXPECT_EQ(book->RegisteredSheets(), (std::vector<C2DTable*>{s1, s2}));
  EXPECT_EQ(book->AllSheets(), (std::vector<C2DTable*>{s1, s2, looseSheet}));
  EXPECT_EQ(book->FindChildVariable("EMPTY"), house.GetVariable("B.EMPTY"));
  // The variable can be found, but it holds no table, so the sheet lookup gives null.
  EXPECT_EQ(book->FindSheet("EMPTY"), nullptr);
  EXPECT_EQ(book->FindRegisteredSheet("LOOSE"), nullptr);
  EXPECT_EQ(book->FindSheet("LOOSE"), looseSheet);
  EXPECT_EQ(book->FindSheet("LOST"), nullptr);

  auto group = std::make_unique<C4DTable>(nullptr);
  group->AddChild(MakeTestBook("A", {{1, 1}}).release());
  group->m_mapChildTables["LOST"];
  EXPECT_EQ(group->AllBooks(), (std::vector<C3DTable*>{group->FindBook("A")}));
  // The group was not registered, so its book shows up in AllBooks alone.
  EXPECT_TRUE(group->RegisteredBooks().empty());
}

TEST_F(TableSlicesTest, GroupCodesNameSheetsOfBooksAndCrossBookSlices) {
  auto group = std::make_unique<C4DTable>(nullptr);
  for (const char* name : {"G1", "G2", "G3"}) group->AddChild(MakeTestBook(name, {{4, 3}, {4, 3}, {4, 3}}).release());
  group->RegisterInSymbolHouse(&house, nullptr);
  C4DTable* g = group.release();  // owned by its variable now
  ASSERT_EQ(house.GetVariable(g->m_strName)->GetValuePointer(), g);

  // In a group code the ten-millions give the book and the ten-thousands the sheet, both from 0,
  // so 1 and 2 mean G2 and S3. The tail 3210 lists the axes: books and sheets fixed, rows down,
  // columns across.
  C2DTable* sheet = g->GetChildByCode(1 * 10000000 + 2 * 10000 + 3210);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet, g->FindBook("G2")->FindSheet("S3"));
  boxes().clear();
  // Place 3 is past the three books; the answer is null, without a message box.
  EXPECT_EQ(g->GetChildByCode(3 * 10000000 + 3210), nullptr);
  EXPECT_TRUE(boxes().empty());

  // Sheets fixed at 1, rows along axis 0 of each book slice: column j is
  // column 2 of book j's slice, i.e. row 2 of its sheet 1.
  C2DTable* across = g->GetCrossBookSlice(0, 1, 1201);
  ASSERT_NE(across, nullptr);
  // One column per book and one row per sheet column. Each column holds 221, 222, 223, since the
  // books are built alike.
  ASSERT_EQ(across->m_pMatrix->cols(), 3);
  ASSERT_EQ(across->m_pMatrix->rows(), 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(At(across, i, j), TestValue(1, 2, i));
  EXPECT_EQ(across->m_aItems[0], g->m_aItems[3]);
  EXPECT_EQ(across->m_iFirstDataRow, 2);
  // The swapped orientation is the twin of the cached slice, not a second slice.
  EXPECT_EQ(g->GetCrossBookSlice(1, 1, 1201), across->GetTransposed());
}

TEST_F(TableSlicesTest, DefaultNamesCountPerClass) {
  C2DTable a;
  C2DTable b;
  // The twin is a C2DTable too and uses up number 3, which is why c becomes Sheet4. Books have a
  // count of their own.
  C2DTable* twin = a.GetTransposed();
  C2DTable c;
  C3DTable book;
  EXPECT_EQ(a.m_strName, "Sheet1");
  EXPECT_EQ(b.m_strName, "Sheet2");
  EXPECT_EQ(twin->m_strName, "Sheet1(Transposed)");
  EXPECT_EQ(c.m_strName, "Sheet4");
  EXPECT_EQ(book.m_strName, "Book1");
}

TEST_F(TableSlicesTest, FullNamesAndTheirError) {
  C2DTable s;
  struct Case {
    const char *group, *book, *name, *full;
  };
  // Blanks around the parts are trimmed, and an empty part leaves no dot behind.
  const Case cases[] = {{"", " B ", " S ", "B.S"}, {"G", "B", "S", "G.B.S"}, {"", "", "S", "S"}};
  for (const Case& c : cases) {
    s.m_strGroupName = c.group;
    s.m_strBookName = c.book;
    s.m_strName = c.name;
    EXPECT_EQ(s.GetFullName(), c.full);
  }
  s.m_strGroupName = "G";
  s.m_strBookName = "";
  // A group name without a book name raises instead of giving G.S.
  EXPECT_EQ(Raised([&] { s.GetFullName(); }), "Found 4D-Table for 2D-Table, but cannot find 3D-Table.");
}

}  // namespace
