/*
 * Checks how tables rename, insert, delete and move the entries of their axes, and what this does
 * to the matrix, the child keys and the variables in the symbol house. Axis 0 is columns, 1 rows,
 * 2 sheets and 3 books. Renaming a registered sheet or book has to change its item, its key in the
 * parent and its full name together, so the tests look at several of these at once. Registered
 * tables belong to their variables, which is why plain pointers are held and nothing is deleted
 * here.
 */
#include <gtest/gtest.h>

#include "../matrix/matrix_test_support.h"
#include "matrix/TableItems.h"
#include "table_test_support.h"

namespace {

class TableItemsTest : public MatrixKernelTest {
 protected:
  CSymbolHouse house;
};

// Drops the line ends before comparing: ItemName gives r1 for an item stored with a newline after
// it.
std::vector<std::string> Names(const CStringArray& items) {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) names.push_back(ItemName(items, i));
  return names;
}

TEST_F(TableItemsTest, RenamingAColumnRenamesItInEverySheet) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  EXPECT_EQ(book->RenameItem(0, 0, "Price"), 1);
  EXPECT_EQ(book->m_aItems[0][0], "Price");
  for (C2DTable* sheet : book->RegisteredSheets()) EXPECT_EQ(sheet->m_aItems[0][0], "Price");
}

// With no children on the axis, the table's own list is the one thing to change, and the call
// still returns 1 without a symbol house.
TEST_F(TableItemsTest, RenamingAnItemOfATableWithoutChildrenRenamesItsList) {
  C3DTable book;
  book.m_aItems[1] = {"r1\n", "r2\n"};
  EXPECT_EQ(book.RenameItem(1, 1, "Total"), 1);
  EXPECT_EQ(Names(book.m_aItems[1]), (std::vector<std::string>{"r1", "Total"}));
  C4DTable group;
  group.m_aItems[2] = {"s1\n"};
  EXPECT_EQ(group.RenameItem(2, 0, "First"), 1);
  EXPECT_EQ(Names(group.m_aItems[2]), (std::vector<std::string>{"First"}));
}

TEST_F(TableItemsTest, RenamingASheetRenamesItsVariableAndKeyOrIsRefused) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  CVariable* second = house.GetVariable("B.S2");
  EXPECT_EQ(book->RenameItem(2, 1, "North"), 1);
  EXPECT_EQ(second->GetName(), "B.North");
  // Found under an upper-case name although it was renamed to B.North, and still the same variable
  // object.
  EXPECT_EQ(house.GetVariable("B.NORTH"), second);
  EXPECT_EQ(book->FindRegisteredSheet("NORTH"), second->GetValueAs<C2DTable>());
  EXPECT_EQ(book->m_aItems[2][1], "North");

  // A full name another variable has: refused, nothing changes.
  house.CreateVariable("B.Taken", tok::SCALAR_NAME);
  // Drops messages of earlier steps so that the comparison sees just this refusal.
  boxes().clear();
  EXPECT_EQ(book->RenameItem(2, 1, "Taken"), 0);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"B.Taken already existing"}));
  EXPECT_EQ(second->GetName(), "B.North");
  EXPECT_EQ(second->GetValueAs<C2DTable>()->m_strName, "North");
  EXPECT_EQ(book->m_aItems[2][1], "North");
  EXPECT_NE(book->FindRegisteredSheet("NORTH"), nullptr);
}

// There is no rollback: with three sheets and two names, X and Y are given out before the missing
// third name raises.
TEST_F(TableItemsTest, ShortArrayOfSheetNamesRenamesWhatItCanThenRaises) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{1, 1}, {1, 1}, {1, 1}});
  const CStringArray names{"X", "Y"};
  EXPECT_EQ(Raised([&] { book->SetItems(2, &names, 0, ""); }), "Number of new array item has only 2 (need 3)");
  EXPECT_NE(house.GetVariable("B.X"), nullptr);
  EXPECT_NE(house.GetVariable("B.Y"), nullptr);
  EXPECT_NE(book->FindRegisteredSheet("X"), nullptr);
}

