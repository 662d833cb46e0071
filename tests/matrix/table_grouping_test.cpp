/*
 * Checks GroupItems, which sums the rows (second argument 0) or columns (1) of a table into
 * numbered groups, on a lone sheet and on a registered book. The groups reach it as a GroupValue
 * of pointers to GroupEntry, stored in a CVariable of kind GROUP_NAME. Both tests keep these on
 * the stack and clear the variable afterwards.
 */
#include <gtest/gtest.h>

#include "../matrix/matrix_test_support.h"
#include "table_test_support.h"

namespace {

class TableGroupingTest : public MatrixKernelTest {};

TEST_F(TableGroupingTest, RowsAreSummedIntoNumberedGroups) {
  struct Case {
    const char* written;
    // Each entry starts with the group number and goes on with the rows it takes, counted from 1:
    // {2, 3, 4, 5} puts rows 3, 4 and 5 into group 2, giving 3 + 4 + 5 = 12.
    std::vector<GroupEntry> groups;
    std::vector<std::string> names;
    std::vector<double> column1;  // of rows valued 1, 2, 3, 4, 5
  };
  const Case cases[] = {
      {"1 = 1, 2; 2 = 3 TO 5", {{1, 1, 2}, {2, 3, 4, 5}}, {"A, B\n", "C, D, E\n"}, {3, 12}},
      {"1 = 1; 4 = 2", {{1, 1}, {4, 2}}, {"A\n", "", "", "B\n"}, {1, 0, 0, 2}},
      // Three groups make three rows, although the highest number is 2.
      {"2 = 1; 2 = 5; 1 only", {{2, 1}, {2, 5}, {1}}, {"", "A, E\n", ""}, {0, 6, 0}},
  };
  for (const Case& c : cases) {
    auto t = MakeTestSheet("T", 5, 1);
    t->m_aItems[1] = {"A\n", "B\n", "C\n", "D\n", "E\n"};
    for (int i = 0; i < 5; ++i) t->m_pMatrix->data()[i] = i + 1;
    GroupValue value;
    std::vector<GroupEntry> entries = c.groups;
    for (GroupEntry& e : entries) value.m_aEntries.push_back(&e);
    CVariable g;
    g.m_nKind = tok::GROUP_NAME;
    g.StoreValue(&value);
    EXPECT_EQ(t->GroupItems(&g, 0), 1);
    g.StoreValue(nullptr);
    EXPECT_EQ(t->m_aItems[1], c.names) << c.written;
    EXPECT_EQ(Elements(*t->m_pMatrix), c.column1) << c.written;
    EXPECT_EQ(t->m_iLastDataRow, static_cast<int>(c.column1.size()) + 1) << c.written;
  }
}

TEST_F(TableGroupingTest, ItemsBecomeOneLineAndBooksTakeTheSheetsItems) {
  CSymbolHouse house;
  C3DTable* book = MakeRegisteredBook(house, "B", {{2, 3}, {2, 3}});
  for (C2DTable* sheet : book->RegisteredSheets()) sheet->m_aItems[0] = {"A\nx\n", "B\n", "C\n"};
  GroupEntry first{1, 1, 3}, second{2, 2};
  GroupValue value{{&first, &second}};
  CVariable g;
  g.m_nKind = tok::GROUP_NAME;
  g.StoreValue(&value);
  // Fills the slice cache first, so that the empty cache below shows that grouping dropped it.
  book->GetChildByCode(12);
  EXPECT_EQ(book->GroupItems(&g, 1), 1);
  g.StoreValue(nullptr);
  EXPECT_EQ(book->m_aItems[0], (CStringArray{"A x, C\n", "B\n"}));
  EXPECT_TRUE(book->m_mapSlices.empty());
  C2DTable* s2 = book->FindSheet("S2");
  // Row 1 of S2 holds 211, 212, 213; group 1 adds its columns 1 and 3.
  EXPECT_EQ(Elements(*s2->m_pMatrix), (std::vector<double>{211 + 213, 221 + 223, 212, 222}));
  EXPECT_EQ(s2->m_iFirstDataCol, 2);
  EXPECT_EQ(s2->m_iLastDataCol, 3);

  GroupEntry beyond{1, 9};
  GroupValue bad{{&beyond}};
  g.StoreValue(&bad);
  EXPECT_EQ(Raised([&] { s2->GroupItems(&g, 0); }), "Row #9 is not within the above matrix");
  g.StoreValue(nullptr);
  // The refused grouping leaves both rows in place.
  EXPECT_EQ(s2->m_pMatrix->rows(), 2);
}

}  // namespace
