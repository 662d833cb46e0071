#pragma once
// Where an object character (U+FFFC) of rich text lies in its laid-out
// document, so a click can select the object and the view can frame it.
#include <QPointF>
#include <QRectF>

class QTextDocument;

// The rectangle (document coordinates) of the object at position; empty
// when that character is no object or its block is not laid out.
QRectF ObjectRect(const QTextDocument& doc, int position);
// The position of the object whose rectangle holds point, or -1.
int ObjectAt(const QTextDocument& doc, const QPointF& point);
