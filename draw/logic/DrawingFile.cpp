/*
 * Turns a drawing into the bytes of a compound file and back, and does the same for copied objects
 * on the clipboard. Both ways share WriteObject, ReadObject and the link functions; ItemStorages
 * decides whether embedded items lie in storages beside the contents stream or travel inline. The
 * order of the write calls is the format, so a change on one side needs its twin on the other. The
 * encoders run CheckSixteenBitLimits first, because counts are then cut to 16 bits. A loaded
 * drawing replaces the open one only after its contents have been read in full.
 */
#include "draw/logic/DrawingFile.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <sstream>
#include <unordered_map>

#include "datafile/AtomicFileWriter.h"
#include "datafile/TextEncoding.h"
#include "datafile/workbook/Utf16Text.h"
#include "draw/logic/DrawArchive.h"
#include "draw/logic/DrawMessages.h"
#include "host/RegularFile.h"
#include "windows/logic/ChartFileCodec.h"

namespace {

// Handed to ReadTag as the class names an object's tag may carry. A name added here needs a branch
// in MakeObject, which makes a plain CDrawObj of any name it does not test for.
const std::vector<std::string> kObjectClasses = {"CDrawObj", "CDrawRect", "CDrawPoly", "CDrawOleObj"};
const std::vector<std::string> kItemClasses = {"CDrawItem"};
constexpr const char* kItemClass = "CDrawItem";
// Stands where a storage number would; ItemStorages counts from 1, so 0 is free to announce an
// item that follows inline.
constexpr std::uint32_t kInlineItem = 0;
// The fewest bytes one attachment record takes: three one-byte strings
// and a word beside its two rectangles.
constexpr std::size_t kMinLinkRecord = 3 + 32 + 2;

bool InBounds(int v) { return v >= -kMaxDrawingCoordinate && v <= kMaxDrawingCoordinate; }
bool InBounds(const DrawRect& r) { return InBounds(r.left) && InBounds(r.top) && InBounds(r.right) && InBounds(r.bottom); }

DrawRect ReadRect(ArchiveReader& ar) {
  DrawRect r;
  r.left = ar.Int();
  r.top = ar.Int();
  r.right = ar.Int();
  r.bottom = ar.Int();
  // The range is checked only while the reader is still good, since after a failed read the values
  // mean nothing. The rectangle is returned either way, so callers look at ar.ok().
  if (ar.ok() && !InBounds(r)) ar.Fail("an object lies outside any drawing");
  return r;
}

void WriteRect(ArchiveWriter& ar, const DrawRect& r) {
  ar.Int(r.left);
  ar.Int(r.top);
  ar.Int(r.right);
  ar.Int(r.bottom);
}

// Number 3 gives "Embedding 3". DecodeDrawingFile knows these storages by the same prefix, so the
// two must change together.
std::u16string EmbeddingName(std::uint32_t n) { return Utf8ToUtf16("Embedding " + std::to_string(n)); }

// --- items

// Makes the item of a storage: a chart of this system, or another
// program's item kept whole with the picture it cached.
bool ItemFromStorage(const CompoundEntry& storage, CDrawItem& item, std::string& error) {
  // The presence of the chart stream decides the kind. A chart that fails to decode is an error
  // and does not fall back to a foreign item.
  if (const CompoundEntry* chart = storage.Find(kChartStreamName); chart && chart->IsStream()) {
    item.kind = CDrawItem::Kind::kChart;
    std::string reason;
    if (!DecodeChartModel(chart->data, item.chart, reason)) {
      error = "an embedded chart is damaged (" + reason + ")";
      return false;
    }
    return true;
  }
  item.kind = CDrawItem::Kind::kForeign;
  item.storage = storage;
  item.pictureDib = CachedItemPicture(storage);
  item.userType = ItemUserType(storage);
  return true;
}

CompoundEntry StorageOfItem(const CDrawItem& item, std::u16string name) {
  CompoundEntry storage;
  if (item.kind == CDrawItem::Kind::kForeign) {
    storage = item.storage;
  } else {
    storage.kind = CompoundEntry::Kind::kStorage;
    storage.SetStream(kChartStreamName, EncodeChartModel(item.chart));
  }
  // Kind and name are set last for both kinds of item, since copying a foreign storage brings in
  // the ones it was read with.
  storage.kind = CompoundEntry::Kind::kStorage;
  storage.name = std::move(name);
  return storage;
}

// The context of one archive: where the item storages are found (file) or
// that they travel inside the data (clipboard).
struct ItemStorages {
  // Neither entry is owned, so both must outlive the archive work. With both pointers null the
  // items travel inline, as for the clipboard.
  const CompoundEntry* root = nullptr;  // reading a file
  CompoundEntry* outRoot = nullptr;     // writing a file
  std::uint32_t next = 1;
  // In the order written; the item list at the end of the contents stream refers to the items by
  // these addresses.
  std::vector<const CDrawItem*> written;
};

bool ReadItem(ArchiveReader& ar, CDrawItem& item, ItemStorages& storages) {
  const std::uint32_t number = ar.Dword();
  if (!ar.ok()) return false;
  std::string error;
  if (number == kInlineItem) {
    const std::uint32_t size = ar.Dword();
    // Tested before the bytes are taken, so a length beyond the rest of the data ends the read
    // with its own message.
    if (size > ar.Left()) return ar.Fail("an embedded item is longer than the data");
    const std::string_view bytes = ar.Bytes(size);
    CompoundEntry storage;
    if (!ReadCompoundFile(bytes, storage, error)) return ar.Fail("an embedded item is damaged (" + error + ")");
    if (!ItemFromStorage(storage, item, error)) return ar.Fail(error);
    return ar.ok();
  }
  // Clipboard data have no root, so a number other than 0 fails there just like a storage that
  // cannot be found.
  const CompoundEntry* storage = storages.root ? storages.root->Find(EmbeddingName(number)) : nullptr;
  if (!storage || !storage->IsStorage()) return ar.Fail("the storage of an embedded item is missing");
  if (!ItemFromStorage(*storage, item, error)) return ar.Fail(error);
  return true;
}

void WriteItem(ArchiveWriter& ar, const CDrawItem& item, ItemStorages& storages) {
  if (!storages.outRoot) {
    ar.Dword(kInlineItem);
    const std::string bytes = EncodeCompoundFile(StorageOfItem(item, u"Root Entry"));
    ar.Dword(static_cast<std::uint32_t>(bytes.size()));
    ar.Bytes(bytes.data(), bytes.size());
    return;
  }
  const std::uint32_t number = storages.next++;
  ar.Dword(number);
  CompoundEntry storage = StorageOfItem(item, EmbeddingName(number));
  // Drops an entry of the same name first. It must come before the move below, which takes the
  // name away with the storage.
  storages.outRoot->Remove(storage.name);
  storages.outRoot->children.push_back(std::move(storage));
  storages.written.push_back(&item);
}

// --- objects

void WriteObject(ArchiveWriter& ar, const CDrawObj& obj, ItemStorages& storages) {
  // The field order from here on is the format, and ReadObject follows it step by step. The tag
  // comes first, so the object is registered before an item inside it.
  ar.ObjectTag(obj.ClassName(), &obj);
  ar.String(obj.m_strName);
  ar.String(obj.m_strFormat);
  ar.Word(static_cast<std::uint16_t>(obj.m_nSkipRows));
  ar.Bytes(&obj.m_attr, sizeof obj.m_attr);
  ar.Word(static_cast<std::uint16_t>(obj.m_textRows.size()));
  for (const std::string& row : obj.m_textRows) ar.String(row);
  WriteRect(ar, obj.m_rcPosition);
  ar.Word(static_cast<std::uint16_t>(obj.m_bOutline));
  ar.Int(obj.m_outlinePen.style);
  ar.Int(obj.m_outlinePen.widthX);
  ar.Int(obj.m_outlinePen.widthY);
  ar.Dword(obj.m_outlinePen.color);
  ar.Word(static_cast<std::uint16_t>(obj.m_bFill));
  ar.Int(obj.m_fillBrush.style);
  ar.Dword(obj.m_fillBrush.color);
  ar.Int(obj.m_fillBrush.hatch);
  ar.Word(static_cast<std::uint16_t>(obj.m_bChart));
  ar.Word(static_cast<std::uint16_t>(obj.m_bBendHorizontal));
  // The two casts keep the sign in the bit pattern: -1 is written as 0xFFFF and comes back as -1
  // through SignedWord.
  ar.Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(obj.m_nBend)));
  ar.Word(static_cast<std::uint16_t>(obj.m_bArrowStart));
  ar.Word(static_cast<std::uint16_t>(obj.m_bArrowEnd));
  switch (obj.Class()) {
    case DrawClass::kRect: {
      const auto& rect = static_cast<const CDrawRect&>(obj);
      ar.Word(static_cast<std::uint16_t>(rect.m_nShapeKind));
      ar.Int(rect.m_ptRounding.x);
      ar.Int(rect.m_ptRounding.y);
      break;
    }
    case DrawClass::kPoly: {
      const auto& poly = static_cast<const CDrawPoly&>(obj);
      const int count = static_cast<int>(poly.m_points.size());
      ar.Word(static_cast<std::uint16_t>(count));
      // The stored size is raised to the count where it is smaller: 5 points with a size of 0 give
      // 5. std::clamp needs count at or below 0xFFFF, which CheckSixteenBitLimits has made sure
      // of.
      ar.Word(static_cast<std::uint16_t>(std::clamp(poly.m_nMaxPoints, count, 0xFFFF)));
      for (const DrawPoint& p : poly.m_points) {
        ar.Int(p.x);
        ar.Int(p.y);
      }
      break;
    }
    case DrawClass::kOle: {
      const auto& ole = static_cast<const CDrawOleObj&>(obj);
      ar.Int(ole.m_sizeExtent.cx);
      ar.Int(ole.m_sizeExtent.cy);
      if (ole.m_pItem) {
        ar.ObjectTag(kItemClass, ole.m_pItem.get());
        WriteItem(ar, *ole.m_pItem, storages);
      } else {
        // A zero word stands for no item; the reader then finds neither a class nor a reference
        // and leaves m_pItem null.
        ar.Word(0);
      }
      break;
    }
    case DrawClass::kObj:
      break;
  }
}

