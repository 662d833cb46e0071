// Printing a drawing page by page: each printed page shows one cell of the
// grid of pages at its real size on the paper colour, with the page
// number, the title and the date where the switches of the default
// drawing attributes ask for them; the preview shows the margin guides
// too. Page setup edits the view's margins and the printer.
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPrinterInfo>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/CPageMarginsDlg.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/MessageBox.h"
#include "app/ui/PrintPreview.h"
#include "app/ui/WaitCursor.h"
#include "draw/logic/DrawMessages.h"
#include "draw/logic/DrawPageLayout.h"
#include "draw/view/CDrawView.h"
#include "editor/logic/PageSetupRules.h"
#include "editor/richtext/RichPrinter.h"

namespace {

constexpr int kHeaderFontUnits = 14;  // 10 points: 10/72 inch

QColor ColorOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The texts of one page's header and footer: page number, title, date;
// empty where the switch is off.
QStringList HeaderTexts(int page, const QString& title, const DrawAttributes& switches) {
  QStringList texts{QString(), QString(), QString()};
  if (switches.printPageNumber) texts[0] = QString("- %1 -").arg(page);
  if (switches.printTitle) texts[1] = "(" + title + ")";
  if (switches.printDate) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    texts[2] = QString("%1, %2")
                   .arg(locale.toString(now.date(), QLocale::LongFormat), locale.toString(now.time(), QLocale::ShortFormat))
                   .trimmed();
  }
  return texts;
}

}  // namespace

bool CDrawView::PrintDrawing(QPrinter& printer, bool preview) {
  const DrawingModel& drawing = m_pDocument->model();
  const int across = std::max(1, drawing.m_nPagesAcross);
  const int pages = across * std::max(1, drawing.m_nPagesDown);
  int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
  int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  m_printedHeaders.clear();
  m_printedHeaderBoxes.clear();
  const DrawSize total = drawing.GetSize();
  const DrawSize page{total.cx / across, total.cy / std::max(1, drawing.m_nPagesDown)};
  // Device pixels per drawing unit (a hundredth of an inch).
  const double scale = printer.resolution() / 100.0;
  const DrawAttributes switches = DefaultAttributes();
  const QString title = m_pDocument->GetTitle();
  for (int n = first; n <= last; ++n) {
    if (n > first) printer.newPage();
    if (!preview && drawing.m_pSummary) drawing.m_pSummary->StampPrinted();
    const PageCell cell = PageCellOf(n, across);
    const DrawPoint origin = PageOrigin(cell, page);
    const QRectF target(0, 0, page.cx * scale, page.cy * scale);
    painter.fillRect(target, ColorOf(drawing.m_crPaper));
    // The page's part of the scene (scene y is the drawing's -y).
    const QRectF source(origin.x, -origin.y, page.cx, page.cy);
    m_pDocument->scene()->render(&painter, target, source, Qt::IgnoreAspectRatio);
    painter.save();
    painter.scale(scale, scale);
    painter.translate(-origin.x, origin.y);
    // Nothing of the page's own print runs past its edges, nor past the
    // paper's where the paper is the smaller.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    painter.setClipRect(QRectF(ToScene(origin), QSizeF(std::min<double>(page.cx, paper.width() / scale),
                                                       std::min<double>(page.cy, paper.height() / scale))));
    if (preview) {
      QPen pen(Qt::black, 0, Qt::DotLine);
      painter.setPen(pen);
      for (const GridLine& line : PageMarginGuides(cell, page, m_rcPageMargins))
        painter.drawLine(ToScene(line.from), ToScene(line.to));
    }
    const QStringList texts = HeaderTexts(n, title, switches);
    m_printedHeaders.push_back(texts);
    m_printedHeaderBoxes.emplace_back();
    if (switches.printPageNumber || switches.printTitle || switches.printDate) {
      // A 10-point font in drawing units (a hundredth of an inch), so that
      // it has its size on every device.
      QFont font = painter.font();
      font.setPixelSize(kHeaderFontUnits);
      painter.setFont(font);
      painter.setPen(Qt::black);
      const QFontMetricsF metrics(font);
      const int h = static_cast<int>(std::ceil(metrics.height()));
      auto width = [&metrics](const QString& text) {
        return text.isEmpty() ? 0 : static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
      };
      const HeaderFooterPoints at = HeaderFooterLayout(cell, page, m_rcPageMargins, h);
      const HeaderFooterBoxes boxes = FitHeaderFooter(at, cell, page, m_rcPageMargins, h, width(texts[0]),
                                                      width(texts[1]), width(texts[2]));
      auto draw = [&](const DrawRect& box, const QString& text) {
        if (text.isEmpty()) return;
        const QRectF r(ToScene({box.left, box.top}), QSizeF(box.Width(), h));
        m_printedHeaderBoxes.back().push_back(box);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, r.width()));
      };
      draw(boxes.pageNumber, texts[0]);
      draw(boxes.title, texts[1]);
      draw(boxes.date, texts[2]);
    }
    painter.restore();
  }
  painter.end();
  return true;
}

