/*
 * Paints the pane pictures with QPainter calls, so no image files have to be loaded. PaneIcon
 * looks the number up in its cache and on a miss has Draw paint a transparent pixmap, whose switch
 * calls the small shape helpers or paints directly. The helpers share one painter and leave their
 * pen and brush set on it, so a case that paints more after a helper must choose its own first.
 * Later strokes cover earlier ones, which makes the order of calls part of the picture.
 */
#include "panes/PaneIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A sheet of paper with a folded corner and an optional letter.
void Document(QPainter& p, const QColor& tint, const QString& letter) {
  // The outline cuts the top right corner from (10,1) to (13,4); the two short lines drawn after
  // it turn the cut into a fold.
  QPainterPath page;
  page.moveTo(3, 1);
  page.lineTo(10, 1);
  page.lineTo(13, 4);
  page.lineTo(13, 15);
  page.lineTo(3, 15);
  page.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawLine(10, 1, 10, 4);
  p.drawLine(10, 4, 13, 4);
  // A page without a letter gets three ruled lines instead, at y 6, 9 and 12, in the same tint.
  if (!letter.isEmpty()) {
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(tint);
    p.drawText(QRect(3, 5, 10, 10), Qt::AlignCenter, letter);
  } else {
    p.setPen(tint);
    for (int y = 6; y <= 12; y += 3) p.drawLine(5, y, 11, y);
  }
}

void Grid(QPainter& p, const QColor& a, const QColor& b) {
  p.setPen(QColor(90, 90, 90));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Colours alternate like a chessboard: row 1, column 2 sums to 3, is odd and takes b.
      // Passing one colour twice gives a plain grid.
      p.setBrush((r + c) % 2 ? b : a);
      p.drawRect(2 + c * 4, 3 + r * 4, 4, 4);
    }
}

void Diamonds(QPainter& p, int count, const QColor& color) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(color);
  const int step = 4;
  // Centres the row on x = 8. Three diamonds start at 8 - 2 * 4 / 2 = 4 and stand at 4, 8 and 12;
  // two stand at 6 and 10. Each reaches 3 to both sides, so neighbours overlap.
  const int first = 8 - (count - 1) * step / 2;
  for (int i = 0; i < count; ++i) {
    const int x = first + i * step;
    QPolygon d;
    d << QPoint(x, 4) << QPoint(x + 3, 8) << QPoint(x, 12) << QPoint(x - 3, 8);
    p.drawPolygon(d);
  }
}

void Folder(QPainter& p, bool open) {
  p.setPen(QColor(150, 110, 20));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(1, 4, 13, 10);
  p.drawRect(1, 2, 5, 2);
  // The front flap is painted last so that it covers the lower part of the back.
  if (open) {
    p.setBrush(QColor(250, 225, 130));
    QPolygon front;
    front << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
    p.drawPolygon(front);
  }
}

// Colour a is for the uprights and b for the bars, which are drawn second and so lie on top where
// they cross.
void NumberSign(QPainter& p, const QColor& a, const QColor& b) {
  p.setPen(QPen(a, 2));
  p.drawLine(6, 2, 5, 14);
  p.drawLine(11, 2, 10, 14);
  p.setPen(QPen(b, 2));
  p.drawLine(2, 6, 14, 6);
  p.drawLine(2, 11, 14, 11);
}

