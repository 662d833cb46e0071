// Printing of grids: the used cells cut into pages, each with the header of
// the print options, the sheet margins and the printer's orientation.
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPrinterInfo>
#include <QTime>
#include <cmath>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/CPageMarginsDlg.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/PrintPreview.h"
#include "app/ui/WaitCursor.h"
#include "editor/logic/PageSetupRules.h"
#include "editor/richtext/RichPrinter.h"
#include "windows/grid/CRightSheet.h"
#include "windows/grid/CSSPreview.h"
#include "windows/grid/SheetTableModel.h"
#include "windows/logic/SheetPages.h"

namespace {

// A grid printed on a device: page geometry in device pixels.
class SheetPainter {
 public:
  // Converts everything to device pixels once, so that paging and painting use the same numbers.
  // The sheet and its cells are kept as references and must outlive this object. The device's
  // size, resolution and font metrics are read here, so page orientation and full-page mode have
  // to be set on it beforehand.
  SheetPainter(const CRightSheet& sheet, QPaintDevice& device, const QMargins& marginsTwips)
      : m_sheet(sheet), m_cells(sheet.Cells()), m_device(device) {
    // Twips are 1/1440 inch: a margin of 720 on a 600 dpi device becomes 300 pixels.
    const double dx = device.logicalDpiX() / 1440.0, dy = device.logicalDpiY() / 1440.0;
    m_page = QRect(0, 0, device.width(), device.height());
    m_body = m_page.adjusted(static_cast<int>(marginsTwips.left() * dx), static_cast<int>(marginsTwips.top() * dy),
                             -static_cast<int>(marginsTwips.right() * dx), -static_cast<int>(marginsTwips.bottom() * dy));
    // Margins that leave less than 50 pixels either way are dropped altogether for a 20 pixel
    // edge, so that some body remains to page into.
    if (m_body.width() < 50 || m_body.height() < 50) m_body = m_page.adjusted(20, 20, -20, -20);
    m_font = sheet.font();
    // pointSizeF() is -1 for a font sized in pixels; such a font prints at 10 points.
    m_font.setPointSizeF(m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 10);
    const QFontMetrics metrics(m_font, &device);
    m_lineHeight = metrics.height();
    m_charWidth = metrics.averageCharWidth();
    int lastCol = 0, lastRow = 0;
    m_cells.LastDataCell(lastCol, lastRow);
    // Widths are in characters, with one more character as padding: width 8 at 6 pixels a
    // character gives 54. Columns after the last data cell get no entry and so stay off the pages.
    for (int c = 1; c <= lastCol; ++c) m_widths.push_back(static_cast<int>(m_cells.ColumnWidth(c) * m_charWidth + m_charWidth));
    // Heights are in points, 1/72 inch: 15 points at 600 dpi give 125 pixels. A row never gets
    // lower than a text line plus 4 pixels.
    for (int r = 1; r <= lastRow; ++r)
      m_heights.push_back(std::max(m_lineHeight + 4, static_cast<int>(m_cells.RowHeight(r) * device.logicalDpiY() / 72.0)));
  }

  // Has to run before Pages(), which takes the header's height off the body. The lines are counted
  // as expanded for page 1, and that one height serves for paging the whole sheet.
  void SetHeader(const std::string& header) {
    m_header = header;
    const auto lines = ExpandPrintHeader(header, 1);
    m_headerHeight = static_cast<int>(lines.size()) * m_lineHeight;
  }

  std::vector<SheetPage> Pages() const {
    // At least one line height is left for rows, even when the header fills the body.
    return PaginateSheet(m_widths, m_heights, m_body.width(), std::max(m_body.height() - m_headerHeight, m_lineHeight));
  }