// A whole list of child names: each child takes its new name, but one whose
// full name another variable has keeps its old item, key and variable.
TEST_F(TableItemsTest, ANameListRenamesChildrenAndKeepsARefusedOne) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{1, 1}, {1, 1}});
  house.CreateVariable("B.Taken", tok::SCALAR_NAME);
  const CStringArray sheetNames{"X", "Taken"};
  book->SetItems(2, &sheetNames, 0, "");
  EXPECT_EQ(Names(book->m_aItems[2]), (std::vector<std::string>{"X", "S2"}));
  EXPECT_NE(book->FindRegisteredSheet("X"), nullptr);
  EXPECT_NE(book->FindRegisteredSheet("S2"), nullptr);
  EXPECT_NE(house.GetVariable("B.S2"), nullptr);

  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  group->AddChild(MakeTestBook("First", {{1, 1}}).release());
  group->AddChild(MakeTestBook("Second", {{1, 1}}).release());
  group->RegisterInSymbolHouse(&house, nullptr);
  // Registration made the group's variable its owner, so the unique_ptr has to let go or the group
  // would be freed twice.
  C4DTable* g = group.release();
  house.CreateVariable("G.Taken", tok::SCALAR_NAME);
  const CStringArray bookNames{"Y", "Taken"};
  g->SetItems(3, &bookNames, 0, "");
  EXPECT_EQ(Names(g->m_aItems[3]), (std::vector<std::string>{"Y", "Second"}));
  EXPECT_NE(g->FindRegisteredBook("Y"), nullptr);
  EXPECT_NE(g->FindRegisteredBook("SECOND"), nullptr);
  EXPECT_NE(house.GetVariable("G.Second.S1"), nullptr);
}

// A book whose new name, or the full name of one of its sheets, another
// variable has keeps its name, and so do all its sheets and their variables.
TEST_F(TableItemsTest, ARefusedBookRenameLeavesTheBookAndItsSheets) {
  // N blocks the book's own new name, N.S2 just that of its second sheet. In the second round N
  // and N.S1 are free, yet neither may be taken: a clash on the last sheet has to keep the book
  // and the first sheet from changing as well.
  for (const char* taken : {"N", "N.S2"}) {
    SCOPED_TRACE(taken);
    CSymbolHouse own;
    C3DTable* book = MakeRegisteredBook(own, "B", {{1, 1}, {1, 1}});
    own.CreateVariable(taken, tok::SCALAR_NAME);
    // On a book, axis 3 means the book itself.
    EXPECT_EQ(book->RenameItem(3, 0, "N"), 0);
    EXPECT_EQ(book->m_strName, "B");
    EXPECT_NE(own.GetVariable("B"), nullptr);
    for (const char* sheet : {"B.S1", "B.S2"}) EXPECT_NE(own.GetVariable(sheet), nullptr) << sheet;
    for (C2DTable* sheet : book->RegisteredSheets()) EXPECT_EQ(sheet->m_strBookName, "B");
    EXPECT_EQ(own.GetVariable("N.S1"), nullptr);
  }
}

TEST_F(TableItemsTest, OneItemNameOfAGroupRenamesItsBook) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  group->AddChild(MakeTestBook("Old", {{1, 1}}).release());
  group->RegisterInSymbolHouse(&house, nullptr);
  C4DTable* g = group.release();
  // Without a list, the third argument picks one item and counts from 1, so 1 is the entry at
  // index 0.
  g->SetItems(3, nullptr, 1, "Fresh");
  EXPECT_NE(house.GetVariable("G.Fresh"), nullptr);
  EXPECT_NE(house.GetVariable("G.Fresh.S1"), nullptr);
  EXPECT_NE(g->FindRegisteredBook("FRESH"), nullptr);
  EXPECT_EQ(g->FindRegisteredBook("OLD"), nullptr);
  EXPECT_EQ(g->m_aItems[3][0], "Fresh\n");

  const CStringArray spare{"Extra"};
  // Axis 7 is none of the four axes; its list sets a name that is read back from the class,
  // without an object.
  g->SetItems(7, &spare, 0, "");
  EXPECT_EQ(C4DTable::SpareName(), "Extra");
}

