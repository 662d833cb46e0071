/*
 * Presents the sheet's cells to Qt views and to printing through item roles, turning Qt's 0-based
 * indexes into the cells' 1-based columns and rows. data() reads the cells anew at each call,
 * while setData() parses typed text into them and signals the edit. Code that alters the cells
 * directly has to call CellsChanged() or Refresh() afterwards for the views to hear of it. Fonts
 * derived from the base font are cached and dropped whenever that font or the whole sheet is
 * renewed.
 */
#include "windows/grid/SheetTableModel.h"

#include <QColor>

#include "windows/logic/SheetClipboard.h"

// Letters have no zero digit, hence the col - 1 at each step: 26 gives Z, 28 gives B and then A,
// so AB. Zero or less gives an empty string.
QString SheetColumnLetters(int col) {
  QString letters;
  while (col > 0) {
    const int rest = (col - 1) % 26;
    letters.prepend(QChar('A' + rest));
    col = (col - 1) / 26;
  }
  return letters;
}

QColor SheetColorToQColor(SheetColor color) {
  // Red sits in the lowest byte, so 0x0000FF is pure red; bits above the third byte are ignored.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

SheetTableModel::SheetTableModel(SheetCells& cells, QObject* parent) : QAbstractTableModel(parent), m_cells(cells) {}

int SheetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cells.RowCount(); }

int SheetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_cells.ColumnCount();
}

QFont SheetTableModel::FontOf(std::uint16_t index) const {
  if (index == 0) return m_baseFont;
  if (m_fonts.size() < static_cast<std::size_t>(m_cells.FontCount())) m_fonts.resize(static_cast<std::size_t>(m_cells.FontCount()));
  QFont& font = m_fonts[index];
  const SheetFont& f = m_cells.Font(index);
  // The cached entry is compared with the cell model's font, so a font changed there is rebuilt at
  // its next use. An empty face or a size of 0 keeps the base font's.
  if (font.family() != QString::fromStdString(f.face) || font.pointSizeF() != f.size) {
    font = m_baseFont;
    if (!f.face.empty()) font.setFamily(QString::fromStdString(f.face));
    if (f.size > 0) font.setPointSizeF(f.size);
  }
  return font;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column() + 1, row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(SheetDisplayText(m_cells, col, row));
    case Qt::ToolTipRole:
      // A text too long for its column is read whole in its tip.
      if (m_cells.KindAt(col, row) != CellValue::kText) return {};
      return QString::fromStdString(m_cells.Text(col, row));
    case Qt::EditRole: {
      // The editor starts from the exact number rather than the formatted display text, since
      // setData() stores whatever text comes back.
      if (m_cells.KindAt(col, row) == CellValue::kNumber) return QString::fromStdString(ExactNumberText(m_cells.Number(col, row)));
      return QString::fromStdString(m_cells.Text(col, row));
    }
    case Qt::TextAlignmentRole: {
      const bool number = m_cells.KindAt(col, row) == CellValue::kNumber;
      return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::ForegroundRole: {
      const SheetColor c = m_cells.FormatAt(col, row).fore;
      // An invalid value leaves the colour to the caller: views use their palette, and printing
      // uses black.
      return c == kAutoColor ? QVariant() : QVariant(SheetColorToQColor(c));
    }
    case Qt::BackgroundRole: {
      const SheetColor c = m_cells.FormatAt(col, row).back;
      return c == kAutoColor ? QVariant() : QVariant(SheetColorToQColor(c));
    }
    case Qt::FontRole: {
      const std::uint16_t font = m_cells.FormatAt(col, row).font;
      return font == 0 ? QVariant() : QVariant(FontOf(font));
    }
    case kBorderSidesRole: return m_cells.FormatAt(col, row).borderSides;
    case kBorderStyleRole: return m_cells.FormatAt(col, row).borderStyle;
    case kBorderColorRole: return SheetColorToQColor(m_cells.FormatAt(col, row).borderColor);
    case kCellKindRole: return static_cast<int>(m_cells.KindAt(col, row));
    default: return {};
  }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || m_bReadOnly) return false;
  const QByteArray text = value.toString().toUtf8();
  m_cells.SetValue(index.column() + 1, index.row() + 1, ParseCellField(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
  // Both signals follow the stored value, so receivers already read the new content.
  emit dataChanged(index, index);
  emit cellEdited(index.column() + 1, index.row() + 1);
  return true;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return orientation == Qt::Horizontal ? SheetColumnLetters(section + 1) : QString::number(section + 1);
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!m_bReadOnly) f |= Qt::ItemIsEditable;
  return f;
}

void SheetTableModel::Refresh() {
  beginResetModel();
  // Cleared inside the reset, so that views asking again after it get fonts built anew.
  m_fonts.clear();
  endResetModel();
}

void SheetTableModel::CellsChanged(const CellBlock& block) {
  const CellBlock b = m_cells.Resolve(block);
  // A block that resolves to nothing has its ends crossed and would give no valid index range to
  // signal.
  if (b.col1 > b.col2 || b.row1 > b.row2) return;
  emit dataChanged(index(b.row1 - 1, b.col1 - 1), index(b.row2 - 1, b.col2 - 1));
}

void SheetTableModel::SetBaseFont(const QFont& font) {
  m_baseFont = font;
  // Cached fonts are copies of the old base font with face and size replaced, so they go with it.
  // No signal is sent from here.
  m_fonts.clear();
}
