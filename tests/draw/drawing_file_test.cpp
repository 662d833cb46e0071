// The drawing file: objects of every class, their attachments, the pages,
// the paper and the summary come back as they were saved; an item of
// another program is written back byte for byte; counts over the file's
// 16-bit fields refuse the save; damaged files open nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "datafile/AtomicFileWriter.h"
#include "draw/logic/DrawArchive.h"
#include "draw/logic/DrawingFile.h"

namespace {

// Builds drawings in memory, passes them through the encoders and decoders, and compares both
// sides field by field or byte by byte. Fill supplies the shared sample, and its order of adding
// is a contract: several tests address the objects by position. ForeignStorage hand-builds the one
// item in it that stands for another program's data. The damage tests take the raw contents stream
// from OneRectangleContents, alter chosen bytes and wrap the result again with WithContents. The
// last tests cover the clipboard form, the text form of a selection and the archive's object tags,
// which need no file.
DrawAttributes Defaults() { return AttributesOf(DefaultDrawOptions(134)); }

// A storage as another program leaves it: its type name and a cached
// 2 x 1 bitmap.
CompoundEntry ForeignStorage() {
  CompoundEntry storage;
  storage.kind = CompoundEntry::Kind::kStorage;
  // A nonzero class id gives the write-back test something to recognise after a full read and
  // save.
  storage.classId[0] = 0x42;
  std::string compObj(28, '\0');
  const std::string type = "Paint Picture";
  // The length is stored low byte first and counts the closing zero: 13 letters and spaces plus 1
  // give 14, so the four bytes are 14, 0, 0, 0.
  for (int i = 0; i < 4; ++i) compObj.push_back(static_cast<char>(((type.size() + 1) >> (8 * i)) & 0xFF));
  compObj += type;
  compObj.push_back('\0');
  storage.SetStream(u"\u0001CompObj", compObj);
  std::string pres;
  auto put32 = [&pres](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) pres.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put32(0xFFFFFFFF);
  put32(8);  // a device-independent bitmap
  put32(4);  // no target device
  // Six more 32-bit fields, the first 1 and the others 0. With the three before them they take 36
  // bytes, and the bitmap's size follows.
  for (int i = 0; i < 6; ++i) put32(i == 0 ? 1 : 0);
  std::string dib;
  auto dib32 = [&dib](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The header must come to the 40 bytes it announces: three numbers (12), planes and bits (4) and
  // six zero fields (24).
  dib32(40);
  dib32(2);
  dib32(1);
  dib += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  for (int i = 0; i < 6; ++i) dib32(0);
  // Each pixel is stored blue, green, red. Two pixels take 6 bytes and a bitmap row is filled up
  // to a multiple of 4, hence 8. The explicit length keeps the zero bytes, which would otherwise
  // end the literal early.
  dib += std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8);  // red, blue, padding
  put32(static_cast<std::uint32_t>(dib.size()));
  pres += dib;
  storage.SetStream(u"\u0002OlePres000", pres);
  storage.SetStream(u"Contents", std::string("\x01\x02\x03\xfe", 4));
  return storage;
}

// A drawing with one object of each class, a connector between two of
// them and a chart.
void Fill(DrawingModel& drawing) {
  // Positions the tests rely on: 0 box, 1 rounded box, 2 link, 3 polygon, 4 chart, 5 foreign item,
  // 6 plain object. Add new objects at the end, or the indexes in the tests point at the wrong
  // ones.
  const DrawAttributes a = Defaults();
  auto box = std::make_unique<CDrawRect>(DrawRect(0, 0, 100, -50), a);
  box->m_strName = "国内生产总值";
  box->m_strFormat = "1990, 1991";
  box->m_textRows = {"GDP\n1.5\n", "CPI\n2.0\n"};
  box->m_nSkipRows = 2;
  // Ownership moves into the drawing here; the returned raw pointer is kept because the link needs
  // both of its ends after they have been added.
  CDrawObj* from = drawing.Add(std::move(box));
  auto round = std::make_unique<CDrawRect>(DrawRect(300, 0, 400, -50), a);
  round->m_nShapeKind = kShapeRoundRect;
  round->m_ptRounding = {20, 12};
  CDrawObj* to = drawing.Add(std::move(round));
  auto line = std::make_unique<CDrawRect>(DrawRect(0, 0, 1, 1), a);
  line->m_nShapeKind = kShapeBrokenLine;
  line->m_nBend = -30;
  line->m_bBendHorizontal = 0;
  line->m_bArrowStart = 1;
  line->m_strName = "link";
  CDrawObj* link = drawing.Add(std::move(line));
  // The last argument picks the end: true attaches the start (m_pFrom, handle 4), false the finish
  // (m_pTo, handle 8). The ends are updated only after both are attached.
  link->Connect(from, 4, true);
  link->Connect(to, 8, false);
  link->UpdateConnectorEnds();
  auto poly = std::make_unique<CDrawPoly>(DrawRect(), a);
  for (DrawPoint p : {DrawPoint{10, -100}, DrawPoint{60, -150}, DrawPoint{10, -200}}) poly->AppendPoint(p);
  drawing.Add(std::move(poly));
  auto chart = std::make_unique<CDrawOleObj>(DrawRect(0, -300, 300, -500), a);
  chart->m_bChart = 1;
  chart->m_strName = "GDP";
  auto item = std::make_unique<CDrawItem>();
  item->chart.header = "国内生产总值";
  chart->SetItem(std::move(item));
  drawing.Add(std::move(chart));
  auto foreign = std::make_unique<CDrawOleObj>(DrawRect(400, -300, 500, -400), a);
  auto other = std::make_unique<CDrawItem>();
  // Only the kind and the storage are set. The type name and the picture stay unset, so finding
  // them after a read shows that they were worked out from the storage.
  other->kind = CDrawItem::Kind::kForeign;
  other->storage = ForeignStorage();
  foreign->SetItem(std::move(other));
  drawing.Add(std::move(foreign));
  drawing.Add(std::make_unique<CDrawObj>());
  drawing.SetPageCount(2, 3);
  drawing.m_crPaper = 0x00E0FFFF;
  drawing.m_pSummary->SetText(CDocSummaryInfo::kTitle, "Klein 模型");
  drawing.m_pSummary->SetText(CDocSummaryInfo::kAuthor, "me");
}

TEST(DrawingFile, EverythingComesBack) {
  DrawingModel saved;
  Fill(saved);
  std::string bytes, error;
  ASSERT_TRUE(EncodeDrawingFile(saved, bytes, error)) << error;
  DrawingModel read;
  std::vector<std::string> notes;
  ASSERT_TRUE(DecodeDrawingFile(bytes, read, error, notes)) << error;
  EXPECT_TRUE(notes.empty());
  // Fatal on a mismatch, because the loop below indexes both lists with the same number.
  ASSERT_EQ(read.Count(), saved.Count());
  EXPECT_EQ(read.m_nPagesAcross, 2);
  EXPECT_EQ(read.m_nPagesDown, 3);
  EXPECT_EQ(read.m_crPaper, 0x00E0FFFFu);
  EXPECT_EQ(read.m_pSummary->GetText(CDocSummaryInfo::kTitle), "Klein 模型");
  // Fill never sets this number; it follows from the page layout, 2 across times 3 down.
  EXPECT_EQ(read.m_pSummary->GetNumber(CDocSummaryInfo::kPageCount), 6u);
  for (std::size_t i = 0; i < saved.Count(); ++i) {
    const CDrawObj& s = *saved.Objects()[i];
    const CDrawObj& r = *read.Objects()[i];
    EXPECT_EQ(r.Class(), s.Class()) << i;
    EXPECT_EQ(r.m_strName, s.m_strName) << i;
    EXPECT_EQ(r.m_strFormat, s.m_strFormat) << i;
    EXPECT_EQ(r.m_textRows, s.m_textRows) << i;
    EXPECT_EQ(r.m_nSkipRows, s.m_nSkipRows) << i;
    EXPECT_EQ(r.m_rcPosition, s.m_rcPosition) << i;
    EXPECT_TRUE(r.m_attr == s.m_attr) << i;
    EXPECT_EQ(r.m_outlinePen, s.m_outlinePen) << i;
    EXPECT_EQ(r.m_fillBrush, s.m_fillBrush) << i;
    EXPECT_EQ(r.m_nBend, s.m_nBend) << i;
    EXPECT_EQ(r.m_bBendHorizontal, s.m_bBendHorizontal) << i;
    EXPECT_EQ(r.m_bArrowStart, s.m_bArrowStart) << i;
    EXPECT_EQ(r.m_bChart, s.m_bChart) << i;
  }
  const auto& objects = read.Objects();
  EXPECT_EQ(static_cast<CDrawRect&>(*objects[1]).m_ptRounding, (DrawPoint{20, 12}));
  EXPECT_EQ(objects[1]->m_nShapeKind, kShapeRoundRect);
  EXPECT_EQ(static_cast<CDrawPoly&>(*objects[3]).m_points.size(), 3u);
  // The attachment, both ways.
  EXPECT_EQ(objects[2]->m_pFrom, objects[0].get());
  EXPECT_EQ(objects[2]->m_nFromHandle, 4);
  EXPECT_EQ(objects[2]->m_pTo, objects[1].get());
  EXPECT_EQ(objects[2]->m_nToHandle, 8);
  // The back pointer matters as much as the link's own: the box has to know which connectors hang
  // on it.
  EXPECT_EQ(objects[0]->m_connectors, std::vector<CDrawObj*>{objects[2].get()});
  // The chart and the other program's item.
  auto& chart = static_cast<CDrawOleObj&>(*objects[4]);
  ASSERT_NE(chart.Chart(), nullptr);
  EXPECT_EQ(chart.Chart()->header, "国内生产总值");
  auto& foreign = static_cast<CDrawOleObj&>(*objects[5]);
  ASSERT_TRUE(foreign.m_pItem);
  EXPECT_EQ(foreign.m_pItem->kind, CDrawItem::Kind::kForeign);
  EXPECT_EQ(foreign.m_pItem->userType, "Paint Picture");
  // 40 bytes of header plus the 8 bytes of the single pixel row.
  EXPECT_EQ(foreign.m_pItem->pictureDib.size(), 48u);
  EXPECT_EQ(objects[6]->Class(), DrawClass::kObj);
}

// The bytes of every stream below a storage, by path.
void Streams(const CompoundEntry& e, const std::string& path, std::map<std::string, std::string>& out) {
  for (const CompoundEntry& c : e.children) {
    // Narrows each 16-bit character to one byte. That is enough for the plain names used here, but
    // names outside that range could collide as map keys.
    std::string name(c.name.begin(), c.name.end());
    if (c.IsStream()) out[path + "/" + name] = c.data;
    else Streams(c, path + "/" + name, out);
  }
}

TEST(DrawingFile, AnotherProgramsItemIsWrittenBackByteForByte) {
  DrawingModel saved;
  Fill(saved);
  std::string first, error;
  ASSERT_TRUE(EncodeDrawingFile(saved, first, error));
  // A file made elsewhere keeps more in its root: that stays as well.
  CompoundEntry root;
  // Unpacked so that a stream can be added at the root before the file is packed again and read as
  // if made elsewhere.
  ASSERT_TRUE(ReadCompoundFile(first, root, error));
  root.SetStream(u"\u0005DocumentSummaryInformation", "kept as it was");
  const std::string elsewhere = EncodeCompoundFile(root);
  DrawingModel read;
  std::vector<std::string> notes;
  ASSERT_TRUE(DecodeDrawingFile(elsewhere, read, error, notes)) << error;
  std::string second;
  ASSERT_TRUE(EncodeDrawingFile(read, second, error));
  CompoundEntry again;
  ASSERT_TRUE(ReadCompoundFile(second, again, error));
  std::map<std::string, std::string> before, after;
  Streams(root, "", before);
  Streams(again, "", after);
  // Looking up a missing path in the second map yields an empty string, so a lost stream that had
  // data shows as a mismatch. Streams found only in the second file are not compared.
  for (const auto& [path, data] : before)
    if (path.find("Summary") == std::string::npos) EXPECT_EQ(after[path], data) << path;
  // The chart is the first object with an item and the foreign one the second, which is where the
  // 2 comes from.
  const CompoundEntry* item = again.Find(u"Embedding 2");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->classId[0], 0x42);
  EXPECT_EQ(item->Find(u"Contents")->data, std::string("\x01\x02\x03\xfe", 4));
}

