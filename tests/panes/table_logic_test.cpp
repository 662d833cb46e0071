// The table selector's logic: slots whose selections follow their axes,
// item calculations (a target that counts with its old value, division
// by an item holding a zero, nothing changed by a failure) and the column
// variables generated from a slice with their dating.
#include <gtest/gtest.h>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/logic/TableItemCalc.h"
#include "panes/logic/TableSelection.h"
#include "panes/logic/TableVariables.h"
#include "util/StringArrayFields.h"

namespace {

using Values = std::vector<double>;

// A sheet of three columns A, B, C over two rows; column-major values.
struct Sheet {
  CVariable variable;
  C2DTable* table = nullptr;
  explicit Sheet(const Values& values = {1, 2, 3, 4, 5, 6}) {
    table = new C2DTable();
    table->m_strName = "T";
    table->m_aItems[0] = {"A\n", "B\n", "C\n"};
    table->m_aItems[1] = {"r1\n", "r2\n"};
    auto* m = new Matrix(2, 3);
    for (int i = 0; i < 6; ++i) m->data()[i] = values[static_cast<std::size_t>(i)];
    table->ReplaceMatrix(m);
    variable.m_strName = "T";
    variable.m_nKind = tok::C2DTABLE_NAME;
    variable.StoreValue(VariableValue(table));
  }
  Values Cells() const {
    const Matrix* m = table->m_pMatrix;
    return Values(m->data(), m->data() + m->element_count());
  }
  // The two values of a column.
  Values Column(int c) const { return {Cells()[static_cast<std::size_t>(2 * c)], Cells()[static_cast<std::size_t>(2 * c + 1)]}; }
};

std::vector<std::string> ItemNames(const C2DTable* table) {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(table->m_aItems[0].size()); ++i)
    names.push_back(GetArrayField(table->m_aItems[0], i, 0));
  return names;
}

TEST(TableSlotsTest, AnAxisChosenForAnotherSlotSwapsTheAxesAndTheirSelections) {
  TableSlots slots;
  slots.Reset(4);
  slots.Choose(0, 0);
  slots.Choose(1, 1);
  slots.Choose(2, 2);
  slots.Flags(0) = {1, 0, 1};
  slots.Flags(1) = {0, 1};
  slots.Flags(2) = {0, 0, 0, 1};

  // The rows' axis goes across: the two lists exchange axes and flags.
  SlotChange change = slots.Choose(0, 1);
  EXPECT_EQ(change.slot, 0);
  EXPECT_EQ(change.otherSlot, 1);
  EXPECT_EQ(change.oldAxis, 0);
  EXPECT_EQ(slots.Axis(0), 1);
  EXPECT_EQ(slots.Axis(1), 0);
  EXPECT_EQ(slots.Flags(0), (SelectionFlags{0, 1}));
  EXPECT_EQ(slots.Flags(1), (SelectionFlags{1, 0, 1}));
  EXPECT_EQ(slots.Flags(2), (SelectionFlags{0, 0, 0, 1}));

  // A fixed dimension and a list swap the same way; back again restores.
  slots.Choose(2, 0);
  EXPECT_EQ(slots.Axis(1), 2);
  EXPECT_EQ(slots.Flags(2), (SelectionFlags{1, 0, 1}));
  EXPECT_EQ(slots.Flags(1), (SelectionFlags{0, 0, 0, 1}));
  slots.Choose(2, 2);
  slots.Choose(0, 0);
  EXPECT_EQ(slots.Flags(0), (SelectionFlags{1, 0, 1}));
  EXPECT_EQ(slots.Flags(1), (SelectionFlags{0, 1}));
  EXPECT_EQ(slots.Flags(2), (SelectionFlags{0, 0, 0, 1}));

  // Choosing what a slot already shows, or a slot that is not there,
  // changes nothing.
  EXPECT_EQ(slots.Choose(0, 0).slot, -1);
  EXPECT_EQ(slots.Choose(7, 1).slot, -1);
  EXPECT_EQ(slots.Axis(0), 0);
}

TEST(TableSlotsTest, SelectionPatternsAndCounts) {
  EXPECT_EQ(ListSelectionPattern({0, 1, 0}, 3), "010");
  EXPECT_EQ(ListSelectionPattern({}, 3), "111");
  EXPECT_EQ(ListSelectionPattern({0, 0, 0}, 3), "111");
  EXPECT_EQ(FlagsOrAll({}, 2), (SelectionFlags{1, 1}));
  EXPECT_EQ(CountSet({1, 0, 1, 1}), 3);
  EXPECT_EQ(StoredRatio(3), 50);
  EXPECT_EQ(StoredRatio(96), 50);
  EXPECT_EQ(StoredRatio(40), 40);
}