  void PaintPage(QPainter& painter, const SheetPage& page, int number) {
    // The painter still carries the font of the last cell from the page before, so the header sets
    // its own again.
    painter.setFont(m_font);
    int y = m_body.top();
    for (const PrintHeaderLine& line : ExpandPrintHeader(m_header, number)) {
      const QRect r(m_body.left(), y, m_body.width(), m_lineHeight);
      painter.setPen(Qt::black);
      painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(line.left));
      painter.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(line.center));
      painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(line.right));
      y += m_lineHeight;
    }
    const QAbstractItemModel* model = m_sheet.Model();
    int top = y;
    for (int row = page.row1; row <= page.row2; ++row) {
      // Page bounds are 1-based and inclusive, while the size vectors and the model's indexes
      // start at 0.
      const int h = m_heights[static_cast<std::size_t>(row - 1)];
      int left = m_body.left();
      for (int col = page.col1; col <= page.col2; ++col) {
        const int w = m_widths[static_cast<std::size_t>(col - 1)];
        const QRect cell(left, top, w, h);
        const QModelIndex index = model->index(row - 1, col - 1);
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.isValid()) painter.fillRect(cell, back.value<QColor>());
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        // A one pixel outline reaches one pixel past its rectangle on the right and bottom;
        // shrinking it keeps the grid line inside the cell. It is drawn before the cell's own
        // borders so that those cover it.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter.setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        const QVariant font = index.data(Qt::FontRole);
        // Set for each cell, falling back to the sheet's font, because the painter would otherwise
        // go on with the previous cell's font.
        painter.setFont(font.isValid() ? font.value<QFont>() : m_font);
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        painter.drawText(cell.adjusted(3, 0, -3, 0), static_cast<int>(align),
                         index.data(Qt::DisplayRole).toString());
        const int sides = index.data(SheetTableModel::kBorderSidesRole).toInt();
        if (sides) {
          QPen pen(index.data(SheetTableModel::kBorderColorRole).value<QColor>());
          pen.setWidth(index.data(SheetTableModel::kBorderStyleRole).toInt() == kBorderThick ? 3 : 1);
          painter.setPen(pen);
          const QRect r = cell.adjusted(0, 0, -1, -1);
          if (sides & kBorderLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
          if (sides & kBorderRight) painter.drawLine(r.topRight(), r.bottomRight());
          if (sides & kBorderTop) painter.drawLine(r.topLeft(), r.topRight());
          if (sides & kBorderBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
        left += w;
      }
      top += h;
    }
  }

 private:
  const CRightSheet& m_sheet;
  const SheetCells& m_cells;
  QPaintDevice& m_device;
  QRect m_page, m_body;
  QFont m_font;
  int m_lineHeight = 12, m_charWidth = 6, m_headerHeight = 0;
  std::vector<int> m_widths, m_heights;
  std::string m_header;
};

// The orientation the page setup chose for grids; the printer's default
// until then.
bool& SheetLandscape() {
  // The printer is asked only on the first call. From then on the value changes only through the
  // returned reference, and all grids share it.
  static bool landscape = ApplicationPrinter().pageLayout().orientation() == QPageLayout::Landscape;
  return landscape;
}

}  // namespace

// Takes a snapshot of options, orientation, date and time for the next output. PrintTo() reads
// only these members, so this has to run first; all pages of a job then carry the same time.
void CRightSheet::SetPrintOptions() {
  const CAppOptions& o = Workbench().Options();
  const OptionRect& r = o.m_rectSheetMargin;
  m_printMargins = QMargins(r[0], r[1], r[2], r[3]);
  const bool pages = o.m_sheetOptions.w64 != 0, date = o.m_sheetOptions.w68 != 0;
  // The date in the interface's language (the workbench's default locale),
  // whatever language the system's locale has.
  const QLocale locale;
  m_strPrintHeader = QString::fromStdString(BuildPrintHeader(
      pages, date, locale.toString(QDate::currentDate(), QLocale::LongFormat).toStdString(),
      locale.toString(QTime::currentTime(), QLocale::ShortFormat).toStdString()));
  m_bLandscape = SheetLandscape();
}

