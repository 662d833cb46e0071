/*
 * Shows the cells held in m_cells through a Qt table view and carries selection, sizes, clipboard
 * blocks and files between the two. The cells count rows and columns from 1 and Qt counts from 0,
 * so crossings between them add or subtract 1. Selection travels both ways, and m_bSyncing stops
 * one being written to the view from being read back as the user's. After a change of contents
 * CellsChanged must follow, or Refresh when the row or column count changed. Frozen rows and
 * columns are drawn by up to three more views laid over the grid, sharing its model and selection.
 */
#include "windows/grid/CSpreadSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <functional>

#include "windows/grid/SheetTableModel.h"
#include "windows/logic/SheetClipboard.h"
#include "windows/logic/SheetFile.h"

namespace {

// Draws a cell's borders over its ordinary painting.
class SheetBorderDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The ordinary painting comes first, so that the cell's background cannot cover the border
  // lines.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const int sides = index.data(SheetTableModel::kBorderSidesRole).toInt();
    if (!sides) return;
    const int style = index.data(SheetTableModel::kBorderStyleRole).toInt();
    QPen pen(index.data(SheetTableModel::kBorderColorRole).value<QColor>());
    pen.setWidth(style == kBorderThick ? 3 : 1);
    if (style == kBorderDash) pen.setStyle(Qt::DashLine);
    // The same painter goes on to other cells, so the pen set here must not stay on it.
    painter->save();
    painter->setPen(pen);
    // Pulls the right and bottom lines in by one pixel: in a cell 100 pixels wide starting at 0
    // the right line runs at x = 98.
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    if (sides & kBorderLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (sides & kBorderRight) painter->drawLine(r.topRight(), r.bottomRight());
    if (sides & kBorderTop) painter->drawLine(r.topLeft(), r.topRight());
    if (sides & kBorderBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }
};

}  // namespace

