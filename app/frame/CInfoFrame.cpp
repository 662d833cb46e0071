/*
 * Shows a variable or a block of copied cells as a read-only table, with a small line chart beside
 * it and a status line below. ShowVariable and ShowCells fill the table and then call
 * FillChartFromSheet, which reads the numbers back from the cell texts and hands them to
 * CMiniChart. The chart thus draws what the table displays, and the table must be complete before
 * it is refreshed. SetKind decides separately whether the chart is visible and whether a
 * definition line is shown.
 */
#include "app/frame/CInfoFrame.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/logic/CopiedCells.h"
#include "util/StringArrayFields.h"
#include "matrix/TimePointText.h"
#include "app/ui/Str.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Variable.h"

namespace {
constexpr int kTitleString = 63114;
}

CMiniChart::CMiniChart(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 80); }

// Takes over both vectors and only schedules a repaint; the drawing happens later in paintEvent,
// from the stored copies.
void CMiniChart::SetSeries(std::vector<std::vector<double>> columns, std::vector<QString> names) {
  m_columns = std::move(columns);
  m_names = std::move(names);
  update();
}

void CMiniChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // All columns share one vertical scale, taken from the finite values alone. Starting from
  // opposite infinities leaves high below low when no finite value turns up.
  double low = INFINITY, high = -INFINITY;
  std::size_t points = 0;
  for (const auto& column : m_columns) {
    points = std::max(points, column.size());
    for (double v : column)
      if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
  }
  // At least two points are needed because x is divided by points - 1. The second test stops the
  // drawing when no finite value was found.
  if (points < 2 || !(high >= low)) return;
  // Equal values would make the height division 0 / 0. Widening the range by 1 draws a constant
  // series as a flat line along the bottom edge.
  if (high == low) high = low + 1;
  const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
  static const Qt::GlobalColor colours[] = {Qt::blue, Qt::red, Qt::darkGreen, Qt::magenta, Qt::darkCyan};
  for (std::size_t c = 0; c < m_columns.size(); ++c) {
    QPainterPath path;
    for (std::size_t i = 0; i < m_columns[c].size(); ++i) {
      // The step comes from the longest column: with 5 points and a width of 400, points lie 100
      // apart, and a shorter column ends before the right edge.
      const double x = area.left() + area.width() * static_cast<double>(i) / static_cast<double>(points - 1);
      const double y = area.bottom() - area.height() * (m_columns[c][i] - low) / (high - low);
      if (i == 0) path.moveTo(x, y);
      else path.lineTo(x, y);
    }
    // The 5 must match the number of colours in the table above; the sixth column starts again
    // with blue.
    painter.setPen(QPen(colours[c % 5], 1.5));
    painter.drawPath(path);
  }
}

CInfoFrame::CInfoFrame(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("CInfoFrame");
  setWindowTitle(Str(kTitleString).section('\n', 0, 0));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The widgets are freed through Qt's parent chain: table and chart belong to the splitter,
  // splitter and status bar to this window.
  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pSheet = new QTableWidget(m_pSplitter);
  m_pSheet->setObjectName("infoSheet");
  QFont twelve = m_pSheet->font();
  twelve.setPointSize(12);
  m_pSheet->setFont(twelve);
  m_pSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pChart = new CMiniChart(m_pSplitter);
  m_pChart->setObjectName("infoChart");
  m_pStatus = new QStatusBar(this);
  layout->addWidget(m_pSplitter, 1);
  layout->addWidget(m_pStatus);
  resize(420, 260);
}