std::unique_ptr<CDrawObj> MakeObject(const std::string& className) {
  if (className == "CDrawRect") return std::make_unique<CDrawRect>();
  if (className == "CDrawPoly") return std::make_unique<CDrawPoly>();
  if (className == "CDrawOleObj") return std::make_unique<CDrawOleObj>();
  return std::make_unique<CDrawObj>();
}

// Makes an object of the class its tag names and fills it in the order WriteObject used. Null
// comes back only when the reader has failed, and a half-read object is freed on the way out.
std::unique_ptr<CDrawObj> ReadObject(ArchiveReader& ar, ItemStorages& storages) {
  const ArchiveReader::Tag tag = ar.ReadTag(kObjectClasses);
  if (!ar.ok()) return nullptr;
  if (tag.kind == ArchiveReader::TagKind::kNull) {
    ar.Fail("the object list holds an empty entry");
    return nullptr;
  }
  if (tag.kind == ArchiveReader::TagKind::kObjectReference) {
    // The system never lists an object twice; a second entry would give
    // the object two owners.
    ar.Fail("the object list holds an object twice");
    return nullptr;
  }
  std::unique_ptr<CDrawObj> obj = MakeObject(tag.className);
  // Noted before the fields are read, because the item of a CDrawOleObj is noted later in the same
  // sequence and references are looked up by index.
  ar.NoteObject(obj.get());
  obj->m_strName = ar.String();
  obj->m_strFormat = ar.String();
  obj->m_nSkipRows = ar.Word();
  const std::string_view attr = ar.Bytes(sizeof obj->m_attr);
  if (attr.size() == sizeof obj->m_attr) std::memcpy(&obj->m_attr, attr.data(), sizeof obj->m_attr);
  const std::uint16_t rows = ar.Word();
  // A row takes at least one byte, so more rows than bytes left cannot be right.
  if (rows > ar.Left()) ar.Fail("an object names more text rows than the data hold");
  for (std::uint16_t i = 0; ar.ok() && i < rows; ++i) obj->m_textRows.push_back(ar.String());
  obj->m_rcPosition = ReadRect(ar);
  obj->m_bOutline = ar.Word();
  obj->m_outlinePen.style = ar.Int();
  obj->m_outlinePen.widthX = ar.Int();
  obj->m_outlinePen.widthY = ar.Int();
  obj->m_outlinePen.color = ar.Dword();
  obj->m_bFill = ar.Word();
  obj->m_fillBrush.style = ar.Int();
  obj->m_fillBrush.color = ar.Dword();
  obj->m_fillBrush.hatch = ar.Int();
  obj->m_bChart = ar.Word();
  obj->m_bBendHorizontal = ar.Word();
  obj->m_nBend = ar.SignedWord();
  obj->m_bArrowStart = ar.Word();
  obj->m_bArrowEnd = ar.Word();
  if (ar.ok() && (obj->m_outlinePen.widthX < 0 || obj->m_outlinePen.widthX > 10000 || obj->m_outlinePen.widthY < 0 ||
                  obj->m_outlinePen.widthY > 10000))
    ar.Fail("an object has an outline of an impossible width");
  switch (obj->Class()) {
    case DrawClass::kRect: {
      auto& rect = static_cast<CDrawRect&>(*obj);
      rect.m_nShapeKind = ar.Word();
      rect.m_ptRounding.x = ar.Int();
      rect.m_ptRounding.y = ar.Int();
      if (ar.ok() && (!InBounds(rect.m_ptRounding.x) || !InBounds(rect.m_ptRounding.y)))
        ar.Fail("an object lies outside any drawing");
      break;
    }
    case DrawClass::kPoly: {
      auto& poly = static_cast<CDrawPoly&>(*obj);
      const std::uint16_t count = ar.Word();
      poly.m_nMaxPoints = ar.Word();
      // Two 4-byte coordinates make 8 bytes a point. The test comes before reserve, and the stored
      // size is a word, so room for at most 65535 points is set aside.
      if (static_cast<std::size_t>(count) * 8 > ar.Left()) {
        ar.Fail("a polygon names more points than the data hold");
        break;
      }
      poly.m_points.reserve(std::max<std::size_t>(count, static_cast<std::size_t>(poly.m_nMaxPoints)));
      for (std::uint16_t i = 0; ar.ok() && i < count; ++i) {
        DrawPoint p;
        p.x = ar.Int();
        p.y = ar.Int();
        if (ar.ok() && (!InBounds(p.x) || !InBounds(p.y))) ar.Fail("an object lies outside any drawing");
        poly.m_points.push_back(p);
      }
      break;
    }
    case DrawClass::kOle: {
      auto& ole = static_cast<CDrawOleObj&>(*obj);
      ole.m_sizeExtent.cx = ar.Int();
      ole.m_sizeExtent.cy = ar.Int();
      const ArchiveReader::Tag itemTag = ar.ReadTag(kItemClasses);
      if (!ar.ok()) break;
      // The object owns its item through a unique_ptr, so a reference to an item already read
      // would mean two owners.
      if (itemTag.kind == ArchiveReader::TagKind::kObjectReference) {
        ar.Fail("two objects share one embedded item");
        break;
      }
      if (itemTag.kind == ArchiveReader::TagKind::kClass) {
        auto item = std::make_unique<CDrawItem>();
        ar.NoteObject(item.get());
        if (ReadItem(ar, *item, storages)) ole.SetItem(std::move(item));
      }
      break;
    }
    case DrawClass::kObj:
      break;
  }
  if (!ar.ok()) return nullptr;
  return obj;
}