CSpreadSheet::CSpreadSheet(QWidget* parent) : QTableView(parent), m_pModel(new SheetTableModel(m_cells, this)) {
  setModel(m_pModel);
  setItemDelegate(new SheetBorderDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  setCornerButtonEnabled(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(HeightPixels(SheetCells::kDefaultHeight));
  verticalHeader()->setMinimumSectionSize(4);
  horizontalHeader()->setDefaultSectionSize(WidthPixels(SheetCells::kDefaultWidth));
  setAccessibleName(QStringLiteral("grid"));
  connect(m_pModel, &SheetTableModel::cellEdited, this, &CSpreadSheet::cellEdited);
  // Runs after setModel(), which gives the view a new selection model; a connection made earlier
  // would watch the old one. Both signals are needed: on a click Qt reports the selection first
  // and the current cell after it, so only the second call sees both new values.
  auto hook = [this]() {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() { SelectionFromView(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this]() { SelectionFromView(); });
  };
  hook();
  connect(m_pModel, &QAbstractItemModel::modelReset, this, [this]() {
    // The reset gave the headers default sections again.
    m_resizedColumns.clear();
    m_resizedRows.clear();
    // A reset empties the view's selection, while m_cells still holds it and can give it back.
    SelectionToView();
  });
  // This fires for sizes set by ApplySizes as well as for those dragged by the user, so both end
  // up in the maps that the frozen panes are sized from.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) { SectionResized(Qt::Horizontal, section, size); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) { SectionResized(Qt::Vertical, section, size); });
}

CSpreadSheet::~CSpreadSheet() = default;

// Allows 8 pixels beside the text, with 0.5 for rounding: 10 characters of 7 pixels give 78.5, cut
// to 78.
int CSpreadSheet::WidthPixels(double characters) const {
  return static_cast<int>(characters * fontMetrics().averageCharWidth() + 8.5);
}

// Turns points into pixels but never goes below the font's height plus 4, so text is not cut off.
// At 96 dpi 15 points make 20 pixels; with a font 18 pixels high the row gets 22.
int CSpreadSheet::HeightPixels(double points) const {
  return std::max(static_cast<int>(points * logicalDpiY() / 72.0 + 0.5), fontMetrics().height() + 4);
}

// An empty face or a size of 0 or less leaves that part of the widget's present font as it is.
void CSpreadSheet::SetSheetFont(const SheetFont& sheetFont) {
  m_cells.SetSheetFont(sheetFont);
  QFont f = font();
  if (!sheetFont.face.empty()) f.setFamily(QString::fromStdString(sheetFont.face));
  if (sheetFont.size > 0) f.setPointSizeF(sheetFont.size);
  // Must come before the default sizes below, since WidthPixels and HeightPixels measure with the
  // widget's font.
  setFont(f);
  m_pModel->SetBaseFont(f);
  verticalHeader()->setDefaultSectionSize(HeightPixels(SheetCells::kDefaultHeight));
  horizontalHeader()->setDefaultSectionSize(WidthPixels(SheetCells::kDefaultWidth));
  if (m_pFrozenTop || m_pFrozenLeft) LayoutFrozen();
}

// Turned off around a run of changes, it lets them appear in a single repaint when turned on
// again.
void CSpreadSheet::SetRedraw(bool on) {
  viewport()->setUpdatesEnabled(on);
  if (on) viewport()->update();
}

// Sizes given for rows or columns outside the present grid are passed over, because the headers
// have no section for them.
void CSpreadSheet::ApplySizes() {
  QHeaderView* h = horizontalHeader();
  QHeaderView* v = verticalHeader();
  // Sections keep the default size unless the cells give one.
  for (const auto& [col, width] : m_cells.ColumnWidths())
    if (col >= 1 && col <= m_cells.ColumnCount()) h->resizeSection(col - 1, WidthPixels(width));
  for (const auto& [row, height] : m_cells.RowHeights())
    if (row >= 1 && row <= m_cells.RowCount()) v->resizeSection(row - 1, HeightPixels(height));
}

// The order matters: the model takes the new row and column counts first, so that the headers have
// the sections to size. The panes then measure the sized sections, and the selection goes in last,
// against the final model.
void CSpreadSheet::Refresh() {
  m_pModel->Refresh();
  ApplySizes();
  LayoutFrozen();
  SelectionToView();
}

// For changed contents within an unchanged grid size; a grown or shrunk grid needs Refresh.
void CSpreadSheet::CellsChanged(const CellBlock& block) { m_pModel->CellsChanged(block); }

void CSpreadSheet::ShowActiveCell() {
  const QModelIndex index = m_pModel->index(m_cells.ActiveRow() - 1, m_cells.ActiveColumn() - 1);
  if (!index.isValid()) return;
  m_bSyncing = true;
  // NoUpdate moves the current cell alone and leaves the selected blocks as they are.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  m_bSyncing = false;
  scrollTo(index);
}

// Rebuilds the cells' active cell and selection from the view after each change the user makes. In
// a grid of 100 rows, a click on the header of column 3 gives columns 3 to 3, rows 1 to 100,
// stored with row2 = -1.
void CSpreadSheet::SelectionFromView() {
  if (m_bSyncing) return;
  const QModelIndex current = selectionModel()->currentIndex();
  if (current.isValid()) m_cells.SetActiveCell(current.column() + 1, current.row() + 1);
  std::vector<CellBlock> blocks;
  const int rows = m_cells.RowCount(), cols = m_cells.ColumnCount();
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    CellBlock b{r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1};
    // Whole columns and whole rows are kept as open blocks (-1), as the
    // header selects them.
    if (rows > 1 && r.top() == 0 && r.bottom() == rows - 1) b.row2 = -1;
    if (cols > 1 && r.left() == 0 && r.right() == cols - 1) b.col2 = -1;
    blocks.push_back(b);
  }
  // A lone block that is just the active cell is stored as an empty selection, so readers of the
  // selection must take empty to mean the active cell.
  if (blocks.size() == 1 && blocks[0] == CellBlock{m_cells.ActiveColumn(), m_cells.ActiveRow(), m_cells.ActiveColumn(),
                                                    m_cells.ActiveRow()})
    blocks.clear();
  m_cells.SetSelection(std::move(blocks));
  emit selectionChangedByUser();
}

// Writes the stored selection into the view without telling anyone of a user's change.
void CSpreadSheet::SelectionToView() {
  m_bSyncing = true;
  QItemSelection selection;
  for (const CellBlock& raw : m_cells.Selection()) {
    // Turns open ends (-1) into real rows and columns; a block that comes out reversed has no
    // cells to select and is skipped.
    const CellBlock b = m_cells.Resolve(raw);
    if (b.col1 > b.col2 || b.row1 > b.row2) continue;
    selection.select(m_pModel->index(b.row1 - 1, b.col1 - 1), m_pModel->index(b.row2 - 1, b.col2 - 1));
  }
  // Done even when nothing was gathered, since that clears what the view had selected before.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const QModelIndex current = m_pModel->index(m_cells.ActiveRow() - 1, m_cells.ActiveColumn() - 1);
  if (current.isValid()) selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  m_bSyncing = false;
}

// ---------------------------------------------------------------- frozen panes

namespace {

// A view over frozen rows or columns. It stands over the grid's viewport and
// scrolls only along with the grid: a click, a drag or the wheel in it never
// moves it on its own (the grid scrolls, and the pane follows on its free
// axis). Its buttons and wheel reach the grid as the grid's own would.
class FrozenPaneView : public QTableView {
 public:
  FrozenPaneView(QTableView* grid, std::function<void(QMouseEvent*)> released)
      : QTableView(grid), m_pGrid(grid), m_released(std::move(released)) {
    setAutoScroll(false);
  }
  // The pane shares the grid's selection model, so it hears of every move of the current cell;
  // doing nothing here keeps it from scrolling after it.
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The pane takes no focus itself, so keys typed after a click in it must go to the grid.
    m_pGrid->setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QTableView::mouseReleaseEvent(event);
    // Hands the release to the grid's ButtonReleased, so its button signals also come for clicks
    // over frozen cells.
    m_released(event);
  }
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(m_pGrid->viewport(), event); }

 private:
  QTableView* m_pGrid;
  std::function<void(QMouseEvent*)> m_released;
};

}  // namespace