TEST(DrawingFile, PastedPicturesShowTheirCachedPictureAfterReading) {
  // A picture pasted from elsewhere is kept as an item of another program
  // whose cached presentation is the picture.
  std::string dib(40, '\0');
  // Only the header size is filled in, and 12 marker bytes follow. The test needs the 52 bytes to
  // come back unchanged, not a bitmap that can be drawn.
  dib[0] = 40;
  dib += std::string(12, '\x7f');
  const CompoundEntry storage = PictureItemStorage(dib, 2540, 1270, "Picture");
  EXPECT_EQ(CachedItemPicture(storage), dib);
  EXPECT_EQ(ItemUserType(storage), "Picture");
  DrawingModel saved;
  auto picture = std::make_unique<CDrawOleObj>(DrawRect(0, 0, 100, -50), DrawAttributes());
  auto item = std::make_unique<CDrawItem>();
  item->kind = CDrawItem::Kind::kForeign;
  item->storage = storage;
  picture->SetItem(std::move(item));
  saved.Add(std::move(picture));
  std::string bytes, error;
  ASSERT_TRUE(EncodeDrawingFile(saved, bytes, error));
  DrawingModel read;
  std::vector<std::string> notes;
  ASSERT_TRUE(DecodeDrawingFile(bytes, read, error, notes)) << error;
  const auto* ole = dynamic_cast<const CDrawOleObj*>(read.Objects().front().get());
  ASSERT_TRUE(ole && ole->m_pItem);
  EXPECT_EQ(ole->m_pItem->pictureDib, dib);
  EXPECT_EQ(ole->m_pItem->userType, "Picture");
}