// --- attachment records

struct LinkKey {
  std::string name;
  DrawRect rect;
  // Compares all five parts, so that only an equal name and an equal rectangle count as the same
  // key. The rectangle is compared as stored, not normalised.
  bool operator<(const LinkKey& o) const {
    if (name != o.name) return name < o.name;
    if (rect.left != o.rect.left) return rect.left < o.rect.left;
    if (rect.top != o.rect.top) return rect.top < o.rect.top;
    if (rect.right != o.rect.right) return rect.right < o.rect.right;
    return rect.bottom < o.rect.bottom;
  }
};

// Writes one record for each attached end of a connector, "A" for the start and "B" for the end,
// and closes with "End". Both partners are identified by name and position rather than by index,
// so these must be the very values WriteObject stored.
void WriteLinks(ArchiveWriter& ar, const std::vector<const CDrawObj*>& objects) {
  auto record = [&ar](const char* mark, const CDrawObj& line, const CDrawObj& object, int handle) {
    ar.String(mark);
    ar.String(line.m_strName);
    WriteRect(ar, line.m_rcPosition);
    ar.String(object.m_strName);
    WriteRect(ar, object.m_rcPosition);
    ar.Word(static_cast<std::uint16_t>(handle));
  };
  for (const CDrawObj* obj : objects) {
    if (!obj->IsConnector()) continue;
    if (obj->m_pFrom) record("A", *obj, *obj->m_pFrom, obj->m_nFromHandle);
    if (obj->m_pTo) record("B", *obj, *obj->m_pTo, obj->m_nToHandle);
  }
  ar.String("End");
}