QTableView* CSpreadSheet::MakeFrozenView() {
  auto* view = new FrozenPaneView(this, [this](QMouseEvent* event) { ButtonReleased(event); });
  view->setModel(m_pModel);
  // Must follow setModel(), which would otherwise put a fresh selection model in place of the
  // shared one. Sharing it makes a block selected across pane and grid show in both.
  view->setSelectionModel(selectionModel());
  view->setItemDelegate(itemDelegate());
  view->setFocusPolicy(Qt::NoFocus);
  view->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
  view->verticalHeader()->setDefaultAlignment(verticalHeader()->defaultAlignment());
  // Fixed only stops dragging in the pane's headers; sizes set from code still take effect, and
  // they come from the grid.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setHorizontalScrollMode(horizontalScrollMode());
  view->setVerticalScrollMode(verticalScrollMode());
  view->setFrameShape(QFrame::NoFrame);
  view->setWordWrap(false);
  view->setFont(font());
  view->setStyleSheet("QTableView { border: none; }");
  FrozenViewMade(view);
  // The pane covers the grid's own cells: it must paint every pixel of its
  // area, whatever viewport it was given.
  view->viewport()->setBackgroundRole(QPalette::Base);
  view->viewport()->setAutoFillBackground(true);
  return view;
}

// Three frozen columns of 78 pixels make 234, but in a viewport 200 wide the result is 200.
int CSpreadSheet::FrozenWidth() const {
  int width = 0;
  for (int c = 0; c < m_cells.m_nFrozenCols; ++c) width += columnWidth(c);
  return std::min(width, viewport()->width());
}

int CSpreadSheet::FrozenHeight() const {
  int height = 0;
  for (int r = 0; r < m_cells.m_nFrozenRows; ++r) height += rowHeight(r);
  return std::min(height, viewport()->height());
}

void CSpreadSheet::CopySizesTo(QTableView* view) const {
  // Sizes the grid's sections have other than the default (a reset of the
  // model gives every view default sections again).
  view->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
  view->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  // The maps may still name sections beyond the model's present size, so each is checked before
  // use.
  for (const auto& [col, width] : m_resizedColumns)
    if (col < m_pModel->columnCount()) view->setColumnWidth(col, width);
  for (const auto& [row, height] : m_resizedRows)
    if (row < m_pModel->rowCount()) view->setRowHeight(row, height);
}