TEST(TableItemCalcTest, CalculationsByOperatorAndTarget) {
  struct Case {
    const char* name;
    int kind;  // 0: flagged op= number, 1: B op= flagged, 2: flagged op= B
    int op;
    SelectionFlags flags;
    int b;
    double number;
    Values cells;
  } cases[] = {
      {"A += 10", 0, kTableAdd, {1, 0, 0}, -1, 10, {11, 12, 3, 4, 5, 6}},
      {"A and C *= 2", 0, kTableMultiply, {1, 0, 1}, -1, 2, {2, 4, 3, 4, 10, 12}},
      {"C += A and B", 1, kTableAdd, {1, 1, 0}, 2, 0, {1, 2, 3, 4, 9, 12}},
      // C is flagged too: it counts with its value from before (5 + 1 + 5,
      // 6 + 2 + 6), whatever order the items are taken in.
      {"C += A and C", 1, kTableAdd, {1, 0, 1}, 2, 0, {1, 2, 3, 4, 11, 14}},
      {"A -= A and B", 1, kTableSubtract, {1, 1, 0}, 0, 0, {-3, -4, 3, 4, 5, 6}},
      // Assigning in turn leaves the last flagged item.
      {"A = B then C", 1, kTableAssign, {0, 1, 1}, 0, 0, {5, 6, 3, 4, 5, 6}},
      {"A and B -= C", 2, kTableSubtract, {1, 1, 0}, 2, 0, {-4, -4, -2, -2, 5, 6}},
      // B flagged as well: every item takes B's old value.
      {"A and B *= B", 2, kTableMultiply, {1, 1, 0}, 1, 0, {3, 8, 9, 16, 5, 6}},
      {"B and C /= A", 2, kTableDivide, {0, 1, 1}, 0, 0, {1, 2, 3, 2, 5, 3}},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    CalcOutcome outcome = c.kind == 0   ? CalculateWithNumber(&sheet.variable, 0, c.flags, c.op, c.number)
                          : c.kind == 1 ? CalculateIntoItem(&sheet.variable, 0, c.flags, c.op, c.b)
                                        : CalculateFromItem(&sheet.variable, 0, c.flags, c.op, c.b);
    EXPECT_EQ(outcome, CalcOutcome::kDone) << c.name;
    EXPECT_EQ(sheet.Cells(), c.cells) << c.name;
  }

  // Rows are items too (axis 1): r2 += 100.
  Sheet rows;
  EXPECT_EQ(CalculateWithNumber(&rows.variable, 1, {0, 1}, kTableAdd, 100), CalcOutcome::kDone);
  EXPECT_EQ(rows.Cells(), (Values{1, 102, 3, 104, 5, 106}));
}

TEST(TableItemCalcTest, DivisionByZeroAndFailuresLeaveEveryItemAsItWas) {
  const Values start = {1, 0, 3, 4, 5, 6};  // A holds a zero
  struct Case {
    const char* name;
    int kind;
    SelectionFlags flags;
    int b;
    double number;
    CalcOutcome outcome;
  } cases[] = {
      {"B /= 0", 0, {0, 1, 0}, -1, 0.0, CalcOutcome::kZeroDivision},
      {"B and C /= A", 2, {0, 1, 1}, 0, 0, CalcOutcome::kZeroDivision},
      {"C /= B then A", 1, {1, 1, 0}, 2, 0, CalcOutcome::kZeroDivision},
      {"nothing flagged", 0, {0, 0, 0}, -1, 2, CalcOutcome::kNothing},
      {"no item B", 2, {1, 0, 0}, -1, 0, CalcOutcome::kNothing},
      // The fourth flag names no item: the table refuses it after A, B
      // and C were changed, and they get their values back.
      {"past the last item", 0, {1, 1, 1, 1}, -1, 7, CalcOutcome::kFailed},
  };
  for (const Case& c : cases) {
    Sheet sheet(start);
    CalcOutcome outcome = c.kind == 0   ? CalculateWithNumber(&sheet.variable, 0, c.flags, kTableDivide, c.number)
                          : c.kind == 1 ? CalculateIntoItem(&sheet.variable, 0, c.flags, kTableDivide, c.b)
                                        : CalculateFromItem(&sheet.variable, 0, c.flags, kTableDivide, c.b);
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(sheet.Cells(), start) << c.name;
  }
  Sheet zero(start);
  EXPECT_TRUE(ItemHoldsZero(&zero.variable, 0, 0));
  EXPECT_FALSE(ItemHoldsZero(&zero.variable, 0, 1));
  EXPECT_TRUE(ItemHoldsZero(&zero.variable, 1, 1));  // row r2
}

