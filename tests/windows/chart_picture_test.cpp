// Drawing a chart: window pixels and data values map onto each other at
// every size and in both views, and a series is drawn in its colour where
// its points are.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "windows/chart/ChartPainting.h"
#include "windows/logic/ChartFill.h"

namespace {

// Draws charts of one red series into images and looks for the red where the mapping says a point
// lies, so drawing and mapping are checked against each other. Build has to come first, because it
// lays the chart out for a given size; DataToPixel, PixelToData and Render then work from that
// layout. The tests give Render a rectangle of the size passed to Build, so that pixels from the
// mapping are also pixels of the image.
constexpr ChartColor kRed = 0x0000FF;  // 0x00BBGGRR

ChartModel LineChart(int points, bool threeD, int type = kChartLine) {
  ChartModel model;
  ChartGroup& group = model.Group(1);
  group.type = type;
  group.SetSeriesCount(1);
  group.SetPointCount(1, points);
  for (int p = 1; p <= points; ++p) group.SetY(1, p, 10.0 + 5.0 * std::sin(p * 0.3));
  group.Style(1).lineColor = group.Style(1).symbolColor = kRed;
  model.AddSeriesLabel(1, "GDP", 1);
  model.header = "Chart";
  // Ends the axis half a step past the last point, 30.5 for 30 points, so that point lies inside
  // the plot and not on its edge.
  model.XAxis().maximum = points + 0.5;
  model.XAxis().maximumAuto = false;
  for (int p = 1; p <= points; p += 5) model.XAxis().valueLabels.push_back({static_cast<double>(p), std::to_string(p)});
  model.view3D = threeD ? ChartView3D{15, 20, 20} : ChartView3D{};
  return model;
}

// Antialiased edges mix the red with the white behind, so a range is accepted: at 60 percent cover
// green and blue are 102, still under 120.
bool IsReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; }

// A red pixel within a few pixels of p.
bool RedNear(const QImage& image, QPointF p, int radius = 3) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>(std::lround(p.x())) + dx;
      const int y = static_cast<int>(std::lround(p.y())) + dy;
      if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && IsReddish(image.pixel(x, y))) return true;
    }
  return false;
}

TEST(ChartPicture, PixelToDataInvertsDataToPixelAtEverySize) {
  for (bool threeD : {false, true}) {
    const ChartModel model = LineChart(30, threeD);
    for (QSizeF size : {QSizeF(320, 200), QSizeF(640, 480), QSizeF(1280, 400), QSizeF(200, 600)}) {
      ChartPicture picture;
      picture.Build(model, size);
      for (double x : {1.0, 7.5, 30.0}) {
        for (double y : {6.0, 10.0, 14.5}) {
          QPointF pixel;
          ASSERT_TRUE(picture.DataToPixel(1, x, y, pixel)) << (threeD ? "3-D " : "flat ") << size.width();
          EXPECT_GE(pixel.x(), 0);
          EXPECT_LE(pixel.x(), size.width());
          double bx = 0, by = 0;
          ASSERT_TRUE(picture.PixelToData(1, pixel, bx, by));
          // Holds only while the pixel keeps its fractions: at 320 wide a unit of x is under 11
          // pixels, so rounding to whole pixels could shift x by some 0.05.
          EXPECT_NEAR(bx, x, 1e-9) << threeD << " " << size.width();
          EXPECT_NEAR(by, y, 1e-9) << threeD << " " << size.width();
        }
      }
    }
  }
}

TEST(ChartPicture, ASeriesIsDrawnInItsColourWhereItsPointsAre) {
  for (bool threeD : {false, true}) {
    const ChartModel model = LineChart(30, threeD);
    const QSize size(640, 400);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      ChartPicture picture;
      picture.Build(model, QSizeF(size));
      picture.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
      for (int p : {3, 15, 28}) {
        QPointF pixel;
        ASSERT_TRUE(picture.DataToPixel(1, p, model.Group(1).GetY(1, p), pixel));
        EXPECT_TRUE(RedNear(image, pixel)) << (threeD ? "3-D" : "flat") << " point " << p;
      }
      // Far above the series the plot stays free of its colour.
      QPointF top;
      // The series is near its lowest at point 15, 10 + 5 sin 4.5 = 5.1, so the top of the axis is
      // far from it.
      picture.DataToPixel(1, 15, picture.mapping(1).y.max, top);
      EXPECT_FALSE(RedNear(image, top + QPointF(0, 4), 1)) << (threeD ? "3-D" : "flat");
    }
  }
}

TEST(ChartPicture, GapsAreNotBridged) {
  ChartModel model = LineChart(21, false);
  for (int p = 9; p <= 13; ++p) model.Group(1).SetY(1, p, kUnsetPoint);
  const QSize size(640, 400);
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ChartPicture picture;
  picture.Build(model, QSizeF(size));
  picture.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  QPointF left, right;
  picture.DataToPixel(1, 8, model.Group(1).GetY(1, 8), left);
  picture.DataToPixel(1, 14, model.Group(1).GetY(1, 14), right);
  // A line from point 8 (13.4) straight to point 14 (5.6) would pass through this spot.
  const QPointF middle = (left + right) / 2;
  EXPECT_FALSE(RedNear(image, middle, 2)) << "no line across the unset points";
  // Shows that the series was drawn at all; a blank image would pass the check above.
  EXPECT_TRUE(RedNear(image, left));
}

}  // namespace
