/*
 * Paints drawing objects and converts between the drawing's coordinates, whose y grows upward, and
 * the scene's, whose y grows downward. PaintDrawObject() picks pen, brush and routine by the
 * object's class and shape, and adds the text of box-like shapes. PaintBounds() gives the area
 * this may touch, so a change to one has to be matched in the other. The line helpers reckon in
 * drawing coordinates and flip y only as they draw. Fonts are kept in one shared cache, chart
 * pictures in a cache that the caller passes in.
 */
#include "draw/objects/DrawObjectPainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>

#include "draw/logic/DrawMessages.h"
#include "draw/logic/ObjectTextLayout.h"
#include "windows/chart/ChartPainting.h"

namespace {

QColor ColorOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The pen of an outline: width in drawing units (never thinner than one
// unit of the view's scale), style by the record.
QPen OutlinePen(const LogPen& pen, double width) {
  // A style without a case here draws solid.
  Qt::PenStyle style = Qt::SolidLine;
  switch (pen.style) {
    case kPenDash: style = Qt::DashLine; break;
    case kPenDot: style = Qt::DotLine; break;
    case 3: style = Qt::DashDotLine; break;
    case 4: style = Qt::DashDotDotLine; break;
    case kPenNull: style = Qt::NoPen; break;
    default: break;
  }
  QPen p(ColorOf(pen.color), width, style);
  p.setJoinStyle(Qt::MiterJoin);
  // A flat cap stops exactly at the end point, as PulledEnds() reckons; Qt's default square cap
  // would add half a pen width.
  p.setCapStyle(Qt::FlatCap);
  return p;
}

QBrush FillBrush(const LogBrush& brush) {
  if (brush.style == 1) return Qt::NoBrush;  // hollow
  if (brush.style == 2) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // An index outside the six patterns falls back to the first, horizontal lines.
    const int h = brush.hatch >= 0 && brush.hatch < 6 ? brush.hatch : 0;
    return QBrush(ColorOf(brush.color), hatches[h]);
  }
  return QBrush(ColorOf(brush.color));
}

// The outline width in view units, max(1, trunc(width x zoom)), given back
// in drawing units.
double ScaledPenWidth(const CDrawObj& obj, const PaintContext& ctx) {
  const double z = ctx.zoom > 0 ? ctx.zoom : 1.0;
  // Width 1 at zoom 0.5 truncates to 0, is raised to 1 and comes back as 2 drawing units, which is
  // one unit on the view. Width 3 at zoom 1.5 becomes 4 view units.
  return std::max(1, static_cast<int>(obj.m_outlinePen.widthX * z)) / z;
}

// Where a line's ends are drawn: pulled in by half the pen's width, so
// that a wide pen ends on the object's position.
void PulledEnds(const DrawRect& r, int w, QPointF& start, QPointF& end) {
  auto pull = [w](int from, int to, double& a, double& b) {
    if (from <= to) {
      // With w 3, 10 to 50 gives 12 to 49, and 50 to 10 gives 49 to 12, so the direction does not
      // change the line drawn. Equal ends come out w apart: 10 and 10 give 12 and 9.
      a = from + (w + 1) / 2;
      b = to - w / 2;
    } else {
      a = from - w / 2;
      b = to + (w + 1) / 2;
    }
  };
  double sx, ex, sy, ey;
  pull(r.left, r.right, sx, ex);
  pull(r.top, r.bottom, sy, ey);
  start = QPointF(sx, sy);
  end = QPointF(ex, ey);
}

struct ObjectFont {
  QFont font;
  QFontMetrics metrics;
};

// The font of object texts of a face and cell height h, kept: a drawing
// paints many texts of few fonts.
const ObjectFont& ObjectFontOf(const std::string& face, int h) {
  // The map is shared and has no lock, so calls belong on one thread. A returned reference lasts
  // until a later call empties the full map; don't hold it across another call.
  static std::map<std::pair<std::string, int>, ObjectFont> fonts;
  auto it = fonts.find({face, h});
  if (it != fonts.end()) return it->second;
  if (fonts.size() > 256) fonts.clear();
  QFont font(QString::fromStdString(face));
  // h is the height of the font's cell, as the drawing file means it:
  // the pixel size shrinks until a line of text is that high.
  font.setPixelSize(h);
  // For h 20 and a measured line height of 25 the pixel size becomes 20 * 20 / 25 = 16, whose line
  // is about 20 high. h has to be positive, which PaintObjectText() checks.
  if (const int cell = QFontMetrics(font).height(); cell > h)
    font.setPixelSize(std::max(1, static_cast<int>(static_cast<long long>(h) * h / cell)));
  return fonts.emplace(std::pair{face, h}, ObjectFont{font, QFontMetrics(font)}).first->second;
}

void ArrowStrokes(QPainter& p, QPointF tip, QPointF from) {
  // LineArrowHead() returns nothing for a line without length, and then no head is drawn.
  for (const QPointF& back : LineArrowHead(tip, from))
    p.drawLine(QPointF(tip.x(), -tip.y()), QPointF(back.x(), -back.y()));
}

void PaintLine(QPainter& p, const CDrawObj& obj, int w) {
  QPointF start, end;
  PulledEnds(obj.m_rcPosition, w, start, end);
  p.drawLine(QPointF(start.x(), -start.y()), QPointF(end.x(), -end.y()));
  // The heads start from the pulled ends too, so that line and head share one tip.
  if (obj.m_bArrowStart) ArrowStrokes(p, start, end);
  if (obj.m_bArrowEnd) ArrowStrokes(p, end, start);
}

void PaintBrokenLine(QPainter& p, const CDrawObj& obj, int w) {
  QPointF s, e;
  PulledEnds(obj.m_rcPosition, w, s, e);
  const int b = obj.m_nBend;
  QPolygonF path;
  QPointF first, last;  // the ends of the first and last segment away from the ends
  // The bend is measured from the leftmost end, or in the other case from the upper one, and not
  // from the start, so swapping the ends keeps the path.
  if (obj.m_bBendHorizontal) {
    const double bx = std::min(s.x(), e.x()) + b;
    first = QPointF(bx, s.y());
    last = QPointF(bx, e.y());
  } else {
    const double by = std::max(s.y(), e.y()) + b;
    first = QPointF(s.x(), by);
    last = QPointF(e.x(), by);
  }
  for (QPointF q : {s, first, last, e}) path << QPointF(q.x(), -q.y());
  p.drawPolyline(path);
  // A head is two strokes from the end to points 10 along the line and 5
  // to either side of it, along the first run of the line that is longer
  // than the pen's pull at the ends (a bend at an end leaves a run of none
  // there); the last run when none is.
  auto head = [&p, w](QPointF tip, std::initializer_list<QPointF> onward) {
    // The last candidate is accepted whatever its length, so that one head is drawn in any case.
    const QPointF farthest = *(onward.end() - 1);
    for (QPointF next : onward) {
      const QPointF d = next - tip;
      // Ends that share a coordinate leave PulledEnds() w apart, so a run of up to w counts as
      // none here.
      if (next != farthest && std::abs(d.x()) + std::abs(d.y()) <= w + 0.5) continue;
      const bool horizontal = std::abs(d.x()) >= std::abs(d.y());
      // The step leads from the tip back along the line: tip (0, 0) with the next point at (40, 0)
      // gives strokes to (10, -5) and (10, 5).
      const double step = (horizontal ? d.x() : d.y()) > 0 ? 10 : -10;
      const QPointF along = horizontal ? QPointF(step, 0) : QPointF(0, step);
      const QPointF side = horizontal ? QPointF(0, 5) : QPointF(5, 0);
      for (QPointF q : {tip + along - side, tip + along + side})
        p.drawLine(QPointF(tip.x(), -tip.y()), QPointF(q.x(), -q.y()));
      return;
    }
  };
  if (obj.m_bArrowStart) head(s, {first, last, e});
  if (obj.m_bArrowEnd) head(e, {last, first, s});
}

void PaintPlaceholder(QPainter& p, const QRectF& r, const QString& label) {
  p.save();
  p.setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
  p.setBrush(QColor(240, 240, 240));
  p.drawRect(r);
  QFont font = p.font();
  // A quarter of the height, kept between 6 and 16: a height of 100 gives 16, 40 gives 10 and 12
  // gives 6.
  font.setPixelSize(std::max(6, static_cast<int>(std::min(r.height() / 4, 16.0))));
  p.setFont(font);
  p.setPen(Qt::darkGray);
  p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, label);
  p.restore();
}