void CDrawView::OnFilePrint() {
  QPrinter& printer = ApplicationPrinter();
  const DrawingModel& drawing = m_pDocument->model();
  const int pages = std::max(1, drawing.m_nPagesAcross) * std::max(1, drawing.m_nPagesDown);
  // Qt's print dialogs do not survive their parent going while they are
  // up: they belong to the main window, and nothing follows when this view
  // went meanwhile.
  QPointer<CDrawView> self(this);
  QPrintDialog dialog(&printer, DialogOwner(this));
  dialog.setMinMax(1, pages);
  dialog.setFromTo(1, pages);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (!self) return;
  if (accepted) {
    WaitCursor wait;
    if (!PrintDrawing(printer, false))
      ShowMessageBox(QString::fromStdString(drawmsg::Text(drawmsg::kPrintFailed)), kIconExclamation);
  }
  m_pDocument->UpdatePageSize();
  OnPagesChanged();
}

void CDrawView::OnFilePrintPreview() {
  RunPrintPreview(ApplicationPrinter(), this, [this](QPrinter* printer) {
    printer->setFromTo(0, 0);
    PrintDrawing(*printer, true);
  });
}

void CDrawView::OnFilePageSetup() {
  const MarginUnit unit = PageSetupUnit(Workbench().Options().m_nUnits);
  QPrinter& printer = ApplicationPrinter();
  DrawRect& m = m_rcPageMargins;
  if (!QPrinterInfo::availablePrinters().isEmpty()) {
    const QPageLayout::Unit qtUnit = unit.perInch == 2540 ? QPageLayout::Millimeter : QPageLayout::Inch;
    const double factor = unit.perInch == 2540 ? 100.0 : 1000.0;
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(qtUnit);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF(MarginForDisplay(m.left, unit) / factor, MarginForDisplay(m.top, unit) / factor,
                                MarginForDisplay(m.right, unit) / factor, MarginForDisplay(m.bottom, unit) / factor));
    printer.setPageLayout(layout);
    QPointer<CDrawView> self(this);
    QPageSetupDialog dialog(&printer, DialogOwner(this));  // as the print dialog
    if (dialog.exec() != QDialog::Accepted || !self) return;
    const QMarginsF back = printer.pageLayout().margins(qtUnit);
    auto value = [factor](double v) { return static_cast<int>(std::lround(v * factor)); };
    m = DrawRect(MarginFromDisplay(m.left, value(back.left()), unit), MarginFromDisplay(m.top, value(back.top()), unit),
                 MarginFromDisplay(m.right, value(back.right()), unit),
                 MarginFromDisplay(m.bottom, value(back.bottom()), unit));
    Workbench().NotifyPrinterChanged(false);
    m_pDocument->UpdatePageSize();
    m_pDocument->SetModifiedFlag(true);
    OnPagesChanged();
    viewport()->update();
    return;
  }
  // Without a printer the system's margins dialog asks, in twips.
  GuardedDialog<CPageMarginsDlg> dialog(Workbench().Units(), Workbench().Options().m_nUnits, this);
  dialog->m_nLeftMargin = m.left;
  dialog->m_nTopMargin = m.top;
  dialog->m_nRightMargin = m.right;
  dialog->m_nBottomMargin = m.bottom;
  if (dialog.Exec() != QDialog::Accepted) return;
  m = DrawRect(dialog->m_nLeftMargin, dialog->m_nTopMargin, dialog->m_nRightMargin, dialog->m_nBottomMargin);
  Workbench().NotifyPrinterChanged(false);
  viewport()->update();
}
