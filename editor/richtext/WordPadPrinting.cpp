// Printing, print preview and page setup of the rich-text view.
#include <QAbstractTextDocumentLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <memory>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/CPageMarginsDlg.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/PrintPage.h"
#include "app/ui/PrintPreview.h"
#include "app/ui/WaitCursor.h"
#include "editor/logic/PageSetupRules.h"
#include "editor/richtext/CWordPadView.h"
#include "editor/richtext/EmbeddedObjectKinds.h"
#include "editor/richtext/RichPrinter.h"

namespace {

// Page breaks are form feeds in the text; for printing each becomes a
// paragraph that starts a new page.
void BreakPagesAtFormFeeds(QTextDocument& doc) {
  // The cursor starts at position 0 without a selection, so the first search covers the text from
  // its beginning.
  QTextCursor found(&doc);
  for (;;) {
    // Each pass removes the form feed it found and goes on from the cursor, which by then stands
    // in the new paragraph, so the loop ends once no form feed is left.
    found = doc.find(QString(QChar(0x0C)), found);
    if (found.isNull()) break;
    found.removeSelectedText();
    // Splits the paragraph where the form feed stood: "A", form feed, "B" becomes the paragraphs
    // "A" and "B", with the cursor in "B", which therefore gets the page break.
    found.insertBlock();
    QTextBlockFormat format = found.blockFormat();
    // The flag is added by OR, so a break-after policy the paragraph already has is kept.
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    found.setBlockFormat(format);
  }
}

}  // namespace

// The page number passed in is ignored; the same title, date and numbering switch serve for each
// page.
void CWordPadView::GetHeaderFooter(int, QString& title, QString& date, bool& pageNumber) const {
  title = m_strPrintTitle;
  date = m_strPrintDate;
  pageNumber = m_bPrintPageNumbers;
}

// Works in device units from the corner of the paper, so the painter must come without the
// translation and clip of the page body. px and py are dots per inch and the margins are twips,
// 1440 to the inch: a margin of 720 twips at 600 dpi lies 300 units in. A pageNumber below 1
// leaves the number out, and an empty title or date is skipped.
void CWordPadView::DrawHeaderFooter(QPainter& painter, const QRectF& paper, double px, double py, int pageNumber,
                                    const QString& title, const QString& date) const {
  const QSize paperTwips(static_cast<int>(paper.width() * 1440 / px), static_cast<int>(paper.height() * 1440 / py));
  const double left = m_rectMargin.left() * px / 1440;
  const double right = (paperTwips.width() - m_rectMargin.right()) * px / 1440;
  const double top = m_rectMargin.top() * py / 1440;
  const double bottom = (paperTwips.height() - m_rectMargin.bottom()) * py / 1440;
  QFont font = document()->defaultFont();
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(font, painter.device());
  // The distance grows with both font height and resolution: a height of 72 at 600 dpi gives 2 *
  // 72 * 600 / 1440 = 60. The footer starts one gap below the body, the title two gaps above it.
  const double gap = 2 * metrics.height() * py / 1440;
  // drawText takes the baseline, so the ascent is added to let callers give the top edge of the
  // text.
  auto at = [&](double x, double y, const QString& text) {
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
  };
  // Trailing blanks are cut so that dateEnd measures the visible text; a date of blanks alone
  // becomes empty and is not drawn.
  QString shownDate = date;
  while (shownDate.endsWith(' ')) shownDate.chop(1);
  const double dateEnd = shownDate.isEmpty() ? left : left + metrics.horizontalAdvance(shownDate);
  if (pageNumber >= 1) {
    const QString number = QString("- %1 -").arg(pageNumber);
    at(FooterNumberX(left, right, metrics.horizontalAdvance(number), dateEnd, metrics.horizontalAdvance("  ")),
       bottom + gap, number);
  }
  if (!title.isEmpty()) at(left, top - 2 * gap, title);
  if (!shownDate.isEmpty()) at(left, bottom + gap, shownDate);
  painter.restore();
}

