// The variable list's model behind its view: rows that arrive in a burst
// and go again, the check mark (matrix rows only, at most one), header
// clicks that sort up, down and up again, and the order column that
// brings back the insertion order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "app/shell/Workbench.h"
#include "panes/CLeftListCtrl.h"
#include "panes/VariableListModel.h"
#include "pane_fixtures.h"

namespace {

class ListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"B", "C", "A"}) owned.push_back(MakeMatrix(name, 2, 1, &house));
    owned.push_back(MakeScalar("S", 1.5, &house));
    for (auto& v : owned) list.InsertVariableItem(v.get());
    list.model().Settle();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int r = 0; r < list.model().rowCount(); ++r) out.push_back(list.model().CellText(r, 0).toStdString());
    return out;
  }
  Qt::CheckState Check(int row) {
    return static_cast<Qt::CheckState>(list.model().data(list.model().index(row, 0), Qt::CheckStateRole).toInt());
  }

  IWorkbench workbench;
  ScopedWorkbench scope{workbench};
  CSymbolHouse house;
  std::vector<std::unique_ptr<CVariable>> owned;
  CLeftListCtrl list{kListProject};
};

TEST_F(ListModelTest, OneMatrixAtMostIsChecked) {
  EXPECT_EQ(Check(0), Qt::Unchecked);
  // A scalar row has no check box at all.
  EXPECT_FALSE(list.model().data(list.model().index(3, 0), Qt::CheckStateRole).isValid());
  list.ToggleCheck(0);
  EXPECT_EQ(list.model().Current(), owned[0].get());
  EXPECT_EQ(Check(0), Qt::Checked);
  list.ToggleCheck(1);  // a second matrix takes the mark
  EXPECT_EQ(Check(0), Qt::Unchecked);
  EXPECT_EQ(Check(1), Qt::Checked);
  list.ToggleCheck(1);  // the checked one again: none
  EXPECT_EQ(list.model().Current(), nullptr);
  EXPECT_EQ(Check(1), Qt::Unchecked);
  list.ToggleCheck(3);  // a scalar: nothing
  EXPECT_EQ(list.model().Current(), nullptr);
}

TEST_F(ListModelTest, HeaderClicksSortUpDownAndTheOrderColumnRestores) {
  QHeaderView* header = list.horizontalHeader();
  emit header->sectionClicked(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "S"}));
  emit header->sectionClicked(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"S", "C", "B", "A"}));
  emit header->sectionClicked(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "S"}));
  // The order column (list numbers) gives the rows as they were added.
  emit header->sectionClicked(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"S", "A", "C", "B"}));
  list.model().SortByColumn(2, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A", "S"}));
}

TEST_F(ListModelTest, RowsThatGoCloseTheirGapAndNumbersFollow) {
  EXPECT_TRUE(list.RemoveVariableItem(owned[1].get()));
  EXPECT_FALSE(list.RemoveVariableItem(owned[1].get()));
  list.model().Settle();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "S"}));
  EXPECT_EQ(list.model().RowOf(owned[3].get()), 2);
  // A burst of rows reaches the view once it settles.
  auto more = MakeScalar("T", 2, &house);
  list.InsertVariableItem(more.get());
  EXPECT_EQ(list.model().rowCount(), 3);
  list.model().Settle();
  EXPECT_EQ(list.model().rowCount(), 4);
  list.ResetList();
}

}  // namespace
