#pragma once
// Objects inside rich text. Each object is one character (U+FFFC) of the
// QTextDocument whose character format carries an object type and the
// object's properties; a QTextObjectInterface handler of that type sizes
// and draws it.
//
// A window family that puts its own objects into rich text (embedded
// charts) registers an EmbeddedObjectKind: which RTF object groups it
// reads, how it turns one into a character format and back, and its
// handler. Every object no kind reads is kept as it came (its RTF group
// bytes in the format), drawn as its picture when Qt can show it or else
// as a labelled box, and written back unchanged on save.
#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <memory>
#include <vector>

#include "services/rtf/RtfModel.h"

class QTextDocument;
class QTextObjectInterface;
class QObject;

class EmbeddedObjectKind {
 public:
  virtual ~EmbeddedObjectKind() = default;
  // The QTextFormat object type of the kind's objects (above
  // QTextFormat::UserObject + 16; the lower ones are this family's).
  virtual int ObjectType() const = 0;
  // Whether this kind reads the object (usually by its \objclass).
  virtual bool Accepts(const rtf::EmbeddedObject& object) const = 0;
  // Fills format's object properties from the object; the object type is
  // set by the caller. False leaves the object to the kept kind.
  virtual bool Read(const rtf::EmbeddedObject& object, QTextCharFormat& format) = 0;
  // The object to write for a format of this kind: at least group (a whole
  // RTF group, braces included), best with a picture result for readers
  // that do not know the object.
  virtual bool Write(const QTextCharFormat& format, rtf::EmbeddedObject& object) = 0;
  // The handler that sizes and draws the objects: a QObject that
  // implements QTextObjectInterface. Registered with every rich-text
  // document the reader fills.
  virtual QObject* Handler() = 0;
};

namespace embedded {

// Object type of the kept objects (unknown objects and pictures).
inline constexpr int kKeptObjectType = QTextFormat::UserObject + 1;

// Properties of a kept object's character format.
enum Property : int {
  kGroup = QTextFormat::UserProperty + 100,  // QByteArray: the RTF group
  kClassName,                                // QString
  kKind,                                     // int: rtf::EmbeddedObject::Kind
  kWidthTwips,                               // int
  kHeightTwips,                              // int
  kPictureFormat,                            // QString
  kPictureData,                              // QByteArray
  kObjectData,                               // QByteArray: \objdata bytes
};

void RegisterKind(std::shared_ptr<EmbeddedObjectKind> kind);
void UnregisterKind(const EmbeddedObjectKind* kind);
const std::vector<std::shared_ptr<EmbeddedObjectKind>>& Kinds();
EmbeddedObjectKind* KindOfType(int objectType);

// Registers the handlers of every kind (and of kept objects) with the
// layout of doc; the rich-text views call it for their documents.
void RegisterHandlers(QTextDocument& doc);

// The character format of an object read from RTF (base gives the
// character properties of the run it stands in).
QTextCharFormat FormatOfObject(const rtf::EmbeddedObject& object, const QTextCharFormat& base);
// The RTF object of an object character's format; false when the format
// is no object or its kind cannot write it.
bool ObjectOfFormat(const QTextCharFormat& format, rtf::EmbeddedObject& object);

}  // namespace embedded