TEST(TableItemCalcTest, MovesCopiesAndDeletesCarryTheirFlags) {
  Sheet sheet;
  SelectionFlags flags = {0, 0, 1};
  EXPECT_FALSE(MoveTableItems(&sheet.variable, 0, flags, false));  // the last cannot go down
  EXPECT_TRUE(MoveTableItems(&sheet.variable, 0, flags, true));
  EXPECT_EQ(flags, (SelectionFlags{0, 1, 0}));
  EXPECT_EQ(ItemNames(sheet.table), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(sheet.Column(1), (Values{5, 6}));

  EXPECT_TRUE(CopyTableItems(&sheet.variable, 0, flags, false));
  EXPECT_EQ(flags, (SelectionFlags{0, 1, 1, 0}));
  EXPECT_EQ(ItemCount(&sheet.variable, 0), 4);
  EXPECT_EQ(sheet.Column(2), (Values{5, 6}));

  EXPECT_TRUE(DeleteTableItems(&sheet.variable, 0, flags));
  EXPECT_TRUE(flags.empty());
  EXPECT_EQ(ItemNames(sheet.table), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(sheet.Cells(), (Values{1, 2, 3, 4}));

  // The statements shown for confirmation, one per flagged item.
  const std::vector<std::string> items = {"A", "B", "C"};
  EXPECT_EQ(CalculationStatements(items, {1, 0, 1}, 0, kTableMultiply, 2, -1),
            "A  *=  2.000000 ;\r\nC  *=  2.000000 ;\r\n");
  EXPECT_EQ(CalculationStatements(items, {1, 0, 0}, 1, kTableAdd, 0, 2), "C  +=  A ;\r\n");
  EXPECT_EQ(CalculationStatements(items, {1, 0, 0}, 2, kTableAdd, 0, -1), "");
  EXPECT_EQ(OperatorStatements(items, {0, 1, 0}, kTableAssign, 0, 0), "\nB  =  A ;");
}

// A slice whose rows are named by the strings given, one column "X".
struct RowsSlice {
  C2DTable table;
  explicit RowsSlice(const std::vector<std::string>& rows) {
    table.m_strName = "S";
    table.m_aItems[0] = {"X\n", "Y\n"};
    for (const std::string& r : rows) table.m_aItems[1].push_back(r + "\n");
    auto* m = new Matrix(static_cast<int>(rows.size()), 2);
    for (int i = 0; i < m->element_count(); ++i) m->data()[i] = i + 1;
    table.ReplaceMatrix(m);
  }
};

TEST(TableVariablesTest, ColumnsAreDatedOnlyFromConsecutiveRowsInOrder) {
  RowsSlice slice({"1990", "1991", "1992", "1993"});
  std::vector<std::unique_ptr<Matrix>> out;
  BuildSelectionVariables(slice.table, {0, 1}, {0, 1, 1, 1}, {"NX", "NY"}, 1, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->rows(), 3);
  EXPECT_EQ(out[0]->data()[0], 6.0);
  EXPECT_EQ(out[0]->labels()->m_TimePeriod, TimePeriod(1991, 1, 1993, 1, 1));
  EXPECT_EQ(out[0]->labels()->m_ColumnTexts.at(0).substr(0, 3), "NY\n");

  // A gap in the rows: the column keeps its row names and no dates.
  out.clear();
  BuildSelectionVariables(slice.table, {1, 0}, {1, 0, 1, 1}, {"NX"}, 0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LT(out[0]->labels()->m_TimePeriod.frequency, 1);
  EXPECT_EQ(out[0]->labels()->m_RowNames, (CStringArray{"1990", "1992", "1993"}));

  bool ordered = true;
  EXPECT_EQ(PeriodOfRowNames({"2000.1", "2000.2", "2000.3", "2000.4"}, ordered).frequency, 4);
  EXPECT_TRUE(ordered);
  EXPECT_LT(PeriodOfRowNames({"east", "west"}, ordered).frequency, 1);
}

TEST(TableVariablesTest, RowsOutOfOrderAndMissingNamesAreRefusedNotMisdated) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    SelectionFlags rowFlags;
    std::vector<std::string> names;
  } cases[] = {
      // First and last span three years, but the middle row is not 1991.
      {"out of order", {"1990", "1992", "1991", "1993"}, {1, 1, 1, 1}, {"N"}},
      {"no row", {"1990", "1991"}, {0, 0}, {"N"}},
      {"no name", {"1990", "1991"}, {1, 1}, {}},
      {"blank name", {"1990", "1991"}, {1, 1}, {"  "}},
  };
  for (const Case& c : cases) {
    RowsSlice slice(c.rows);
    std::vector<std::unique_ptr<Matrix>> out;
    EXPECT_THROW(BuildSelectionVariables(slice.table, {1, 0}, c.rowFlags, c.names, 0, out), CalcError) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

}  // namespace