TEST(DrawingFile, SixteenBitCountsRefuseTheSaveNamingTheObject) {
  struct Case {
    const char* what;
    std::function<void(DrawingModel&)> make;
    const char* expected;
  } cases[] = {
      {"points",
       [](DrawingModel& d) {
         auto poly = std::make_unique<CDrawPoly>(DrawRect(), Defaults());
         poly->m_strName = "outline";
         // The loop includes 0xFFFF and so makes 65536 points, one more than an unsigned 16-bit
         // count can hold. The coordinates stay small, the last being (535, -65), so the count is
         // the only thing out of range.
         for (int i = 0; i <= 0xFFFF; ++i) poly->m_points.push_back({i % 1000, -(i / 1000)});
         d.Add(std::move(poly));
       },
       "“outline”"},
      {"text rows",
       [](DrawingModel& d) {
         auto box = std::make_unique<CDrawRect>(DrawRect(10, -20, 110, -70), Defaults());
         // 0x10000 is 65536 rows, again one too many. This box has no name, so the message is
         // expected to identify it by its kind and its corner, (10, -20).
         box->m_textRows.assign(0x10000, "x\n");
         d.Add(std::move(box));
       },
       "矩形(10, -20)"},
      {"bend",
       [](DrawingModel& d) {
         auto line = std::make_unique<CDrawRect>(DrawRect(0, 0, 10, 10), Defaults());
         line->m_nShapeKind = kShapeBrokenLine;
         // Bends can be negative, as the -30 in Fill shows, so the limit is the signed one, 32767.
         // The message is expected to quote the value itself.
         line->m_nBend = 40000;
         line->m_strName = "arrow";
         d.Add(std::move(line));
       },
       "40000"},
  };
  for (const Case& c : cases) {
    DrawingModel drawing;
    c.make(drawing);
    std::string bytes, error;
    EXPECT_FALSE(EncodeDrawingFile(drawing, bytes, error)) << c.what;
    // A refused save must not leave a partly encoded file in the output string.
    EXPECT_TRUE(bytes.empty()) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(DrawingFile, AFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("plan.cbv").toStdString();
  DrawingModel drawing;
  Fill(drawing);
  std::string error;
  ASSERT_TRUE(SaveDrawingFile(path, drawing, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  // Makes the second save differ from the first; without a change, equal bytes afterwards would
  // prove nothing.
  drawing.Add(std::make_unique<CDrawRect>(DrawRect(0, 0, 5, 5), Defaults()));
  AtomicFileWriter::SimulateFailureAfterBytes(100);
  EXPECT_FALSE(SaveDrawingFile(path, drawing, error));
  // The setting is static and outlives this test, so it has to be switched off before anything
  // else saves.
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  std::ifstream again(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(again)), {});
  EXPECT_EQ(after, before);
}

// The contents stream of a drawing with one rectangle, to be damaged.
std::string OneRectangleContents() {
  DrawingModel drawing;
  drawing.Add(std::make_unique<CDrawRect>(DrawRect(0, 0, 100, -100), Defaults()));
  std::string bytes, error;
  // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
  // in a function that returns a string.
  EXPECT_TRUE(EncodeDrawingFile(drawing, bytes, error));
  CompoundEntry root;
  EXPECT_TRUE(ReadCompoundFile(bytes, root, error));
  return root.Find(kContentsStreamName)->data;
}

std::string WithContents(const std::string& contents) {
  CompoundEntry root;
  root.name = u"Root Entry";
  // The contents stream is the only one in this file; there are no summary or item streams. The
  // undamaged case at the end of the damage test shows that this is enough to open.
  root.SetStream(kContentsStreamName, contents);
  return EncodeCompoundFile(root);
}

TEST(DrawingFile, DamagedFilesOpenNothing) {
  const std::string good = OneRectangleContents();
  // Offsets: 8 bytes of pages and paper, 2 of the count, then the tag.
  std::string unknownClass = good;
  // The replacement has the same 9 letters, so every later offset stays put and only the class
  // name is wrong.
  unknownClass.replace(unknownClass.find("CDrawRect"), 9, "CEvilRect");
  std::string hugeCount = good;
  // A count of 0xFFFF announces a 32-bit count after it, and the inserted bytes make that
  // 2147483647. The stream holds a single object, so the reader must not believe the number.
  hugeCount[8] = '\xff';
  hugeCount[9] = '\xff';
  hugeCount.insert(10, "\xff\xff\xff\x7f");
  // The end of the list: "End" and an empty item list.
  const std::string tail = good.substr(good.size() - 14);
  std::string twice = good.substr(0, good.size() - 14);
  // The count goes from 1 to 2, and the second entry only points back at the first. One object
  // would then sit in the list twice, which has to be refused.
  twice[8] = 2;
  twice += std::string("\x02\x00", 2) + tail;  // a back reference to the first object
  std::string farAway = good;
  // Steps from the class name over the fields before the position: 9 + 4 + 4 + 2 + 96 + 2 bytes.
  // If the saved layout of an object changes, this sum has to change with it.
  const std::size_t rect = farAway.find("CDrawRect") + 9 + 4 + 4 + 2 + 96 + 2;
  // Stored low byte first, this is 0x7F000000, or 2130706432, far beyond any usable coordinate.
  farAway.replace(rect, 4, std::string("\x00\x00\x00\x7f", 4));
  std::string noPages = good;
  noPages[0] = 0;
  noPages[1] = 0;
  std::string longText = good;
  longText.replace(longText.find("CDrawRect") + 9, 4, std::string("\xff\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 11));
  const std::string cases[] = {
      good.substr(0, good.size() / 2), unknownClass, hugeCount, twice, farAway, noPages, longText, std::string(),
  };
  int n = 0;
  for (const std::string& contents : cases) {
    DrawingModel drawing;
    // A fresh drawing with one object for each case, so that the count of 1 below shows a failed
    // read neither cleared nor extended it.
    drawing.Add(std::make_unique<CDrawRect>(DrawRect(1, 1, 2, 2), Defaults()));
    std::string error;
    std::vector<std::string> notes;
    EXPECT_FALSE(DecodeDrawingFile(WithContents(contents), drawing, error, notes)) << "case " << n;
    EXPECT_FALSE(error.empty()) << "case " << n;
    EXPECT_EQ(drawing.Count(), 1u) << "the drawing keeps what it had, case " << n;
    ++n;
  }
  DrawingModel drawing;
  std::string error;
  std::vector<std::string> notes;
  // The control case: the same wrapping with unaltered contents opens, so the failures above come
  // from the damage and not from the sparse file.
  EXPECT_TRUE(DecodeDrawingFile(WithContents(good), drawing, error, notes)) << error;
  EXPECT_FALSE(DecodeDrawingFile("not a compound file at all", drawing, error, notes));
}

TEST(DrawingFile, ClipboardCarriesObjectsAttachmentsAndItems) {
  DrawingModel drawing;
  Fill(drawing);
  std::vector<const CDrawObj*> selection;
  // These are borrowed pointers; the drawing has to outlive the selection.
  for (const auto& obj : drawing.Objects()) selection.push_back(obj.get());
  std::string bytes, error;
  ASSERT_TRUE(EncodeClipboardObjects(selection, bytes, error)) << error;
  std::vector<std::unique_ptr<CDrawObj>> pasted;
  bool linksRead = false;
  ASSERT_TRUE(DecodeClipboardObjects(bytes, pasted, linksRead, error)) << error;
  EXPECT_TRUE(linksRead);
  ASSERT_EQ(pasted.size(), drawing.Count());
  // Pasted links must point at the pasted copies, not at the objects of the source drawing.
  EXPECT_EQ(pasted[2]->m_pFrom, pasted[0].get());
  EXPECT_EQ(pasted[2]->m_pTo, pasted[1].get());
  EXPECT_EQ(static_cast<CDrawOleObj&>(*pasted[5]).m_pItem->storage.Find(u"Contents")->data,
            std::string("\x01\x02\x03\xfe", 4));
  // A line copied without its objects comes without attachments.
  ASSERT_TRUE(EncodeClipboardObjects({drawing.Objects()[2].get()}, bytes, error));
  ASSERT_TRUE(DecodeClipboardObjects(bytes, pasted, linksRead, error));
  // The vector still held the objects of the first paste, so a size of 1 also shows that decoding
  // replaces its contents instead of appending.
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0]->m_pFrom, nullptr);
}

TEST(DrawingFile, SelectionText) {
  CDrawRect table(DrawRect(), Defaults());
  table.m_strName = "GDP";
  table.m_textRows = {"a\nb\n", "c\nd\n"};
  CDrawRect formatted(DrawRect(), Defaults());
  formatted.m_strName = "CPI";
  formatted.m_strFormat = "1990";
  formatted.m_textRows = {"x\ny\n"};
  // Each object gives its name on a line, then its cells, each followed by a tab. Without a format
  // the rows run on in one line, a to d; with a format an extra line end follows the row.
  EXPECT_EQ(SelectionText({&table, &formatted}), "GDP\r\na\tb\tc\td\t\r\nCPI\r\nx\ty\t\r\n\r\n");
}

TEST(DrawArchive, TagsOfManyObjectsUseTheLongForm) {
  ArchiveWriter w;
  // Only the addresses count, so plain integers can stand for objects. The vector must not grow
  // afterwards, or the addresses would move. 40000 is above 32767, so the later indexes do not fit
  // in 15 bits.
  std::vector<int> objects(40000);
  for (int& o : objects) w.ObjectTag("CDrawObj", &o);
  // True means the object was already written, so a reference to it was stored in place of a new
  // object.
  EXPECT_TRUE(w.ObjectReference(&objects.back()));
  ArchiveReader r(w.bytes());
  const std::vector<std::string> allowed = {"CDrawObj"};
  for (int& o : objects) {
    const ArchiveReader::Tag tag = r.ReadTag(allowed);
    ASSERT_EQ(tag.kind, ArchiveReader::TagKind::kClass) << r.error();
    // Must follow each new tag: the reader numbers objects as they are noted, and a skipped one
    // would shift the later back references.
    r.NoteObject(&o);
  }
  const ArchiveReader::Tag back = r.ReadTag(allowed);
  ASSERT_EQ(back.kind, ArchiveReader::TagKind::kObjectReference);
  EXPECT_EQ(r.ObjectAt(back.index), &objects.back());
  // Nothing left over shows that each tag was read at the same width as it was written.
  EXPECT_EQ(r.Left(), 0u);
}

}  // namespace