// Reads the records and attaches the lines of objects; records naming an
// object that is not there are skipped.
bool ReadLinks(ArchiveReader& ar, const std::vector<CDrawObj*>& objects) {
  // The first object of each name and rectangle, found in one look-up.
  std::map<LinkKey, CDrawObj*> first;
  // emplace leaves an earlier entry alone, so of two objects with equal name and position the
  // first in the list gets the attachments. The keys are copies, so look-ups go on by the
  // positions as read even after Connect has run.
  for (CDrawObj* obj : objects) first.emplace(LinkKey{obj->m_strName, obj->m_rcPosition}, obj);
  auto find = [&first](const std::string& name, const DrawRect& rect) -> CDrawObj* {
    auto it = first.find(LinkKey{name, rect});
    return it == first.end() ? nullptr : it->second;
  };
  for (std::string mark = ar.String(); ar.ok() && mark != "End"; mark = ar.String()) {
    // The mark has already been read, so its one byte comes off the 37: 36 must be left for two
    // strings, two rectangles and the handle.
    if (ar.Left() < kMinLinkRecord - 1) return ar.Fail("an attachment record is cut short");
    const std::string lineName = ar.String();
    const DrawRect lineRect = ReadRect(ar);
    const std::string objectName = ar.String();
    const DrawRect objectRect = ReadRect(ar);
    const int handle = ar.Word();
    if (!ar.ok()) return false;
    CDrawObj* line = find(lineName, lineRect);
    CDrawObj* object = find(objectName, objectRect);
    // The record has been read whole by now, so skipping it leaves the reader at the next mark. On
    // the clipboard this happens when a line was copied without the object it is attached to.
    if (!line || !object || line == object || !line->IsConnector()) continue;
    line->Connect(object, handle, mark == "A");
  }
  return ar.ok();
}

}  // namespace

