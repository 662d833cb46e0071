/*
 * Reads the default printer's orientation and draws margin lines, converting twips to device
 * pixels separately for each axis.
 */
#include "app/ui/PrintPage.h"

#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdint>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, in 64 bits.
int MulDivRounded(int a, int b, int c) {
  // A zero divisor gives -1 instead of a division fault.
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  // Half the divisor is added to the magnitude before the truncating division: 1000 twips at 96
  // dpi is (96000 + 720) / 1440 = 67. The sign goes back on afterwards.
  const std::int64_t half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

int DefaultPrinterOrientation() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return 1;
  QPrinter printer(info);
  return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void DrawMargins(const QSize& pageTwips, const QMargins& marginsTwips, QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device) return;
  const int px = device->logicalDpiX();
  const int py = device->logicalDpiY();
  const int x1 = MulDivRounded(marginsTwips.left(), px, 1440);
  // The right margin counts from the far edge: width 12240 less 1440 at 96 dpi puts the line at
  // 720.
  const int x2 = MulDivRounded(pageTwips.width() - marginsTwips.right(), px, 1440);
  const int y1 = MulDivRounded(marginsTwips.top(), py, 1440);
  const int y2 = MulDivRounded(pageTwips.height() - marginsTwips.bottom(), py, 1440);
  const QPen previous = painter.pen();
  // Width 0 makes a cosmetic pen, one pixel wide under any painter scaling.
  painter.setPen(QPen(previous.color(), 0, Qt::DotLine));
  painter.drawLine(0, y1, 10000, y1);
  painter.drawLine(x1, 0, x1, 10000);
  painter.drawLine(0, y2, 10000, y2);
  painter.drawLine(x2, 0, x2, 10000);
  painter.setPen(previous);
}