bool CInfoFrame::ShowVariable(const CVariable& variable) {
  // clear() removes items and headers but keeps the table's size, so each branch sets rows and
  // columns itself. If the variable is neither a scalar nor a matrix with data, the table stays
  // cleared and false is returned.
  m_pSheet->clear();
  if (variable.m_nKind == tok::SCALAR_NAME) {
    m_pSheet->setRowCount(1);
    m_pSheet->setColumnCount(1);
    m_pSheet->setHorizontalHeaderLabels({QString::fromStdString(variable.GetName())});
    m_pSheet->setItem(0, 0, new QTableWidgetItem(cformat("%#.6G", variable.GetScalar())));
    FillChartFromSheet();
    return true;
  }
  const Matrix* matrix = (variable.m_nKind == tok::MATRIX_NAME || variable.m_nKind == tok::PARAM_MATRIX_NAME)
                             ? variable.GetMatrix()
                             : nullptr;
  if (!matrix) return false;
  m_pSheet->setRowCount(matrix->rows());
  m_pSheet->setColumnCount(matrix->cols());
  QStringList columnNames, rowNames;
  const MatrixLabels* labels = matrix->labels();
  for (int c = 0; c < matrix->cols(); ++c) {
    std::string name = labels ? GetArrayField(labels->m_ColumnTexts, c, 0) : std::string();
    // An unnamed first column takes the variable's name and later ones their number, so an
    // unlabelled three-column X is headed X, 2, 3.
    columnNames << (name.empty() ? (c == 0 ? QString::fromStdString(variable.GetName()) : QString::number(c + 1))
                                 : QString::fromStdString(name));
  }
  for (int r = 0; r < matrix->rows(); ++r) {
    // A time period wins over row names, and rows beyond the stored names fall back to their
    // number. Time points and numbers count from 1, hence r + 1.
    if (labels && labels->m_TimePeriod.frequency >= 1)
      rowNames << QString::fromStdString(FormatTimePoint(labels->m_TimePeriod, r + 1));
    else if (labels && r < static_cast<int>(labels->m_RowNames.size()))
      rowNames << QString::fromStdString(labels->m_RowNames[static_cast<std::size_t>(r)]);
    else
      rowNames << QString::number(r + 1);
  }
  // The cells that follow are read from data stored column by column: with 3 rows, the cell at r =
  // 1, c = 2 is element 2 * 3 + 1 = 7.
  m_pSheet->setHorizontalHeaderLabels(columnNames);
  m_pSheet->setVerticalHeaderLabels(rowNames);
  for (int r = 0; r < matrix->rows(); ++r)
    for (int c = 0; c < matrix->cols(); ++c)
      m_pSheet->setItem(r, c, new QTableWidgetItem(cformat("%#.6G", matrix->data()[c * matrix->rows() + r])));
  FillChartFromSheet();
  return true;
}

bool CInfoFrame::ShowCells(const CopiedCells& cells) {
  m_pSheet->clear();
  if (!cells.error.empty()) {
    m_pSheet->setRowCount(0);
    m_pSheet->setColumnCount(0);
    m_pStatus->showMessage(QString::fromStdString(cells.error));
    return false;
  }
  m_pSheet->setRowCount(cells.rows);
  m_pSheet->setColumnCount(cells.cols);
  QStringList columns, rows;
  for (const std::string& label : cells.columnLabels) columns << QString::fromStdString(label);
  for (const std::string& label : cells.rowLabels) rows << QString::fromStdString(label);
  if (!columns.isEmpty()) m_pSheet->setHorizontalHeaderLabels(columns);
  if (!rows.isEmpty()) m_pSheet->setVerticalHeaderLabels(rows);
  for (int r = 0; r < cells.rows; ++r)
    for (int c = 0; c < cells.cols; ++c)
      m_pSheet->setItem(r, c, new QTableWidgetItem(cformat("%#.6G", cells.at(r, c))));
  FillChartFromSheet();
  return true;
}

void CInfoFrame::SetKind(int kind, const QString& definitionLine) {
  m_pChart->setVisible(kind == 4);
  if (kind == 5 && !definitionLine.isEmpty()) {
    m_pStatus->showMessage(definitionLine);
    setWindowTitle(definitionLine);
  }
}

void CInfoFrame::FillChartFromSheet() {
  std::vector<std::vector<double>> columns;
  std::vector<QString> names;
  for (int c = 0; c < m_pSheet->columnCount(); ++c) {
    std::vector<double> values;
    for (int r = 0; r < m_pSheet->rowCount(); ++r) {
      QTableWidgetItem* item = m_pSheet->item(r, c);
      // The text carries six significant digits, so 1234567 is shown as 1.23457E+06 and charted as
      // 1234570. A missing cell or a text that is not a number counts as 0.
      values.push_back(item ? item->text().toDouble() : 0.0);
    }
    columns.push_back(std::move(values));
    QTableWidgetItem* header = m_pSheet->horizontalHeaderItem(c);
    names.push_back(header ? header->text() : QString());
  }
  m_pChart->SetSeries(std::move(columns), std::move(names));
}
