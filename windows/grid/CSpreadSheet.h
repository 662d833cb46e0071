#pragma once
// The spreadsheet control of the workbench: a table view over the grid's
// cell model with the operations grids are driven by: sizes, cell types
// and formats, borders, frozen rows and columns, the selected blocks and
// the active cell, clipboard actions as tab-separated text, and the sheet
// file. The grid class of the windows (CRightSheet) stands on it.
#include <QPointer>
#include <QTableView>
#include <map>
#include <memory>

#include "windows/logic/SheetCells.h"

class SheetTableModel;
class QTableView;

class CSpreadSheet : public QTableView {
  Q_OBJECT
 public:
  explicit CSpreadSheet(QWidget* parent = nullptr);
  ~CSpreadSheet() override;

  SheetCells& Cells() { return m_cells; }
  const SheetCells& Cells() const { return m_cells; }
  SheetTableModel* Model() const { return m_pModel; }

  // The view takes the cells again after they changed in size or content:
  // sizes, frozen panes, the selection and the active cell.
  void Refresh();
  // The values of a block changed.
  void CellsChanged(const CellBlock& block);
  // Scrolls to the active cell and makes it current.
  void ShowActiveCell();
  // The font of the whole sheet (also the cell model's font 0).
  void SetSheetFont(const SheetFont& font);
  // Redrawing off and on (bulk changes).
  void SetRedraw(bool on);

  // --- clipboard actions on a block (the first selected one, or the
  // active cell)
  void CopyBlock(const CellBlock& block);
  void CutBlock(const CellBlock& block);
  // Pastes the clipboard's text with its first cell at the block's.
  void PasteAt(const CellBlock& block);

  // --- the control's own file
  bool SaveSheet(const QString& path, QString& reason) const;
  bool LoadSheet(const QString& path, QString& reason);

  // The cell under a point of the viewport (1-based; 0 when none).
  void CellAt(const QPoint& viewportPoint, int& col, int& row) const;
  // Pixels of a column width in characters and of a row height in points.
  int WidthPixels(double characters) const;
  int HeightPixels(double points) const;

 signals:
  // The right button was released over the grid (global position).
  void rightButtonUp(const QPoint& globalPos);
  // The left button was released (the selection may have changed).
  void leftButtonUp();
  // The active cell or the selection changed.
  void selectionChangedByUser();
  // The user typed into a cell.
  void cellEdited(int col, int row);

 protected:
  // A view over frozen rows or columns was made (a grid may give it a
  // viewport of its own).
  virtual void FrozenViewMade(QTableView* view) {}
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Keeps cells out from under the frozen panes (and frozen cells where
  // their pane shows them).
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void SelectionFromView();
  void SelectionToView();
  void ApplySizes();
  void LayoutFrozen();
  QTableView* MakeFrozenView();
  void CopySizesTo(QTableView* view) const;
  void SectionResized(Qt::Orientation orientation, int section, int size);
  // The panes' extent in the viewport (never more than the viewport).
  int FrozenWidth() const;
  int FrozenHeight() const;
  // A button came up over the grid or one of its frozen panes.
  void ButtonReleased(QMouseEvent* event);

  SheetCells m_cells;
  SheetTableModel* m_pModel;
  bool m_bSyncing = false;
  // Views over the frozen rows (top), columns (left) and their corner.
  QPointer<QTableView> m_pFrozenTop, m_pFrozenLeft, m_pFrozenCorner;
  // Sections (0-based) whose size is not the default one, in pixels.
  std::map<int, int> m_resizedColumns, m_resizedRows;
};