std::string DescribeObject(const CDrawObj& object) {
  if (!object.m_strName.empty()) return "“" + object.m_strName + "”";
  int kind = drawmsg::kKindObject;
  if (object.Class() == DrawClass::kRect && object.m_nShapeKind >= 0 && object.m_nShapeKind <= 4)
    kind = drawmsg::kKindRectangle + object.m_nShapeKind;
  if (object.Class() == DrawClass::kPoly) kind = drawmsg::kKindPolygon;
  if (object.Class() == DrawClass::kOle) kind = drawmsg::kKindItem;
  return drawmsg::Text(drawmsg::kUnnamedObject, drawmsg::Text(kind).c_str(), object.m_rcPosition.left,
                       object.m_rcPosition.top);
}

// Returns a message for the first object found with a value that would not survive the cut to 16
// bits, or an empty text. Without it 65536 points would be written as a count of 0, and the reader
// would take the points that follow for other fields.
std::string CheckSixteenBitLimits(const std::vector<const CDrawObj*>& objects) {
  for (const CDrawObj* obj : objects) {
    if (obj->Class() == DrawClass::kPoly) {
      const auto points = static_cast<const CDrawPoly*>(obj)->m_points.size();
      if (points > 0xFFFF)
        return drawmsg::Text(drawmsg::kTooManyPoints, DescribeObject(*obj).c_str(), static_cast<int>(points));
    }
    if (obj->m_textRows.size() > 0xFFFF)
      return drawmsg::Text(drawmsg::kTooManyRows, DescribeObject(*obj).c_str(), static_cast<int>(obj->m_textRows.size()));
    if (obj->m_nBend < -32768 || obj->m_nBend > 32767)
      return drawmsg::Text(drawmsg::kBendOutOfRange, DescribeObject(*obj).c_str(), obj->m_nBend);
    if (obj->m_nSkipRows < 0 || obj->m_nSkipRows > 0xFFFF)
      return drawmsg::Text(drawmsg::kTooManySkippedRows, DescribeObject(*obj).c_str(), obj->m_nSkipRows);
  }
  return {};
}

// The same check for the owning list of a drawing; the raw pointers are borrowed for the call
// only.
std::string CheckSixteenBitLimits(const std::vector<std::unique_ptr<CDrawObj>>& objects) {
  std::vector<const CDrawObj*> list;
  list.reserve(objects.size());
  for (const auto& obj : objects) list.push_back(obj.get());
  return CheckSixteenBitLimits(list);
}