// Lays the text out for the device and paints the pages from..to, counted from 1. Returns how many
// were painted, which is 0 when the painter cannot start on the device or the range holds no page.
int CWordPadView::PaintPages(QPaintDevice& device, const std::function<bool()>& newPage, int from, int to,
                             bool preview) {
  // Works on a clone, because the form feed replacement and the new page size would otherwise
  // change the document being edited.
  std::unique_ptr<QTextDocument> copy(document()->clone());
  WriteShownFormatsInto(*copy);
  embedded::RegisterHandlers(*copy);
  BreakPagesAtFormFeeds(*copy);
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  const double px = device.logicalDpiX(), py = device.logicalDpiY();
  const QRectF paper(0, 0, device.width(), device.height());
  const QRectF body(m_rectMargin.left() * px / 1440, m_rectMargin.top() * py / 1440,
                    paper.width() - (m_rectMargin.left() + m_rectMargin.right()) * px / 1440,
                    paper.height() - (m_rectMargin.top() + m_rectMargin.bottom()) * py / 1440);
  // The layout must know the device before it is measured, so that fonts and line breaks follow
  // the printer's resolution and not the screen's.
  copy->documentLayout()->setPaintDevice(&device);
  // The margins are already taken off in body; the document's own margin would indent the text a
  // second time.
  copy->setDocumentMargin(0);
  // Pages are as high as the body, so page n begins at (n - 1) * body.height() in the document.
  // pageCount is meaningful only after this.
  copy->setPageSize(body.size());
  const int pages = copy->pageCount();
  // QPrinter reports 0 for both ends when no range was chosen. With 5 pages, 0..0 becomes 1..5 and
  // 4..9 becomes 4..5.
  if (from <= 0) from = 1;
  if (to <= 0 || to > pages) to = pages;
  const QSize paperTwips(static_cast<int>(paper.width() * 1440 / px), static_cast<int>(paper.height() * 1440 / py));
  int printed = 0;
  for (int page = from; page <= to; ++page) {
    // The device already has its first page open, so a new one is asked for only between pages; a
    // refusal ends the run with the pages painted so far.
    if (printed > 0 && !newPage()) break;
    painter.save();
    // Shifts the document so that this page's slice falls on the body: for page 3 with a body
    // height of 900, document y 1800 lands on the top margin.
    painter.translate(body.left(), body.top() - (page - 1) * body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // Given in document coordinates, as the translation is already in force; it keeps lines of
    // neighbouring pages out of the margins.
    context.clip = QRectF(0, (page - 1) * body.height(), body.width(), body.height());
    painter.setClipRect(context.clip);
    copy->documentLayout()->draw(&painter, context);
    // Must come before the header and footer, which lie in the margins and would be clipped away.
    painter.restore();
    QString title, date;
    bool number = false;
    GetHeaderFooter(page, title, date, number);
    DrawHeaderFooter(painter, paper, px, py, number ? page : 0, title, date);
    if (preview) DrawMargins(paperTwips, m_rectMargin, painter);
    ++printed;
  }
  painter.end();
  return printed;
}

int CWordPadView::PrintDocument(QPrinter& printer, bool preview) {
  // Puts the origin at the paper's corner, so m_rectMargin alone sets the margins and the
  // printer's own are not added.
  printer.setFullPage(true);
  return PaintPages(printer, [&printer] { return printer.newPage(); }, printer.fromPage(), printer.toPage(),
                    preview);
}

void CWordPadView::OnFilePrint(bool withDialog) {
  m_bInPrint = true;
  QPrinter& printer = ApplicationPrinter();
  bool go = true;
  if (withDialog) {
    // Qt's print dialogs do not survive their parent going while they are
    // up: this one belongs to the main window, and nothing follows when
    // this window went meanwhile.
    QPointer<CWordPadView> self(this);
    QPrintDialog dialog(&printer, DialogOwner(this));
    go = dialog.exec() == QDialog::Accepted;
    if (!self) return;
  }
  if (go) {
    WaitCursor wait;
    PrintDocument(printer);
  }
  // Sent after a cancelled dialog as well.
  Workbench().NotifyPrinterChanged(false);
  m_bInPrint = false;
}

void CWordPadView::OnFilePrintPreview() {
  RunPrintPreview(ApplicationPrinter(), this, [this](QPrinter* printer) { PrintDocument(*printer, true); });
}

void CWordPadView::OnPageSetup() {
  const MarginUnit unit = PageSetupUnit(Workbench().Options().m_nUnits);
  QPrinter& printer = ApplicationPrinter();
  const bool haveDialog = !QPrinterInfo::availablePrinters().isEmpty() ||
                          printer.outputFormat() == QPrinter::PdfFormat;
  if (haveDialog) {
    // The dialog shows the margins in the user's unit; what comes back
    // unchanged keeps its twips.
    const QPageLayout::Unit qtUnit = unit.perInch == 2540 ? QPageLayout::Millimeter : QPageLayout::Inch;
    // Turns whole display steps into the dialog's unit: 2540 hundredths of a millimetre become
    // 25.4 mm, 1000 thousandths become 1 inch.
    const double scale = unit.perInch == 2540 ? 100.0 : 1000.0;
    const QMargins shown(MarginForDisplay(m_rectMargin.left(), unit), MarginForDisplay(m_rectMargin.top(), unit),
                         MarginForDisplay(m_rectMargin.right(), unit), MarginForDisplay(m_rectMargin.bottom(), unit));
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(qtUnit);
    // QPageLayout can refuse margins below its minimum, so the minimum is cleared before the
    // view's margins are set.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF(shown.left() / scale, shown.top() / scale, shown.right() / scale,
                                shown.bottom() / scale));
    printer.setPageLayout(layout);
    QPointer<CWordPadView> self(this);
    QPageSetupDialog dialog(&printer, DialogOwner(this));  // as the print dialog above
    if (dialog.exec() == QDialog::Accepted && self) {
      const QMarginsF back = printer.pageLayout().margins(qtUnit);
      // Rounds instead of cutting off: 2539.9999 must come back as 2540, or an untouched margin
      // would look edited.
      auto value = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
      m_rectMargin = QMargins(MarginFromDisplay(m_rectMargin.left(), value(back.left()), unit),
                              MarginFromDisplay(m_rectMargin.top(), value(back.top()), unit),
                              MarginFromDisplay(m_rectMargin.right(), value(back.right()), unit),
                              MarginFromDisplay(m_rectMargin.bottom(), value(back.bottom()), unit));
      Workbench().NotifyPrinterChanged(false);
    }
    return;
  }
  // Without a printer the system's own margins dialog asks, in twips.
  const LengthUnitTable& units = Workbench().Units();
  const int current = Workbench().Options().m_nUnits;
  GuardedDialog<CPageMarginsDlg> dialog(units, current, this);
  dialog->m_nLeftMargin = m_rectMargin.left();
  dialog->m_nTopMargin = m_rectMargin.top();
  dialog->m_nRightMargin = m_rectMargin.right();
  dialog->m_nBottomMargin = m_rectMargin.bottom();
  if (dialog.Exec() != QDialog::Accepted) return;
  // A field left as shown keeps its exact twips.
  auto kept = [&](int original, int returned) {
    // Formats and parses the old value just as a field would. In inches, 1003 twips show as 0.70,
    // which parses to 1008; a returned 1008 thus means "untouched" and 1003 is kept. Starting from
    // the original covers text that does not parse.
    int shown = original;
    ParseLengthText(units, current, FormatLengthText(units, current, original, 2), shown);
    return returned == shown ? original : returned;
  };
  m_rectMargin = QMargins(kept(m_rectMargin.left(), dialog->m_nLeftMargin), kept(m_rectMargin.top(), dialog->m_nTopMargin),
                          kept(m_rectMargin.right(), dialog->m_nRightMargin),
                          kept(m_rectMargin.bottom(), dialog->m_nBottomMargin));
  Workbench().NotifyPrinterChanged(false);
}