void PaintItem(QPainter& p, const CDrawOleObj& obj, const PaintContext& ctx, ChartPaintCache* cache) {
  const QRectF r = ToScene(obj.m_rcPosition);
  if (r.isEmpty()) return;
  const CDrawItem* item = obj.m_pItem.get();
  if (const ChartModel* chart = obj.Chart()) {
    if (cache) {
      // Rebuilt only when the chart's data or its size in drawing units differs. Moving the object
      // or zooming the view reuses the picture, since the position is given only to Render().
      if (!cache->picture || cache->size != r.size() || !(cache->model == *chart)) {
        cache->picture = std::make_unique<ChartPicture>();
        cache->model = *chart;
        cache->size = r.size();
        // Built from the cache's own copy of the model, which stays beside the picture even if the
        // object's chart changes.
        cache->picture->Build(cache->model, r.size());
      }
      cache->picture->Render(p, r);
    } else {
      RenderChartModel(*chart, p, r);
    }
  } else if (item && !item->pictureDib.empty()) {
    const QImage image = ImageOfDib(item->pictureDib);
    // Picture data that cannot be read shows the item's type name instead of a gap.
    if (image.isNull()) {
      PaintPlaceholder(p, r, QString::fromStdString(item->userType));
    } else {
      p.drawImage(r, image);
    }
  } else {
    const QString label = item && !item->userType.empty() ? QString::fromStdString(item->userType)
                                                          : QString::fromStdString(drawmsg::Text(drawmsg::kKindItem));
    PaintPlaceholder(p, r, label);
  }
  if (!ctx.printing && ctx.showItemFrames) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(r);
    p.restore();
  }
}

}  // namespace