// Builds the contents stream in memory while the item storages gather in root, and sets bytes only
// at the end, so a refused drawing leaves them as they were.
bool EncodeDrawingFile(DrawingModel& model, std::string& bytes, std::string& error) {
  error = CheckSixteenBitLimits(model.Objects());
  if (!error.empty()) return false;
  CompoundEntry root;
  root.kind = CompoundEntry::Kind::kStorage;
  root.name = u"Root Entry";
  ItemStorages storages;
  storages.outRoot = &root;
  ArchiveWriter ar;
  ar.Word(static_cast<std::uint16_t>(model.m_nPagesAcross));
  ar.Word(static_cast<std::uint16_t>(model.m_nPagesDown));
  ar.Dword(model.m_crPaper);
  std::vector<const CDrawObj*> list;
  list.reserve(model.Count());
  for (const auto& obj : model.Objects()) list.push_back(obj.get());
  ar.Count(static_cast<std::uint32_t>(list.size()));
  for (const CDrawObj* obj : list) WriteObject(ar, *obj, storages);
  WriteLinks(ar, list);
  // The items once more, as references to the ones the objects wrote.
  ar.Dword(static_cast<std::uint32_t>(storages.written.size()));
  // Refers to items already written with ObjectTag, which is why this list has to follow the
  // objects.
  for (const CDrawItem* item : storages.written) ar.ObjectReference(item);
  root.SetStream(kContentsStreamName, ar.take());
  if (model.m_pSummary) root.SetStream(kSummaryStreamName, model.m_pSummary->Save());
  // Entries kept from the loaded file come last and give way to a name already in use, so the
  // streams just written win.
  for (const CompoundEntry& kept : model.m_keptRootEntries)
    if (!root.Find(kept.name)) root.children.push_back(kept);
  bytes = EncodeCompoundFile(root);
  return true;
}

// Reads the contents into local objects and changes model only after the last check, so a false
// return leaves the open drawing as it was. A damaged summary does not make it fail.
bool DecodeDrawingFile(std::string_view bytes, DrawingModel& model, std::string& error,
                       std::vector<std::string>& notes) {
  CompoundEntry root;
  if (!IsCompoundFile(bytes)) {
    error = "the file is not a drawing file";
    return false;
  }
  if (!ReadCompoundFile(bytes, root, error)) return false;
  const CompoundEntry* contents = root.Find(kContentsStreamName);
  if (!contents || !contents->IsStream()) {
    error = "the file has no drawing in it";
    return false;
  }
  ArchiveReader ar(contents->data);
  ItemStorages storages;
  storages.root = &root;
  const int across = ar.Word();
  const int down = ar.Word();
  const ColorRef paper = ar.Dword();
  if (ar.ok() && (across < 1 || down < 1 || across > kMaxPagesEachWay || down > kMaxPagesEachWay))
    ar.Fail("the drawing has an impossible number of pages");
  std::vector<std::unique_ptr<CDrawObj>> objects;
  const std::uint32_t count = ar.Count(2);
  for (std::uint32_t i = 0; ar.ok() && i < count; ++i) {
    std::unique_ptr<CDrawObj> obj = ReadObject(ar, storages);
    if (obj) objects.push_back(std::move(obj));
  }
  std::vector<CDrawObj*> list;
  list.reserve(objects.size());
  for (const auto& obj : objects) list.push_back(obj.get());
  // The result can be ignored here because a failure stays in the reader and is caught at the
  // check below. Unlike on the clipboard, a broken record refuses the whole file.
  if (ar.ok()) ReadLinks(ar, list);
  // The item list: references to the items the objects read.
  const std::uint32_t items = ar.Dword();
  // A reference takes at least two bytes. Halving the rest avoids the overflow that doubling items
  // could bring.
  if (ar.ok() && items > ar.Left() / 2) ar.Fail("the item list names more items than the data hold");
  for (std::uint32_t i = 0; ar.ok() && i < items; ++i) {
    const ArchiveReader::Tag tag = ar.ReadTag(kItemClasses);
    if (ar.ok() && (tag.kind != ArchiveReader::TagKind::kObjectReference || !ar.ObjectAt(tag.index)))
      ar.Fail("the item list names an item no object shows");
  }
  if (!ar.ok()) {
    error = ar.error();
    return false;
  }
  // The summary: a damaged one keeps the fresh values, with a note.
  auto summary = std::make_unique<CDocSummaryInfo>();
  // The new summary takes over the start of editing from the one it is about to replace.
  if (model.m_pSummary) summary->SetEditStart(model.m_pSummary->EditStart());
  if (const CompoundEntry* stream = root.Find(kSummaryStreamName); stream && stream->IsStream()) {
    std::string reason;
    if (!summary->Load(stream->data, reason, notes)) notes.push_back(reason);
  }
  // Everything was read: the drawing takes it.
  model.DeleteAll();
  model.m_nPagesAcross = across;
  model.m_nPagesDown = down;
  model.m_crPaper = paper;
  model.m_pSummary = std::move(summary);
  model.m_keptRootEntries.clear();
  for (const CompoundEntry& entry : root.children) {
    // Contents, summary and embedding storages are written anew on save, so only the remaining
    // entries are kept. A stream whose name begins with "Embedding " is not a storage and so is
    // kept too.
    const bool ours = entry.name == kContentsStreamName || entry.name == kSummaryStreamName ||
                      (entry.IsStorage() && Utf16ToUtf8(entry.name).rfind("Embedding ", 0) == 0);
    if (!ours) model.m_keptRootEntries.push_back(entry);
  }
  // The objects only change owner; their addresses stay the same, so the attachments made by
  // ReadLinks still point to them.
  for (auto& obj : objects) model.Add(std::move(obj), true);
  return true;
}

