/*
 * Works out where an inline object is drawn by combining its line's geometry with the size its
 * handler reports. The hit test runs the other way: it takes the nearest cursor position and
 * checks the neighbouring characters against that same rectangle. Both depend on handlers being
 * registered with the document's layout, since without one no size is known.
 */
#include "editor/richtext/ObjectGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

QRectF ObjectRect(const QTextDocument& doc, int position) {
  const QTextBlock block = doc.findBlock(position);
  if (!block.isValid() || !block.layout()) return {};
  const int offset = position - block.position();
  const QString text = block.text();
  // The position just past the block's text belongs to the paragraph separator, so offset equal to
  // the size is turned away before the character is read.
  if (offset < 0 || offset >= text.size() || text.at(offset) != QChar::ObjectReplacementCharacter) return {};
  const QTextLine line = block.layout()->lineForTextPosition(offset);
  if (!line.isValid()) return {};
  // The character's format: the fragment that holds it.
  QTextCharFormat format;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    // Fragment positions count from the start of the document, so position is compared here and
    // not the offset within the block.
    if (position >= fragment.position() && position < fragment.position() + fragment.length()) {
      format = fragment.charFormat();
      break;
    }
  }
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  QTextObjectInterface* handler = layout ? layout->handlerForObject(format.objectType()) : nullptr;
  if (!handler) return {};
  const QSizeF size = handler->intrinsicSize(const_cast<QTextDocument*>(&doc), position, format);
  // Objects stand on the line's base line.
  const QPointF origin = block.layout()->position();
  const qreal left = line.cursorToX(offset);
  // With a line at y 20, an ascent of 30 and an object 24 high, top is 26 and the bottom edge is
  // 50, right on the base line.
  const qreal top = line.y() + line.ascent() - size.height();
  return QRectF(origin + QPointF(left, top), size);
}

int ObjectAt(const QTextDocument& doc, const QPointF& point) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  if (!layout) return -1;
  // A fuzzy hit reports a nearby position even for a point beside the text, so the rectangle test
  // below has the final word.
  const int hit = layout->hitTest(point, Qt::FuzzyHit);
  if (hit < 0) return -1;
  // The cursor position nearest the point lies before or after the object.
  for (int position : {hit, hit - 1})
    if (position >= 0 && ObjectRect(doc, position).contains(point)) return position;
  return -1;
}