// Records the size and repeats it in the panes at once. Only a frozen section changes how large a
// pane has to be, so only then are the panes laid out again.
void CSpreadSheet::SectionResized(Qt::Orientation orientation, int section, int size) {
  (orientation == Qt::Horizontal ? m_resizedColumns : m_resizedRows)[section] = size;
  for (QTableView* view : {m_pFrozenTop.data(), m_pFrozenLeft.data(), m_pFrozenCorner.data()}) {
    if (!view) continue;
    if (orientation == Qt::Horizontal) view->setColumnWidth(section, size);
    else view->setRowHeight(section, size);
  }
  const bool frozenSection = orientation == Qt::Horizontal ? section < m_cells.m_nFrozenCols : section < m_cells.m_nFrozenRows;
  if (frozenSection && (m_pFrozenTop || m_pFrozenLeft)) LayoutFrozen();
}

// Brings the panes in line with the frozen counts: drops those no longer needed, makes missing
// ones and places the rest. It can be called again at any time and has to be after the counts, the
// font or the viewport's size change.
void CSpreadSheet::LayoutFrozen() {
  const int fr = m_cells.m_nFrozenRows, fc = m_cells.m_nFrozenCols;
  auto drop = [](QPointer<QTableView>& view) {
    delete view.data();
    view = nullptr;
  };
  if (fr <= 0) drop(m_pFrozenTop);
  if (fc <= 0) drop(m_pFrozenLeft);
  if (fr <= 0 || fc <= 0) drop(m_pFrozenCorner);
  if (fr <= 0 && fc <= 0) return;
  // Panes never reach past the viewport: rows or columns frozen beyond it
  // are simply out of sight, as the grid's own would be. A pane of frozen
  // columns covers the column header above it with its own header (the
  // letters of its columns), one of frozen rows the row header beside it.
  const int height = FrozenHeight(), width = FrozenWidth();
  const QRect area = viewport()->geometry();
  const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
  const int headerWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
  // The top pane holds the frozen rows, the left one the frozen columns and the corner the cells
  // that are both. A pane stays at 0 on its frozen axis and takes the grid's scroll value on the
  // other.
  auto place = [&](QPointer<QTableView>& view, bool top, bool left) {
    if (!view) view = MakeFrozenView();
    view->setFont(font());
    CopySizesTo(view);
    QHeaderView* columnHeader = view->horizontalHeader();
    QHeaderView* rowHeader = view->verticalHeader();
    columnHeader->setVisible(left && headerHeight > 0);
    columnHeader->setFixedHeight(headerHeight);
    rowHeader->setVisible(top && headerWidth > 0);
    rowHeader->setFixedWidth(headerWidth);
    view->horizontalScrollBar()->setValue(left ? 0 : horizontalScrollBar()->value());
    view->verticalScrollBar()->setValue(top ? 0 : verticalScrollBar()->value());
    QRect pane(area.x(), area.y(), left ? width : area.width(), top ? height : area.height());
    // Moving one edge keeps the opposite one, so the pane grows over the header. With the viewport
    // at (40, 24), 600 wide, and frozen rows 50 high, the top pane starts at x = 0 and is 640 wide
    // and 50 high.
    if (left) pane.setTop(pane.top() - headerHeight);
    if (top) pane.setLeft(pane.left() - headerWidth);
    view->setGeometry(pane);
    view->show();
    view->raise();
  };
  if (fr > 0) place(m_pFrozenTop, true, false);
  if (fc > 0) place(m_pFrozenLeft, false, true);
  // Placed last so that raise() puts it above the other two, which both reach into the corner.
  if (fr > 0 && fc > 0) place(m_pFrozenCorner, true, true);
}

// Qt knows nothing of the panes and may count a cell as visible while it lies beneath one, so its
// result is corrected on each axis separately.
void CSpreadSheet::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const int fr = m_cells.m_nFrozenRows, fc = m_cells.m_nFrozenCols;
  if (!index.isValid() || (fr <= 0 && fc <= 0)) {
    QTableView::scrollTo(index, hint);
    return;
  }
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int hBefore = h->value(), vBefore = v->value();
  QTableView::scrollTo(index, hint);
  // A frozen column or row is always in sight in its pane: that axis stays
  // where it was. Any other cell must come out from under the panes.
  auto uncover = [](QScrollBar* bar, bool perPixel, auto covered) {
    for (int gap = covered(); gap > 0 && bar->value() > bar->minimum(); gap = covered())
      bar->setValue(bar->value() - (perPixel ? gap : 1));
  };
  if (index.column() < fc) h->setValue(hBefore);
  else if (fc > 0)
    uncover(h, horizontalScrollMode() == ScrollPerPixel, [&] { return FrozenWidth() - visualRect(index).left(); });
  if (index.row() < fr) v->setValue(vBefore);
  else if (fr > 0)
    uncover(v, verticalScrollMode() == ScrollPerPixel, [&] { return FrozenHeight() - visualRect(index).top(); });
}