bool SaveDrawingFile(const std::string& path, DrawingModel& model, std::string& error) {
  std::string bytes;
  // Encoding comes first, so a drawing over the limits fails before the writer is opened.
  if (!EncodeDrawingFile(model, bytes, error)) return false;
  AtomicFileWriter writer(path);
  if (!writer.Open() || !writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
    error = writer.Error();
    return false;
  }
  return true;
}

bool LoadDrawingFile(const std::string& path, DrawingModel& model, std::string& error,
                     std::vector<std::string>& notes) {
  return DecodeDocumentFile(path, DocumentFile::kDrawing, error, [&](std::string_view bytes) {
    return DecodeDrawingFile(bytes, model, error, notes);
  });
}

// Writes objects and links as in the file, but without pages, item list or summary. With no
// outRoot set, embedded items go inline.
bool EncodeClipboardObjects(const std::vector<const CDrawObj*>& objects, std::string& bytes, std::string& error) {
  error = CheckSixteenBitLimits(objects);
  if (!error.empty()) return false;
  ItemStorages storages;
  ArchiveWriter ar;
  ar.Count(static_cast<std::uint32_t>(objects.size()));
  for (const CDrawObj* obj : objects) WriteObject(ar, *obj, storages);
  WriteLinks(ar, objects);
  bytes = ar.take();
  return true;
}

// Knows two grades of failure: damaged objects give false and an empty list, while damaged links
// still give the objects, with linksRead false and error filled. A true result alone does not mean
// that the attachments came through.
bool DecodeClipboardObjects(std::string_view bytes, std::vector<std::unique_ptr<CDrawObj>>& objects,
                            bool& linksRead, std::string& error) {
  objects.clear();
  linksRead = false;
  ArchiveReader ar(bytes);
  ItemStorages storages;
  std::vector<std::unique_ptr<CDrawObj>> read;
  const std::uint32_t count = ar.Count(2);
  for (std::uint32_t i = 0; ar.ok() && i < count; ++i) {
    std::unique_ptr<CDrawObj> obj = ReadObject(ar, storages);
    if (obj) read.push_back(std::move(obj));
  }
  if (!ar.ok()) {
    error = ar.error();
    return false;
  }
  std::vector<CDrawObj*> list;
  for (const auto& obj : read) list.push_back(obj.get());
  linksRead = ReadLinks(ar, list);
  if (!linksRead) {
    error = ar.error();
    // Some ends may have been attached before the bad record; detaching them all makes the outcome
    // all or nothing.
    for (CDrawObj* obj : list) obj->Disconnect(true, true, true);
  }
  objects = std::move(read);
  return true;
}

namespace {

// Takes the lowest byte first; the caller makes sure that four bytes are there. The step through
// unsigned char keeps a byte such as 0x80 from being sign-extended over the others.
std::uint32_t Get32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

constexpr std::uint32_t kClipboardDib = 8;

// The DIB of one presentation stream, empty when it holds another format.
std::string DibOfPresentation(std::string_view s) {
  std::size_t at = 0;
  // Written as a subtraction so that a huge n from the data cannot overflow the sum of at and n.
  auto need = [&s, &at](std::size_t n) { return s.size() >= at && s.size() - at >= n; };
  if (!need(4)) return {};
  const std::uint32_t marker = Get32(s, at);
  at += 4;
  std::uint32_t format = 0;
  if (marker == 0xFFFFFFFFu || marker == 0xFFFFFFFEu) {
    if (!need(4)) return {};
    format = Get32(s, at);
    at += 4;
  } else {
    // A registered format by name: not a picture read here.
    return {};
  }
  if (format != kClipboardDib || !need(4)) return {};
  const std::uint32_t deviceSize = Get32(s, at);
  // The size counts its own four bytes, so 4 means no device data, and adding it to at steps over
  // field and data together.
  if (deviceSize < 4 || !need(deviceSize)) return {};
  at += deviceSize;
  // Aspect, index, advise flags, reserved, width, height, then the size.
  if (!need(28)) return {};
  // Steps over six fields of 4 bytes. With the 12 bytes before them and the size after, a picture
  // stored by PictureItemStorage starts at byte 40.
  at += 24;
  const std::uint32_t size = Get32(s, at);
  at += 4;
  if (size < 40 || !need(size)) return {};
  return std::string(s.substr(at, size));
}

}  // namespace