// Defined here because destroying the picture's smart pointer needs the complete ChartPicture
// type.
ChartPaintCache::ChartPaintCache() = default;
ChartPaintCache::~ChartPaintCache() = default;

QRectF ToScene(const DrawRect& r) {
  // The larger y becomes the scene's upper edge: left 10, top -70, right 110, bottom -20 turns
  // into x 10 to 110 and y 20 to 70.
  const DrawRect n = r.Normalized();
  return QRectF(QPointF(n.left, -n.bottom), QPointF(n.right, -n.top));
}

DrawPoint ToDrawing(const QPointF& scene) {
  // Fractions are cut toward zero on both axes: (10.7, 20.9) in the scene is (10, -20) in the
  // drawing.
  return {static_cast<int>(std::trunc(scene.x())), static_cast<int>(std::trunc(-scene.y()))};
}

QRectF PaintBounds(const CDrawObj& obj) {
  DrawRect r = obj.m_rcPosition.Normalized();
  // A bend may lie outside the rectangle that the two ends span, so the plain position would be
  // too small.
  if (obj.Class() == DrawClass::kRect) r = static_cast<const CDrawRect&>(obj).BendBounds();
  // Pen, arrow heads (up to 12 units) and a little slack for antialiasing.
  const double margin = std::max(obj.m_outlinePen.widthX, 1) + 14.0;
  // Width 1 gives a margin of 15 on each side. Anything painted beyond these bounds could leave
  // traces when the object moves.
  return ToScene(r).adjusted(-margin, -margin, margin, margin);
}