// Returns the number of pages printed, 0 when the painter cannot start on the printer. Also
// records the total page count and the header of the first page asked for, its three parts joined
// by tabs.
int CRightSheet::PrintTo(QPrinter& printer) {
  printer.setPageOrientation(m_bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // With full page on, the origin is the paper's corner and the device size is the whole sheet of
  // paper, so the sheet margins count from the paper's edge. SheetPainter reads that size in its
  // constructor.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  SheetPainter sheetPainter(*this, printer, m_printMargins);
  sheetPainter.SetHeader(m_strPrintHeader.toStdString());
  const std::vector<SheetPage> pages = sheetPainter.Pages();
  m_nPrintPageCount = static_cast<int>(pages.size());
  int from = printer.fromPage(), to = printer.toPage();
  if (from < 1) from = 1;
  // An unset range reads as 0 to 0 and means all pages. Of 5 pages, a range of 2 to 9 prints 2 to
  // 5, and one starting at 7 prints none.
  if (to < 1 || to > m_nPrintPageCount) to = m_nPrintPageCount;
  int printed = 0;
  m_lastPrintHeader.clear();
  for (const PrintHeaderLine& line : ExpandPrintHeader(m_strPrintHeader.toStdString(), from))
    m_lastPrintHeader << QString::fromStdString(line.left + "\t" + line.center + "\t" + line.right);
  for (int n = from; n <= to; ++n) {
    // begin() has already opened the first page, so a new one is started only between pages and no
    // blank sheet trails.
    if (printed > 0) printer.newPage();
    // The header gets the page's number within the whole sheet: a range starting at 3 is numbered
    // from 3.
    sheetPainter.PaintPage(painter, pages[static_cast<std::size_t>(n - 1)], n);
    ++printed;
  }
  painter.end();
  return printed;
}

void CRightSheet::Print() {
  SetPrintOptions();
  QPrinter& printer = ApplicationPrinter();
  // Qt's print dialogs do not survive their parent going while they are
  // up: they belong to the main window, and nothing follows when this grid
  // went meanwhile.
  QPointer<CRightSheet> self(this);
  QPrintDialog dialog(&printer, DialogOwner(this));
  dialog.setWindowTitle(QString::fromUtf8("打印"));
  if (dialog.exec() != QDialog::Accepted || !self) return;
  WaitCursor wait;
  PrintTo(printer);
}

void CRightSheet::PrintPreview() {
  SetPrintOptions();
  CSSPreview preview(this, ApplicationPrinter());
  ExecPrintPreview(preview, this);
}

// Takes and returns margins in twips; on false they are unchanged. With a printer or PDF output
// Qt's page setup asks, which also sets the orientation; otherwise the program's own margins
// dialog does, for margins alone.
bool CRightSheet::PageSetup(QMargins& margins) {
  const MarginUnit unit = PageSetupUnit(Workbench().Options().m_nUnits);
  QPrinter& printer = ApplicationPrinter();
  if (!QPrinterInfo::availablePrinters().isEmpty() || printer.outputFormat() == QPrinter::PdfFormat) {
    const QPageLayout::Unit qtUnit = unit.perInch == 2540 ? QPageLayout::Millimeter : QPageLayout::Inch;
    // 2540 units an inch are hundredths of a millimetre, so a display value of 2540 goes to Qt as
    // 25.4 mm. Other units are passed as thousandths of an inch.
    const double scale = unit.perInch == 2540 ? 100.0 : 1000.0;
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(qtUnit);
    // A page layout in standard mode refuses margins below its minimum and keeps the old ones, so
    // the minimum is cleared before the margins are set.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF(MarginForDisplay(margins.left(), unit) / scale, MarginForDisplay(margins.top(), unit) / scale,
                                MarginForDisplay(margins.right(), unit) / scale,
                                MarginForDisplay(margins.bottom(), unit) / scale));
    layout.setOrientation(SheetLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageLayout(layout);
    QPointer<CRightSheet> self(this);
    QPageSetupDialog dialog(&printer, DialogOwner(this));  // as the print dialog
    if (dialog.exec() != QDialog::Accepted || !self) return false;
    // Read in the unit that was put in, whichever unit the dialog left the layout in, so that the
    // same scale applies on the way back.
    const QMarginsF back = printer.pageLayout().margins(qtUnit);
    // Rounded rather than cut off, so that a product a hair under 2540 does not come back as 2539.
    auto value = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    margins = QMargins(MarginFromDisplay(margins.left(), value(back.left()), unit),
                       MarginFromDisplay(margins.top(), value(back.top()), unit),
                       MarginFromDisplay(margins.right(), value(back.right()), unit),
                       MarginFromDisplay(margins.bottom(), value(back.bottom()), unit));
    // Writes the shared orientation; each grid picks it up at its next SetPrintOptions().
    SheetLandscape() = printer.pageLayout().orientation() == QPageLayout::Landscape;
    Workbench().NotifyPrinterChanged(false);
    return true;
  }
  // Without a printer the margins dialog asks, in twips.
  GuardedDialog<CPageMarginsDlg> dialog(Workbench().Units(), Workbench().Options().m_nUnits, this);
  dialog->m_nLeftMargin = margins.left();
  dialog->m_nTopMargin = margins.top();
  dialog->m_nRightMargin = margins.right();
  dialog->m_nBottomMargin = margins.bottom();
  if (dialog.Exec() != QDialog::Accepted) return false;
  margins = QMargins(dialog->m_nLeftMargin, dialog->m_nTopMargin, dialog->m_nRightMargin, dialog->m_nBottomMargin);
  Workbench().NotifyPrinterChanged(false);
  return true;
}

void CRightSheet::SheetPageSetup() {
  // A reference into the options: the assignment at the end stores the margins there, where
  // SetPrintOptions() reads them. A cancelled dialog returns before it and leaves the options
  // alone.
  OptionRect& r = Workbench().Options().m_rectSheetMargin;
  QMargins margins(r[0], r[1], r[2], r[3]);
  if (!PageSetup(margins)) return;
  r = {margins.left(), margins.top(), margins.right(), margins.bottom()};
}