QPixmap Draw(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (image) {
    case 0:  // the program's mark: a small arch
      p.setPen(QPen(QColor(30, 80, 160), 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half. The box is
      // centred on y = 10, where the side posts begin.
      p.drawArc(2, 3, 12, 14, 0, 180 * 16);
      p.drawLine(2, 10, 2, 15);
      p.drawLine(14, 10, 14, 15);
      p.drawLine(8, 3, 8, 15);
      break;
    case 2: Document(p, QColor(120, 120, 120), QString()); break;
    // The grid goes first, since its filled cells would hide the sign.
    case 3: Grid(p, QColor(220, 230, 250), QColor(220, 230, 250)); NumberSign(p, QColor(40, 60, 150), QColor(40, 60, 150)); break;
    case 4: NumberSign(p, QColor(30, 60, 160), QColor(30, 60, 160)); break;
    case 5: Grid(p, QColor(250, 220, 160), QColor(170, 210, 250)); break;
    case 6: NumberSign(p, QColor(190, 60, 40), QColor(40, 130, 60)); break;
    case 10: Diamonds(p, 3, QColor(230, 90, 60)); break;
    case 12: Document(p, QColor(20, 120, 50), "X"); break;
    case 13:
      p.setPen(QColor(20, 100, 30));
      p.setBrush(QColor(60, 180, 80));
      p.drawEllipse(2, 4, 12, 8);
      break;
    case 14: Folder(p, true); break;
    case 15: Folder(p, false); break;
    case 16: Document(p, QColor(40, 80, 170), QString()); break;
    case 23: Document(p, QColor(150, 60, 150), "E"); break;
    case 24:  // regression equation: a fitted line
      p.setPen(QPen(QColor(40, 40, 40), 1));
      p.drawLine(2, 14, 14, 14);
      p.drawLine(2, 14, 2, 2);
      p.setPen(QPen(QColor(200, 40, 40), 2));
      p.drawLine(3, 12, 14, 4);
      break;
    case 27: Document(p, QColor(180, 40, 40), "R"); break;
    case 28:  // a tag
      p.setPen(QColor(120, 80, 20));
      p.setBrush(QColor(250, 210, 90));
      {
        // The inner block ends the polygon's scope before the next case label; a jump past its
        // construction would not compile.
        QPolygon tag;
        tag << QPoint(2, 6) << QPoint(6, 2) << QPoint(14, 2) << QPoint(14, 10) << QPoint(6, 10);
        p.drawPolygon(tag);
      }
      break;
    case 29: case 30: case 31: {  // recent names by data set: project, result, model
      const QColor colors[3] = {QColor(30, 90, 170), QColor(180, 40, 40), QColor(30, 140, 60)};
      p.setPen(Qt::NoPen);
      p.setBrush(colors[image - 29]);
      p.drawEllipse(4, 4, 8, 8);
      break;
    }
    case 32:
      Grid(p, Qt::white, Qt::white);
      // Without this the dots would get the grey outline that Grid left on the painter.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(210, 40, 40));
      p.drawEllipse(3, 4, 3, 3);
      p.drawEllipse(10, 8, 3, 3);
      p.drawEllipse(6, 11, 3, 3);
      break;
    case 37: Diamonds(p, 1, QColor(90, 140, 220)); break;
    case 38: Diamonds(p, 2, QColor(90, 140, 220)); break;
    case 39: Diamonds(p, 3, QColor(90, 140, 220)); break;
    case 40: Document(p, QColor(90, 90, 90), "T"); break;
    case 41: Document(p, QColor(30, 90, 170), "D"); break;
    case 42: Document(p, QColor(90, 90, 90), "1"); break;
    case 43: Document(p, QColor(140, 80, 20), "f"); break;
    case 44:  // a picture
      Document(p, QColor(90, 90, 90), QString());
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(60, 150, 210));
      p.drawRect(5, 8, 6, 5);
      break;
    case 45:  // a globe with a magnifier
      p.setPen(QColor(30, 90, 170));
      p.setBrush(QColor(170, 210, 250));
      p.drawEllipse(1, 1, 11, 11);
      p.drawLine(1, 6, 12, 6);
      p.setPen(QPen(QColor(60, 60, 60), 2));
      p.drawLine(11, 11, 15, 15);
      break;
    case 17: case 18: case 19: case 20: case 21: case 22: {  // model series: endogenous, exogenous
      const QColor model[3] = {QColor(30, 90, 170), QColor(160, 60, 160), QColor(30, 140, 60)};
      // Two numbers share a colour: 17 and 18 give index 0, 19 and 20 give 1, 21 and 22 give 2.
      // The first of a pair is drawn in full colour, the second lighter.
      const QColor c = model[(image - 17) / 2];
      if ((image - 17) % 2 == 0) NumberSign(p, c, c);
      else NumberSign(p, c.lighter(150), c.lighter(150));
      break;
    }
    // An unknown number gets the same ruled page as case 2, so callers need not check the range.
    default:
      Document(p, QColor(120, 120, 120), QString());
      break;
  }
  return pixmap;
}

}  // namespace

QIcon PaneIcon(int image) {
  static QHash<int, QIcon> cache;
  auto it = cache.find(image);
  if (it != cache.end()) return *it;
  const QIcon icon(Draw(image));
  cache.insert(image, icon);
  return icon;
}