void PaintObjectText(QPainter& painter, const CDrawObj& obj, const PaintContext& ctx) {
  const double z = ctx.printing ? 1.0 : (ctx.zoom > 0 ? ctx.zoom : 1.0);
  const int h = ObjectFontHeight(obj.m_attr.pointSize, z);
  if (h <= 0 || (obj.m_strName.empty() && obj.m_textRows.empty() && obj.m_strFormat.empty())) return;
  // faceName is a fixed array that may be filled to its end without a terminating zero, hence
  // strnlen.
  const ObjectFont& objectFont =
      ObjectFontOf(std::string(obj.m_attr.faceName, strnlen(obj.m_attr.faceName, sizeof obj.m_attr.faceName)), h);
  const QFont& font = objectFont.font;
  const QFontMetrics& metrics = objectFont.metrics;
  ObjectTextInput in;
  in.position = obj.m_rcPosition;
  in.penWidth = obj.m_outlinePen.widthX;
  // The layout and the font height h are both in view units; the painter is scaled by 1 / z
  // further down to match. At zoom 2, text laid out at x 200 lands on drawing unit 100.
  in.zoom = z;
  in.name = obj.m_strName;
  in.format = obj.m_strFormat;
  in.rows = &obj.m_textRows;
  in.skipRows = obj.m_nSkipRows;
  in.headerRows = ctx.tableHeaderRows;
  in.lineHeight = metrics.height();
  in.width = [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); };
  const ObjectTextLayout layout = LayoutObjectText(in);
  if (!layout.drawn) return;
  // Painting records how many rows were shown, even though the object is const here; the value
  // therefore belongs to the latest paint.
  if (!obj.m_textRows.empty()) obj.m_nRowsShown = layout.rowsShown;
  painter.save();
  // The layout's units are drawing units times the zoom, y up.
  painter.scale(1.0 / z, 1.0 / z);
  painter.setFont(font);
  painter.setPen(ColorOf(obj.m_attr.textColor));
  const QRectF area(QPointF(layout.area.left, -layout.area.top), QPointF(layout.area.right, -layout.area.bottom));
  // Intersecting keeps a clip that the painter already has; replacing it would let text run
  // outside the area being repainted.
  painter.setClipRect(area.normalized().adjusted(-1, -1, 1, 1), Qt::IntersectClip);
  for (const TextPiece& piece : layout.pieces) {
    const QString text = QString::fromStdString(piece.text);
    const QPointF topLeft(piece.x, -piece.y);
    // The plain fill colour goes behind each piece, so that a hatched fill does not run through
    // the letters.
    if (obj.m_bFill) {
      painter.fillRect(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                       ColorOf(obj.m_fillBrush.color));
    }
    // drawText() takes the baseline, while a piece's position is its top left corner.
    painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
  }
  painter.restore();
}

void PaintDrawObject(QPainter& painter, const CDrawObj& obj, const PaintContext& ctx, ChartPaintCache* cache) {
  // The cases leave by break, not by return, because the restore() at the end has to match this
  // save().
  painter.save();
  switch (obj.Class()) {
    case DrawClass::kRect: {
      const double width = ScaledPenWidth(obj, ctx);
      // PulledEnds() needs whole drawing units, so the scaled width is rounded: width 1 at zoom
      // 0.5 gives 2.
      const int w = std::max(1, static_cast<int>(std::lround(width)));
      painter.setPen(obj.m_bOutline ? OutlinePen(obj.m_outlinePen, width) : QPen(Qt::NoPen));
      painter.setBrush(obj.m_bFill ? FillBrush(obj.m_fillBrush) : QBrush(Qt::NoBrush));
      const QRectF r = ToScene(obj.m_rcPosition);
      switch (obj.m_nShapeKind) {
        case kShapeRectangle: painter.drawRect(r); break;
        case kShapeRoundRect: {
          const DrawPoint round = static_cast<const CDrawRect&>(obj).m_ptRounding;
          painter.drawRoundedRect(r, round.x / 2.0, round.y / 2.0);
          break;
        }
        case kShapeEllipse: painter.drawEllipse(r); break;
        case kShapeLine: PaintLine(painter, obj, w); break;
        case kShapeBrokenLine: PaintBrokenLine(painter, obj, w); break;
        default: break;
      }
      // A line's name names the link; written across its bounds it would
      // only clutter the drawing.
      if (!obj.IsConnector()) PaintObjectText(painter, obj, ctx);
      break;
    }
    case DrawClass::kPoly: {
      const auto& poly = static_cast<const CDrawPoly&>(obj);
      // Here the zoom is only divided out: width 4 at zoom 2 is 2 drawing units and so 4 on the
      // screen, where a rectangle's outline would be 8.
      const double z = ctx.printing || ctx.zoom <= 0 ? 1.0 : ctx.zoom;
      // The outline keeps its width on the screen whatever the zoom.
      painter.setPen(obj.m_bOutline ? OutlinePen(obj.m_outlinePen, std::max(1, obj.m_outlinePen.widthX) / z)
                                    : QPen(Qt::NoPen));
      painter.setBrush(obj.m_bFill ? FillBrush(obj.m_fillBrush) : QBrush(Qt::NoBrush));
      QPolygonF points;
      points.reserve(static_cast<qsizetype>(poly.m_points.size()));
      for (const DrawPoint& q : poly.m_points) points << ToScene(q);
      // With the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
      painter.drawPolygon(points, Qt::OddEvenFill);
      break;
    }
    case DrawClass::kOle:
      PaintItem(painter, static_cast<const CDrawOleObj&>(obj), ctx, cache);
      break;
    case DrawClass::kObj:
      break;
  }
  painter.restore();
}

