#pragma once
// Paints drawing objects with QPainter in scene coordinates: the scene is
// the drawing with y turned downward (scene point (x, -y) for drawing
// point (x, y)), so that the views, the printer and images map it as any
// Qt scene. Shapes, arrow heads and the object text follow the rules of
// the objects; both arrow heads have one size in drawing units, so they
// scale alike at every zoom.
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

#include "draw/logic/DrawObjects.h"

class ChartPicture;
class QPainter;

inline QPointF ToScene(DrawPoint p) { return QPointF(p.x, -p.y); }
// The scene rectangle of a drawing rectangle, normalised.
QRectF ToScene(const DrawRect& r);
// A scene point as a drawing point, each coordinate truncated toward zero.
DrawPoint ToDrawing(const QPointF& scene);

struct PaintContext {
  double zoom = 1.0;        // the view's zoom; 1 when printing
  bool printing = false;    // printing or rendering without the screen's extras
  bool showItemFrames = true;
  int tableHeaderRows = 3;  // H of object tables
};

// What an embedded chart keeps between paints: its laid-out picture.
struct ChartPaintCache {
  ChartPaintCache();
  ~ChartPaintCache();
  std::unique_ptr<ChartPicture> picture;
  QSizeF size;
  ChartModel model;  // the chart the picture was built of
};

// The far ends of the two strokes of a straight line's arrow head at tip,
// the line coming from 'from' (drawing coordinates, y up); none for a line
// of no length.
std::vector<QPointF> LineArrowHead(QPointF tip, QPointF from);

// The area the object paints into (pen, arrow heads and bends included).
QRectF PaintBounds(const CDrawObj& obj);
void PaintDrawObject(QPainter& painter, const CDrawObj& obj, const PaintContext& context,
                     ChartPaintCache* chartCache = nullptr);
// The object's text (names, format, table), as rectangle-family objects
// paint it last; updates the object's rows-shown count.
void PaintObjectText(QPainter& painter, const CDrawObj& obj, const PaintContext& context);
// The picture a device-independent bitmap holds; null when it holds none.
class QImage;
QImage ImageOfDib(const std::string& dib);
// A device-independent bitmap of an image (24 bits), as items keep it.
std::string DibOfImage(const QImage& image);
