#pragma once
// The grid's cells as a table model: every text, colour, font and border
// is computed from the cell model when the view asks for a visible cell,
// so a sheet of any size costs the view nothing per cell.
#include <QAbstractTableModel>
#include <QFont>
#include <vector>

#include "windows/logic/SheetCells.h"

class SheetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Roles of the border of a cell (sides, style, colour as QColor).
  enum Roles { kBorderSidesRole = Qt::UserRole + 1, kBorderStyleRole, kBorderColorRole, kCellKindRole };

  explicit SheetTableModel(SheetCells& cells, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The cells changed in size or content: the view takes them again.
  void Refresh();
  // The values of a block changed (1-based bounds).
  void CellsChanged(const CellBlock& block);
  // The sheet font of the view; cell fonts derive from it.
  void SetBaseFont(const QFont& font);
  // Cells cannot be typed into (previews, read-only grids).
  bool m_bReadOnly = false;

  SheetCells& Cells() { return m_cells; }

 signals:
  // The user typed into a cell.
  void cellEdited(int col, int row);

 private:
  QFont FontOf(std::uint16_t index) const;

  SheetCells& m_cells;
  QFont m_baseFont;
  mutable std::vector<QFont> m_fonts;
};

// Column letters of the grid's header: A ... Z, AA ...
QString SheetColumnLetters(int col);
// A colour of the cell model (0x00BBGGRR) as a QColor.
QColor SheetColorToQColor(SheetColor color);