TEST_F(TableItemsTest, InsertingColumnsAndRowsCopiesOrBlanks) {
  struct Case {
    int axis, index, blank, after;
    std::vector<std::string> names;
    std::vector<double> elements;  // of the 2 x 2 sheet 111 112 / 121 122
  };
  // The elements run column by column. A copy of C1 gives 111, 121 twice, so the names alone tell
  // before from after, while a blank row after R2 adds a 0 at the end of each column.
  const Case cases[] = {
      {0, 0, 0, 1, {"C1", "Copy_C1", "C2"}, {111, 121, 111, 121, 112, 122}},
      {0, 0, 0, 0, {"Copy_C1", "C1", "C2"}, {111, 121, 111, 121, 112, 122}},
      {0, 1, 1, 0, {"C1", "Blank_C2", "C2"}, {111, 121, 0, 0, 112, 122}},
      {1, 1, 1, 1, {"R1", "R2", "Blank_R2"}, {111, 121, 0, 112, 122, 0}},
  };
  for (const Case& c : cases) {
    auto t = MakeTestSheet("T", 2, 2);
    const int lastCol = t->m_iLastDataCol, lastRow = t->m_iLastDataRow;
    t->InsertItem(c.axis, c.index, c.blank, c.after);
    EXPECT_EQ(Names(t->m_aItems[static_cast<std::size_t>(c.axis)]), c.names);
    EXPECT_EQ(Elements(*t->m_pMatrix), c.elements);
    // The comparison counts as 1 or 0, so just the limit of the changed axis moves by one.
    EXPECT_EQ(t->m_iLastDataCol, lastCol + (c.axis == 0));
    EXPECT_EQ(t->m_iLastDataRow, lastRow + (c.axis == 1));
  }
}

TEST_F(TableItemsTest, DeletingAndMovingColumnsAndRows) {
  auto t = MakeTestSheet("T", 4, 3);
  t->DeleteItem(1, 2);
  EXPECT_EQ(Names(t->m_aItems[1]), (std::vector<std::string>{"R1", "R2", "R4"}));
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{111, 121, 141, 112, 122, 142, 113, 123, 143}));
  // The last argument is an offset, not a target: column 0 goes two places on, to index 2, and its
  // elements go with it.
  t->MoveItem(0, 0, 2);
  EXPECT_EQ(Names(t->m_aItems[0]), (std::vector<std::string>{"C2", "C3", "C1"}));
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{112, 122, 142, 113, 123, 143, 111, 121, 141}));

  auto single = MakeTestSheet("S", 1, 1);
  // Without its one column the sheet would be 1 x 0; the message gives that size, not the present
  // one.
  EXPECT_EQ(Raised([&] { single->DeleteItem(0, 0); }),
            "Rows and cols should be greater than 0, current rows = 1, cols =0");
}

TEST_F(TableItemsTest, MoveArrayItemJoinsLinesAndIgnoresPlacesOutside) {
  const CStringArray start{"A\nx\n", "B\n", "C\n"};
  struct Case {
    int index, offset;
    CStringArray expected;
  };
  // The moved entry comes out with its lines joined by a blank and without its final newline; the
  // others keep theirs. Places 1 + 2 = 3 and 0 - 1 = -1 lie outside the three entries, so there
  // the list stays as it was, newlines included.
  const Case cases[] = {
      {0, 2, {"B\n", "C\n", "A x"}},
      {2, -2, {"C", "A\nx\n", "B\n"}},
      {1, 2, start},
      {0, -1, start},
  };
  for (const Case& c : cases) {
    CStringArray items = start;
    MoveArrayItem(&items, c.index, c.offset);
    EXPECT_EQ(items, c.expected) << c.index << " " << c.offset;
  }
}

TEST_F(TableItemsTest, InsertingSheetsFindsAFreeNameAndDeletingDetaches) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 2}, {2, 2}});
  // Takes the first name the insertion would use, so the prefix has to be added a second time.
  house.CreateVariable("B.Blank_S1", tok::SCALAR_NAME);
  book->InsertItem(2, 0, 1, 1);
  EXPECT_EQ(Names(book->m_aItems[2]), (std::vector<std::string>{"S1", "Blank_Blank_S1", "S2"}));
  C2DTable* blank = book->FindRegisteredSheet("BLANK_BLANK_S1");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(house.GetVariable("B.Blank_Blank_S1")->GetValuePointer(), blank);
  EXPECT_EQ(blank->m_aItems, book->FindSheet("S1")->m_aItems);
  EXPECT_EQ(Elements(*blank->m_pMatrix), (std::vector<double>(4, 0.0)));
  EXPECT_EQ(Elements(*book->FindSheet("S1")->m_pMatrix), (std::vector<double>{111, 121, 112, 122}));

  CVariable* s2 = house.GetVariable("B.S2");
  // Deleting takes the sheet out of the book alone: its variable and its table live on in the
  // house, without a parent.
  book->DeleteItem(2, 2);
  EXPECT_EQ(Names(book->m_aItems[2]), (std::vector<std::string>{"S1", "Blank_Blank_S1"}));
  EXPECT_EQ(house.GetVariable("B.S2"), s2);
  EXPECT_EQ(s2->GetValueAs<C2DTable>()->m_pParentVariable, nullptr);
  EXPECT_EQ(book->FindSheet("S2"), nullptr);
}

}  // namespace
