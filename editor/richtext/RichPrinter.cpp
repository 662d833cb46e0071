/*
 * Keeps one high-resolution printer, created on first use and shared by later callers, and derives
 * the paper size in twips from its layout.
 */
#include "editor/richtext/RichPrinter.h"

#include <QPageLayout>
#include <QPrinter>

QPrinter& ApplicationPrinter() {
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

QSize ApplicationPaperSizeTwips() {
  const QSizeF points = ApplicationPrinter().pageLayout().fullRect(QPageLayout::Point).size();
  if (points.isEmpty()) return QSize(11906, 16838);
  return QSize(qRound(points.width() * 20), qRound(points.height() * 20));
}
