/*
 * Turns objects read from RTF into character formats and back, and gives Qt the handlers that size
 * and draw them. A shared registry of kinds is asked in order of registration; the first that
 * accepts and reads an object owns it, and any other object is stored whole in format properties
 * under the kept type. Writing goes by the format's object type alone, so a kind has to stay
 * registered as long as its objects may be saved. Handlers belong to one document's layout, so
 * each document needs its own registration before it can show objects.
 */
#include "editor/richtext/EmbeddedObjectKinds.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>

namespace embedded {

namespace {

// The vector is built at the first call, so kinds may register during static initialisation
// whatever the order of the source files. Its order is the priority in which FormatOfObject asks
// the kinds.
std::vector<std::shared_ptr<EmbeddedObjectKind>>& Registry() {
  static std::vector<std::shared_ptr<EmbeddedObjectKind>> kinds;
  return kinds;
}

// Both helpers pass the size explicitly, because picture and object data may contain NUL bytes
// that would end a C string early.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string String(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

// Sizes and draws kept objects: a picture Qt can decode is drawn at its
// size, anything else is a framed box with the object's class name.
class KeptObjectHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
    const int w = format.intProperty(kWidthTwips);
    const int h = format.intProperty(kHeightTwips);
    // There are 1440 twips to an inch, so dividing by 15 gives units of 1/96 inch: 1440 twips
    // become 96. Both sizes must be positive; if either is missing, the picture's pixel size or
    // the label's size decides.
    if (w > 0 && h > 0) return QSizeF(w / 15.0, h / 15.0);
    const QImage image = Picture(format);
    if (!image.isNull()) return image.size();
    QFontMetrics metrics(doc ? doc->defaultFont() : QFont());
    return QSizeF(metrics.horizontalAdvance(Label(format)) + 12, metrics.height() + 8);
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    // The format keeps only the encoded bytes, so the picture is decoded for this call; a null
    // image leads to the labelled box.
    const QImage image = Picture(format);
    painter->save();
    if (!image.isNull()) {
      painter->drawImage(rect, image);
    } else {
      painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
      // The half-unit inset keeps the one-pixel frame inside the object's rectangle, where it
      // would otherwise straddle the edge.
      painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
      painter->setPen(Qt::darkGray);
      painter->drawText(rect, Qt::AlignCenter, Label(format));
    }
    painter->restore();
  }

 private:
  static QString Label(const QTextFormat& format) {
    const QString name = format.stringProperty(kClassName);
    if (!name.isEmpty()) return name;
    return format.intProperty(kKind) == rtf::EmbeddedObject::kPicture
               ? QStringLiteral("%1").arg(format.stringProperty(kPictureFormat).toUpper())
               : QStringLiteral("?");
  }
  static QImage Picture(const QTextFormat& format) {
    const QString kind = format.stringProperty(kPictureFormat);
    // Other picture formats give a null image, as does data that fails to decode, so callers have
    // a single case to test.
    if (kind != "png" && kind != "jpeg" && kind != "bmp") return QImage();
    QImage image;
    image.loadFromData(format.property(kPictureData).toByteArray(),
                       kind == "jpeg" ? "JPG" : kind == "png" ? "PNG" : "BMP");
    return image;
  }
};

KeptObjectHandler& KeptHandler() {
  // The handler is never deleted: layouts hold plain pointers to it, and it has to outlive every
  // document.
  static KeptObjectHandler* handler = new KeptObjectHandler;
  return *handler;
}

}  // namespace

void RegisterKind(std::shared_ptr<EmbeddedObjectKind> kind) {
  if (kind) Registry().push_back(std::move(kind));
}

// Matches by address and removes all entries with it, so a kind registered twice is gone after one
// call.
void UnregisterKind(const EmbeddedObjectKind* kind) {
  auto& kinds = Registry();
  kinds.erase(std::remove_if(kinds.begin(), kinds.end(),
                             [kind](const auto& k) { return k.get() == kind; }),
              kinds.end());
}

const std::vector<std::shared_ptr<EmbeddedObjectKind>>& Kinds() { return Registry(); }

// If two kinds share an object type, the earlier one is returned. The pointer is borrowed from the
// registry's shared pointer and may dangle once the kind is unregistered.
EmbeddedObjectKind* KindOfType(int objectType) {
  for (const auto& kind : Registry())
    if (kind->ObjectType() == objectType) return kind.get();
  return nullptr;
}

// Takes the kinds as they are now; one registered later is unknown to this layout until the call
// is repeated. A kind without a handler is passed over.
void RegisterHandlers(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  layout->registerHandler(kKeptObjectType, &KeptHandler());
  for (const auto& kind : Registry())
    if (QObject* handler = kind->Handler()) layout->registerHandler(kind->ObjectType(), handler);
}

QTextCharFormat FormatOfObject(const rtf::EmbeddedObject& object, const QTextCharFormat& base) {
  QTextCharFormat format = base;
  for (const auto& kind : Registry()) {
    if (!kind->Accepts(object)) continue;
    // Each attempt starts from a fresh copy of base, so properties set by a Read that then fails
    // don't leak into the next kind or the kept format.
    QTextCharFormat own = base;
    if (kind->Read(object, own)) {
      // Set after Read, so the type that leads back to this kind on saving holds whatever Read put
      // there.
      own.setObjectType(kind->ObjectType());
      return own;
    }
  }
  format.setObjectType(kKeptObjectType);
  format.setProperty(kGroup, Bytes(object.group));
  format.setProperty(kClassName, QString::fromStdString(object.className));
  format.setProperty(kKind, static_cast<int>(object.kind));
  format.setProperty(kWidthTwips, object.widthTwips);
  format.setProperty(kHeightTwips, object.heightTwips);
  format.setProperty(kPictureFormat, QString::fromStdString(object.pictureFormat));
  format.setProperty(kPictureData, Bytes(object.pictureData));
  format.setProperty(kObjectData, Bytes(object.data));
  return format;
}

bool ObjectOfFormat(const QTextCharFormat& format, rtf::EmbeddedObject& object) {
  const int type = format.objectType();
  if (type == kKeptObjectType) {
    object = rtf::EmbeddedObject{};
    object.kind = static_cast<rtf::EmbeddedObject::Kind>(format.intProperty(kKind));
    object.group = String(format.property(kGroup).toByteArray());
    object.className = format.stringProperty(kClassName).toStdString();
    object.widthTwips = format.intProperty(kWidthTwips);
    object.heightTwips = format.intProperty(kHeightTwips);
    object.pictureFormat = format.stringProperty(kPictureFormat).toStdString();
    object.pictureData = String(format.property(kPictureData).toByteArray());
    object.data = String(format.property(kObjectData).toByteArray());
    // The group is what gets written to the file, so an object without one counts as unwritable.
    return !object.group.empty();
  }
  // A type with no registered kind, including plain text, falls through to false.
  if (EmbeddedObjectKind* kind = KindOfType(type)) {
    object = rtf::EmbeddedObject{};
    return kind->Write(format, object) && !object.group.empty();
  }
  return false;
}

}  // namespace embedded

#include "EmbeddedObjectKinds.moc"
