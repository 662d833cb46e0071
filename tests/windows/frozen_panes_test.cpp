// Frozen rows and columns as a user meets them: a cell clicked, the grid's
// context menu picks 冻结表格, then the keys and the mouse scroll and click.
// What the grid paints is read back from a grab of it: the frozen cells are
// left empty and every other cell holds a number, so any ink inside a
// frozen cell is another cell's text showing through or a pane scrolled
// away from its own cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../support/screenshot.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/grid/CRightSheet.h"
#include "windows/grid/SheetTableModel.h"

namespace {

constexpr int kRows = 1000000, kCols = 30;

class FrozenPanesTest : public ::testing::Test {
 protected:
  // A grid whose first frozenCols columns and frozenRows rows are empty
  // text cells, the rest numbers (a million rows, as a large report).
  void Make(int frozenCols, int frozenRows, QSize size = {640, 420}) {
    grid = std::make_unique<CRightSheet>();
    SheetCells& cells = grid->Cells();
    cells.SetRowCount(kRows);
    cells.SetColumnCount(kCols);
    cells.SetCellType({1, 1, -1, -1}, CellType::kNumber);
    cells.SetCellType({1, 1, frozenCols, -1}, CellType::kText);
    cells.SetCellType({1, 1, -1, frozenRows}, CellType::kText);
    std::vector<double> column(kRows);
    for (int c = frozenCols + 1; c <= kCols; ++c) {
      for (int r = 0; r < kRows; ++r) column[r] = c * 1000000.0 + r;
      cells.SetNumbers(c, frozenRows + 1, column.data() + frozenRows, kRows - frozenRows);
    }
    grid->Refresh();
    grid->resize(size);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }

  QPoint CellCentre(QTableView& view, int col, int row) {
    return view.visualRect(view.model()->index(row - 1, col - 1)).center();
  }

  // Clicks the cell, then picks the menu item from the context menu that a
  // right click on it opens.
  void FreezeAt(int col, int row) {
    const QPoint at = CellCentre(*grid, col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    bool picked = false;
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (action->text().startsWith(QString::fromUtf8("冻结表格"))) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          picked = true;
          return;
        }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    ASSERT_TRUE(picked) << "the context menu offers 冻结表格";
    QTest::qWait(20);
  }

  // The frozen panes: the views standing over the grid's viewport.
  std::vector<QTableView*> Panes() {
    std::vector<QTableView*> panes;
    for (QTableView* view : grid->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
      if (view->isVisible()) panes.push_back(view);
    return panes;
  }
  QTableView* LeftPane() {
    for (QTableView* view : Panes())
      if (view->viewport()->height() == grid->viewport()->height() && view->width() < grid->viewport()->width())
        return view;
    return nullptr;
  }

  // Whether any pixel inside the frozen cells that the grab shows (each
  // cell's rectangle less its grid lines and borders) is not the
  // background: some text was painted there. The selected cells, painted
// highlighted, are left out.
  int InkInFrozenCells() {
    const QImage shot = grid->grab().toImage();
    const QColor background = grid->viewport()->palette().color(QPalette::Base);
    int ink = 0;
    for (QTableView* pane : Panes()) {
      const QRect paneRect(pane->viewport()->mapTo(grid.get(), QPoint(0, 0)), pane->viewport()->size());
      for (int y = 0; y < pane->viewport()->height(); y += 3)
        for (int x = 0; x < pane->viewport()->width(); x += 2) {
          const QModelIndex index = pane->indexAt({x, y});
          if (!index.isValid()) continue;
          const int col = index.column() + 1, row = index.row() + 1;
          if (col > grid->Cells().m_nFrozenCols && row > grid->Cells().m_nFrozenRows) continue;
          // The active cell is painted highlighted.
          if (pane->selectionModel()->isSelected(index) || index == pane->currentIndex()) continue;
          const QRect cell = pane->visualRect(index).adjusted(3, 3, -4, -4);
          if (!cell.contains(x, y)) continue;
          const QPoint at = paneRect.topLeft() + QPoint(x, y);
          if (QColor(shot.pixel(at)) != background) ++ink;
        }
    }
    return ink;
  }

  FakeWorkbench workbench;
  std::unique_ptr<CRightSheet> grid;
};

TEST_F(FrozenPanesTest, PanesPaintTheirOwnCellsAfterPagingAndHome) {
  Make(1, 30, {640, 900});
  FreezeAt(2, 31);
  ASSERT_EQ(grid->Cells().m_nFrozenRows, 30);
  ASSERT_EQ(grid->Cells().m_nFrozenCols, 1);
  // A smaller window: thirty rows no longer fit, and the top pane ends at
  // the viewport.
  grid->resize(640, 300);
  QTest::qWait(20);
  ASSERT_LT(grid->viewport()->height(), 30 * grid->rowHeight(0));
  for (QTableView* pane : Panes()) {
    const QRect cells(pane->viewport()->mapTo(grid.get(), QPoint(0, 0)), pane->viewport()->size());
    EXPECT_TRUE(grid->viewport()->geometry().contains(cells));
  }
  for (int i = 0; i < 3; ++i) QTest::keyClick(grid.get(), Qt::Key_PageDown);
  EXPECT_GT(grid->verticalScrollBar()->value(), 0);
  SaveShot(grid.get(), "frozen_paged");
  EXPECT_EQ(InkInFrozenCells(), 0);
  QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(InkInFrozenCells(), 0);
}

TEST_F(FrozenPanesTest, TheLeftPaneKeepsItsColumnsWhenClickedAndCellsComeOutFromUnderIt) {
  Make(2, 1);
  FreezeAt(3, 2);
  for (int i = 0; i < 12; ++i) QTest::keyClick(grid.get(), Qt::Key_Right);
  for (int i = 0; i < 40; ++i) QTest::keyClick(grid.get(), Qt::Key_Down);
  const int scrolledTo = grid->horizontalScrollBar()->value();
  ASSERT_GT(scrolledTo, 0);
  EXPECT_EQ(InkInFrozenCells(), 0);

  // A click on the frozen column A of a visible row: the pane does not
  // move sideways, the grid does not jump, and A becomes the active cell.
  QTableView* left = LeftPane();
  ASSERT_NE(left, nullptr);
  const QModelIndex below = grid->indexAt(QPoint(grid->viewport()->width() - 5, grid->viewport()->height() / 2));
  const int row = below.row() + 1;
  QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, CellCentre(*left, 1, row));
  EXPECT_EQ(grid->Cells().ActiveColumn(), 1);
  EXPECT_EQ(grid->Cells().ActiveRow(), row);
  EXPECT_EQ(left->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), scrolledTo);
  EXPECT_TRUE(grid->hasFocus());
  SaveShot(grid.get(), "frozen_clicked");
  EXPECT_EQ(InkInFrozenCells(), 0);

  // Moving right out of the frozen columns, then left along the row back
  // to them: each cell passed is in sight, never under the pane.
  for (int i = 0; i < 14; ++i) QTest::keyClick(grid.get(), Qt::Key_Right);
  for (int i = 0; i < 14; ++i) {
    QTest::keyClick(grid.get(), Qt::Key_Left);
    const int col = grid->Cells().ActiveColumn();
    if (col <= 2) break;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    EXPECT_GE(cell.left(), left->width()) << "column " << col;
    EXPECT_LE(cell.right(), grid->viewport()->width()) << "column " << col;
  }
  EXPECT_EQ(InkInFrozenCells(), 0);
}

}  // namespace
