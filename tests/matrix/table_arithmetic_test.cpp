/*
 * Checks arithmetic that changes tables in place, by numbers, matrices, other tables, single items
 * and indexed elements, and the joining of sheets. Expected values rely on column-major storage:
 * element (r, c), counted from 1, lies at data()[(c - 1) * rows + r - 1]. TableElementsTest builds
 * on the first fixture and swaps the index hooks for functions that read FakeNode structs, so
 * cells and ranges can be addressed without a parsed program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../matrix/matrix_test_support.h"
#include "matrix/TableElements.h"
#include "table_test_support.h"

namespace {

class TableArithmeticTest : public MatrixKernelTest {
 protected:
  CSymbolHouse house;
};

// A 1 x 2 sheet holding a and b.
std::unique_ptr<C2DTable> Pair(double a, double b) {
  auto sheet = MakeTestSheet("T", 1, 2);
  sheet->m_pMatrix->data()[0] = a;
  sheet->m_pMatrix->data()[1] = b;
  return sheet;
}

TEST_F(TableArithmeticTest, OperandKindsAndOperators) {
  Matrix m(1, 2);
  FillColumns(m, {{10.0}, {20.0}});
  // The kind fixes the operand and its side: 359 and 360 take the number right and left of the
  // table, 357 and 358 the matrix. So 2 / T on (2, 4) gives 2/2 and 2/4, and -T is computed as 0 -
  // T.
  struct Case {
    const char* written;
    int kind, op;
    double value;
    std::vector<double> expected;  // on the table (2, 4)
  };
  const Case cases[] = {
      {"T + 3", 359, 0, 3.0, {5, 7}},     {"T / 2", 359, 3, 2.0, {1, 2}},
      {"2 / T", 360, 3, 2.0, {1, 0.5}},   {"8 - T", 360, 1, 8.0, {6, 4}},
      {"-T", 360, 1, 0.0, {-2, -4}},      {"T - M", 357, 1, 0.0, {-8, -16}},
      {"M - T", 358, 1, 0.0, {8, 16}},    {"M / T", 358, 3, 0.0, {5, 5}},
      {"T * M", 357, 2, 0.0, {20, 80}},   {"kind 361", 361, 0, 5.0, {2, 4}},
  };
  for (const Case& c : cases) {
    // The calculation overwrites its table, so each case starts from a new one; m is shared and
    // has to stay unchanged.
    auto t = Pair(2, 4);
    t->CalculateWithOperand(c.kind, c.value, &m, nullptr, c.op);
    EXPECT_EQ(Elements(*t->m_pMatrix), c.expected) << c.written;
  }
  auto t = Pair(2, 4);
  // Has as many elements as the 1 x 2 table, so comparing element counts alone would not catch the
  // mismatch.
  Matrix wrong(2, 1);
  EXPECT_EQ(Raised([&] { t->CalculateWithOperand(357, 0, &wrong, nullptr, 0); }),
            "size of two matrices is not compatible");
}

TEST_F(TableArithmeticTest, JoinsByColumnsAndRows) {
  auto a = MakeTestSheet("A", 3, 2);
  auto b = MakeTestSheet("B", 3, 4, 1);
  const int lastCol = a->m_iLastDataCol;
  // 366 appends columns and needs equal row counts; 367, used below, appends rows and needs equal
  // column counts.
  EXPECT_EQ(a->Combine(366, b.get()), 1);
  ASSERT_EQ(a->m_pMatrix->cols(), 6);
  EXPECT_EQ(a->m_iLastDataCol, lastCol + 4);
  EXPECT_EQ(a->m_aItems[0], (CStringArray{"C1\n", "C2\n", "C1\n", "C2\n", "C3\n", "C4\n"}));
  EXPECT_EQ(a->m_pMatrix->data()[2 * 3 + 0], TestValue(1, 1, 1));

  auto c = MakeTestSheet("C", 2, 2);
  EXPECT_EQ(Raised([&] { a->Combine(366, c.get()); }), "3 rows in table A is not equal to 2 rows in table C");

  auto top = MakeTestSheet("Top", 2, 3);
  auto bottom = MakeTestSheet("Bottom", 4, 3, 1);
  top->Combine(367, bottom.get());
  ASSERT_EQ(top->m_pMatrix->rows(), 6);
  EXPECT_EQ(top->m_iLastDataRow - top->m_iFirstDataRow + 1, 6);
  // Stacking lengthens each column from 2 to 6 elements, so old values move too: row 2, column 2
  // of top goes from index 3 to index 7.
  EXPECT_EQ(top->m_pMatrix->data()[1 * 6 + 2], TestValue(1, 1, 2));  // row 3, column 2
  EXPECT_EQ(top->m_pMatrix->data()[1 * 6 + 1], TestValue(0, 2, 2));
  EXPECT_EQ(Raised([&] { top->Combine(367, c.get()); }), "3 cols in table Top is not equal to 2 cols in table C");
}

TEST_F(TableArithmeticTest, BooksPairSheetsByName) {
  C3DTable* t = MakeRegisteredBook(house, "T", {{1, 2}, {1, 2}});
  auto t2 = MakeTestBook("T2", {{1, 2}});
  EXPECT_EQ(Raised([&] { t->CalculateWithTable(356, 0, nullptr, t2.get(), 1); }),
            "T C3DTable has no C2DTable of S2");
  auto same = MakeTestBook("U", {{1, 2}, {1, 2}});
  // Whatever slices this lookup leaves cached must be gone after the subtraction, as they would
  // show the old values.
  t->GetChildByCode(12);
  t->CalculateWithTable(356, 0, nullptr, same.get(), 1);
  EXPECT_EQ(Elements(*t->FindSheet("S2")->m_pMatrix), (std::vector<double>{0, 0}));
  EXPECT_TRUE(t->m_mapSlices.empty());
}

TEST_F(TableArithmeticTest, ItemArithmetic) {
  auto t = MakeTestSheet("T", 2, 2);
  t->CalculateItem(0, 0, 4.0, kTableDivide);
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{111 * 0.25, 121 * 0.25, 112, 122}));
  // Axis 1 means rows, and items count from 0: the second argument is the source and the third the
  // target.
  t->CalculateItemWithItem(1, 1, 0, kTableAdd);  // row 1 += row 2
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{111 * 0.25 + 121 * 0.25, 121 * 0.25, 234, 122}));
}

// Fake index nodes: a value and two children.
struct FakeNode {
  double value = 0;
  FakeNode* kids[2] = {nullptr, nullptr};
};
// The result is only a handle: the hooks below cast it back to FakeNode before reading it.
ProgramNode* AsNode(FakeNode* n) { return reinterpret_cast<ProgramNode*>(n); }

class TableElementsTest : public TableArithmeticTest {
 protected:
  TableElementsTest() {
    TableIndexes().evaluate = [](CEnvironmentCore*, ProgramNode* n) { return reinterpret_cast<FakeNode*>(n)->value; };
    TableIndexes().child = [](ProgramNode* n, int which) { return AsNode(reinterpret_cast<FakeNode*>(n)->kids[which]); };
  }
  ~TableElementsTest() override { TableIndexes() = {}; }
};

TEST_F(TableElementsTest, StatementsChangeTheAddressedElementsOrNothing) {
  FakeNode one{1}, two{2}, three{3}, four{4}, five{5}, zero{0};
  // The children of a cell node are row and column; those of a range node are two corners, in
  // either order. Corners (3, 4) and (1, 2) span rows 1 to 3 and columns 2 to 4.
  FakeNode cell23{0, {&two, &three}}, cell55{0, {&five, &five}};
  FakeNode p34{0, {&three, &four}}, p12{0, {&one, &two}}, p01{0, {&zero, &one}}, p22{0, {&two, &two}};
  FakeNode range{0, {&p34, &p12}}, badRange{0, {&p01, &p22}};
  struct Case {
    const char* written;
    int kind, op;
    double value;
    FakeNode *at, *from;
    int hasFactor;
    double factor;
    const char* raised;
    std::vector<std::pair<int, int>> changed;  // cells (r, c) that differ afterwards
  };
  // Indexes count from 1, so row 0 is refused, and a bad source cell is refused before anything is
  // written. Op 5 changes nothing, yet its row is still checked.
  const Case cases[] = {
      {"T[2,3] = 0", 372, 4, 0.0, &cell23, nullptr, 0, 0, "", {{2, 3}}},
      {"T[3,4,1,2] = 0", 374, 4, 0.0, &range, nullptr, 0, 0, "",
       {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}}},
      {"T[0,1,2,2] = 0", 374, 4, 0.0, &badRange, nullptr, 0, 0,
       "Cell [0,1, 2,2] is out of matrix range [4, 4]", {}},
      {"T[1,2] = T[5,5]", 373, 4, 0.0, &p12, &cell55, 0, 0, "Cell [5, 5] is out of matrix range [4, 4]", {}},
      {"op 5 out of range", 375, 5, 1.0, &five, nullptr, 0, 0, "Row [5] is out of matrix row number [4]", {}},
      {"op 5", 375, 5, 1.0, &two, nullptr, 0, 0, "", {}},
  };
  for (const Case& c : cases) {
    auto t = MakeTestSheet("T", 4, 4);
    const std::vector<double> before = Elements(*t->m_pMatrix);
    const std::string raised = Raised([&] {
      t->ApplyCalculation(c.kind, c.op, c.value, nullptr, AsNode(c.at), AsNode(c.from), -1, -1, c.hasFactor, c.factor);
    });
    EXPECT_EQ(raised, c.raised) << c.written;
    std::vector<std::pair<int, int>> changed;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 4; ++i)
        if (t->m_pMatrix->data()[(j - 1) * 4 + i - 1] != before[(j - 1) * 4 + i - 1]) changed.push_back({i, j});
    // The scan runs down the columns, while the expected lists go row by row.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, c.changed) << c.written;
  }
}

TEST_F(TableElementsTest, RowsFromRowsWithAndWithoutFactor) {
  auto t = MakeTestSheet("T", 2, 2);
  t->ApplyCalculation(377, kTableAdd, 0, nullptr, nullptr, nullptr, 1, 1, 0, 0);
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{222, 121, 224, 122}));
  // With a factor, row 1 is multiplied by 2.0 / row 2. The expected values keep that grouping
  // because they are compared exactly and another order could round differently.
  t->ApplyCalculation(377, kTableDivide, 0, nullptr, nullptr, nullptr, 1, 2, 1, 2.0);
  EXPECT_EQ(Elements(*t->m_pMatrix), (std::vector<double>{(2.0 / 121) * 222, 121, (2.0 / 122) * 224, 122}));
  FakeNode cell{0, {nullptr, nullptr}};
  FakeNode two{2}, three{3};
  cell.kids[0] = &two;
  cell.kids[1] = &two;
  // Dividing cell (2, 2) by zero raises nothing and leaves infinity in the element.
  t->ApplyCalculation(372, kTableDivide, 0.0, nullptr, AsNode(&cell), nullptr, -1, -1, 0, 0);
  EXPECT_TRUE(std::isinf(t->m_pMatrix->data()[3]));
  (void)three;
}

}  // namespace