void CSpreadSheet::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The panes are as wide or high as the viewport on their free axis and are clipped to it on the
  // other, so a new size changes them.
  if (m_pFrozenTop || m_pFrozenLeft) LayoutFrozen();
}

// Each pane follows on its free axis only; the corner has none and stays put.
void CSpreadSheet::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (m_pFrozenTop) m_pFrozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  if (m_pFrozenLeft) m_pFrozenLeft->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// ---------------------------------------------------------------- mouse

void CSpreadSheet::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  ButtonReleased(event);
}

// Serves releases in the grid and in the panes alike. The position is global because the two have
// different local coordinates.
void CSpreadSheet::ButtonReleased(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) emit rightButtonUp(event->globalPosition().toPoint());
  if (event->button() == Qt::LeftButton) emit leftButtonUp();
}

// Gives the cell counted from 1, or 0 for both when the point is on no cell.
void CSpreadSheet::CellAt(const QPoint& viewportPoint, int& col, int& row) const {
  const QModelIndex index = indexAt(viewportPoint);
  col = index.isValid() ? index.column() + 1 : 0;
  row = index.isValid() ? index.row() + 1 : 0;
}

// ---------------------------------------------------------------- clipboard

namespace {

// The grid's own clipboard format: the same block with each cell's type.
const char* const kTypedCellsMime = "application/x-corbelline-cells";

}  // namespace

// Puts the block on the clipboard twice, as plain text for other programs and in the typed format
// that PasteAt prefers. The length is passed with the typed bytes, so a zero byte among them would
// not end the data early.
void CSpreadSheet::CopyBlock(const CellBlock& block) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(CopyCellsAsText(m_cells, block)));
  const std::string typed = CopyCellsTyped(m_cells, block);
  data->setData(kTypedCellsMime, QByteArray(typed.data(), static_cast<qsizetype>(typed.size())));
  // The clipboard takes ownership of the data object, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

void CSpreadSheet::CutBlock(const CellBlock& block) {
  // The copy has to be taken before the block is cleared.
  CopyBlock(block);
  m_cells.ClearBlock(block);
  CellsChanged(block);
}

// Pastes from the upper left corner of the block; its other corner is not used. An empty clipboard
// changes nothing.
void CSpreadSheet::PasteAt(const CellBlock& block) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return;
  const bool typed = data->hasFormat(kTypedCellsMime);
  const QByteArray text = typed ? data->data(kTypedCellsMime) : data->text().toUtf8();
  if (text.isEmpty()) return;
  // A block with open ends needs real cell numbers before its corner can be used.
  const CellBlock at = m_cells.Resolve(block);
  const int rows = m_cells.RowCount(), cols = m_cells.ColumnCount();
  const std::string_view bytes(text.constData(), static_cast<std::size_t>(text.size()));
  const CellBlock written =
      typed ? PasteCellsTyped(m_cells, at.col1, at.row1, bytes) : PasteCellsText(m_cells, at.col1, at.row1, bytes);
  // The paste may have changed the grid's size, which the headers and panes must learn through
  // Refresh; otherwise repainting the written block is enough.
  if (m_cells.RowCount() != rows || m_cells.ColumnCount() != cols) Refresh();
  else CellsChanged(written);
}

// ---------------------------------------------------------------- file

bool CSpreadSheet::SaveSheet(const QString& path, QString& reason) const {
  std::string why;
  // The reason is filled in on failure only; after a success it keeps whatever the caller had in
  // it.
  if (SaveSheetFile(path.toStdString(), m_cells, why)) return true;
  reason = QString::fromStdString(why);
  return false;
}

bool CSpreadSheet::LoadSheet(const QString& path, QString& reason) {
  std::string why;
  if (!LoadSheetFile(path.toStdString(), m_cells, why)) {
    reason = QString::fromStdString(why);
    return false;
  }
  // The font goes first, because Refresh turns the loaded widths and heights into pixels with the
  // font then in force.
  SetSheetFont(m_cells.Font(0));
  Refresh();
  return true;
}
