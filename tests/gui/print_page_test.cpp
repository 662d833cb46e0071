// The margin lines of a printed page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/ui/PrintPage.h"

namespace {

// Painted pixels in column x (or row y) of the image.
int PaintedInColumn(const QImage& image, int x) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) count += image.pixelColor(x, y) != Qt::white;
  return count;
}
int PaintedInRow(const QImage& image, int y) {
  int count = 0;
  for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != Qt::white;
  return count;
}

TEST(PrintPage, MarginLinesSitAtTheMarginsInTheDevicesPixels) {
  // 96 pixels per inch across, 48 down: a page of 10 x 10 inches.
  QImage image(960, 480, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(1890);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  // Margins: 1 inch left, half an inch top, 2 inches right, 1.5 inches bottom.
  DrawMargins(QSize(14400, 14400), QMargins(1440, 720, 2880, 2160), painter);
  EXPECT_EQ(painter.pen().style(), Qt::SolidLine);  // the earlier pen is back
  painter.end();
  const int px = image.logicalDpiX(), py = image.logicalDpiY();
  ASSERT_EQ(px, 96);
  ASSERT_EQ(py, 48);
  const int left = 96, right = 8 * 96, top = 24, bottom = static_cast<int>(8.5 * 48);
  for (int x : {left, right}) {
    EXPECT_GT(PaintedInColumn(image, x), image.height() / 4) << x;
    EXPECT_LT(PaintedInColumn(image, x), image.height()) << "dotted, not solid: " << x;
  }
  for (int y : {top, bottom}) EXPECT_GT(PaintedInRow(image, y), image.width() / 4) << y;
  // Nothing between the lines.
  EXPECT_EQ(image.pixelColor(left + 10, top + 10), QColor(Qt::white));
}

}  // namespace