// Puts a file header before a bare bitmap and lets Qt's BMP reader decode it. A null image means
// that the data could not be used, and PaintItem() then shows a placeholder.
QImage ImageOfDib(const std::string& dib) {
  // 40 bytes cover the fixed reads below, the last of which takes bytes 32 to 35.
  if (dib.size() < 40) return {};
  auto u32 = [&dib](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 3])) << 24);
  };
  const std::uint32_t header = u32(0);
  if (header < 12 || header > dib.size()) return {};
  const int bits = header >= 16 ? static_cast<unsigned char>(dib[14]) | (static_cast<unsigned char>(dib[15]) << 8) : 24;
  std::uint32_t colors = header >= 36 ? u32(32) : 0;
  // A count of 0 stands for the full table at up to 8 bits. 8 bits give 256 colours, so with a
  // 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
  if (colors == 0 && bits <= 8) colors = 1u << bits;
  if (colors > 256) return {};
  // A bitmap file: its 14-byte header before the bitmap.
  const std::uint32_t offset = 14 + header + colors * 4;
  QByteArray file;
  file.append("BM", 2);
  // BMP numbers are stored low byte first, whatever the machine's own order.
  auto put = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(static_cast<std::uint32_t>(14 + dib.size()));
  put(0);
  put(offset);
  file.append(dib.data(), static_cast<qsizetype>(dib.size()));
  QImage image;
  image.loadFromData(file, "BMP");
  return image;
}

// The way back from ImageOfDib(): the image is written as a BMP file and the 14-byte file header
// is cut off. RGB888 has no alpha, so transparency is lost. A failed write leaves too few bytes
// and gives an empty string.
std::string DibOfImage(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  if (bytes.size() <= 14) return {};
  return std::string(bytes.constData() + 14, static_cast<std::size_t>(bytes.size() - 14));
}

std::vector<QPointF> LineArrowHead(QPointF tip, QPointF from) {
  const double dx = tip.x() - from.x(), dy = tip.y() - from.y();
  if (dx == 0 && dy == 0) return {};
  // One length for both heads, in drawing units: the view's zoom scales
  // them alike.
  const double length = std::sqrt(125.0);
  // For a tip at (100, 0) and a line from (0, 0) the angle is 0, and the strokes end near (89.7,
  // 4.3) and (89.7, -4.3). The length of about 11.2 has to stay within the margin of
  // PaintBounds().
  const double angle = std::atan2(dy, dx);
  std::vector<QPointF> ends;
  for (double side : {-22.5, 22.5}) {
    const double a = angle + qDegreesToRadians(side);
    ends.emplace_back(tip.x() - length * std::cos(a), tip.y() - length * std::sin(a));
  }
  return ends;
}