std::string CachedItemPicture(const CompoundEntry& storage) {
  for (const CompoundEntry& child : storage.children) {
    if (!child.IsStream()) continue;
    const std::string name = Utf16ToUtf8(child.name);
    // One control byte, seven letters and three more characters make 11, as in OlePres000. A
    // stream without a DIB is passed over and the search goes on.
    if (name.size() == 11 && name[0] == '\x02' && name.compare(1, 7, "OlePres") == 0) {
      std::string dib = DibOfPresentation(child.data);
      if (!dib.empty()) return dib;
    }
  }
  return {};
}

namespace {

// Counterpart of Get32, lowest byte first: 0x00000A03 goes out as 03 0A 00 00.
void Put32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

// Builds the two streams that CachedItemPicture and ItemUserType read back, so the layouts here
// and there must agree. The storage has no name yet; StorageOfItem gives it one on save.
CompoundEntry PictureItemStorage(const std::string& dib, int width, int height, const std::string& userType) {
  CompoundEntry storage;
  storage.kind = CompoundEntry::Kind::kStorage;
  std::string presentation;
  Put32(presentation, 0xFFFFFFFFu);  // a standard clipboard format follows
  Put32(presentation, kClipboardDib);
  Put32(presentation, 4);            // no target device: its size field alone
  Put32(presentation, 1);            // the content aspect
  Put32(presentation, 0xFFFFFFFFu);  // index
  Put32(presentation, 2);            // advise flags
  Put32(presentation, 0);            // reserved
  Put32(presentation, static_cast<std::uint32_t>(width));
  Put32(presentation, static_cast<std::uint32_t>(height));
  Put32(presentation, static_cast<std::uint32_t>(dib.size()));
  presentation += dib;
  std::string compObj;
  Put32(compObj, 0xFFFE0001u);
  Put32(compObj, 0x00000A03u);
  Put32(compObj, 0xFFFFFFFFu);
  compObj.append(16, '\0');  // no class
  // Lands at offset 28, after three 4-byte values and 16 zero bytes, where ItemUserType looks for
  // it. The count takes in the closing zero: a type of 5 bytes is stored as 6.
  Put32(compObj, static_cast<std::uint32_t>(userType.size() + 1));
  compObj += userType;
  compObj.push_back('\0');
  Put32(compObj, 0);  // no clipboard format
  Put32(compObj, 0);  // no program id
  storage.SetStream(u"\u0001CompObj", std::move(compObj));
  storage.SetStream(u"\u0002OlePres000", std::move(presentation));
  return storage;
}

std::string ItemUserType(const CompoundEntry& storage) {
  const CompoundEntry* compObj = storage.Find(u"\u0001CompObj");
  if (!compObj || !compObj->IsStream()) return {};
  const std::string_view s = compObj->data;
  // A header of 28 bytes, then the user type as a counted text.
  if (s.size() < 32) return {};
  const std::uint32_t length = Get32(s, 28);
  // 32 is the 28-byte header plus the count itself; the subtraction cannot wrap because of the
  // size test above.
  if (length == 0 || length > s.size() - 32) return {};
  std::string text(s.substr(32, length));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return FileTextToUtf8(text);
}

std::string SelectionText(const std::vector<const CDrawObj*>& objects) {
  std::string text;
  for (const CDrawObj* obj : objects) {
    text += obj->m_strName + "\r\n";
    for (std::string row : obj->m_textRows) {
      // Fields end in a line feed, so each becomes a tab, the one after the last field included.
      // The loop takes every row by value, which leaves the object's own text as it was.
      std::replace(row.begin(), row.end(), '\n', '\t');
      text += row;
      // Rows get lines of their own only when the object has a format; otherwise they run on in
      // one line, closed by the break after the loop.
      if (!obj->m_strFormat.empty()) text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}
