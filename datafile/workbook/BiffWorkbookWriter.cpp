#include "datafile/workbook/BiffWorkbookWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "datafile/compound/CompoundFile.h"
#include "datafile/workbook/LittleEndianBytes.h"
#include "datafile/workbook/Utf16Text.h"

namespace {

using Bytes = std::string;

using le::Patch32;
using le::Put16;
using le::Put32;
using le::PutDouble;

// The class id of the root entry of every book this system writes.
constexpr unsigned char kSystemMark[16] = {0x43, 0x42, 0x4C, 0x4E, 0x57, 0x42, 0x4B, 0x31,
                                           0x9E, 0x3D, 0x52, 0x7A, 0x11, 0xC4, 0x60, 0x08};

// ---- BIFF8 records ----------------------------------------------------------

constexpr std::size_t kMaxRecordData = 8224;

void Record(Bytes& out, std::uint16_t type, const Bytes& data) {
  Put16(out, type);
  Put16(out, static_cast<std::uint32_t>(data.size()));
  out += data;
}

// Characters of a text as the format stores them: Latin-1 bytes when every
// unit fits one, else UTF-16LE. Texts are cut at limit units.
struct StoredText {
  std::u16string units;
  bool wide = false;
};
StoredText Store(std::string_view utf8, std::size_t limit) {
  StoredText text{Utf8ToUtf16(utf8), false};
  if (text.units.size() > limit) text.units.resize(limit);
  text.wide = std::any_of(text.units.begin(), text.units.end(), [](char16_t c) { return c > 0xFF; });
  return text;
}
void PutUnits(Bytes& out, const StoredText& text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (text.wide) {
      Put16(out, text.units[i]);
    } else {
      out.push_back(static_cast<char>(text.units[i] & 0xFF));
    }
  }
}
// A text with a one-byte length (sheet and font names).
void PutShortText(Bytes& out, std::string_view utf8, std::size_t limit) {
  const StoredText text = Store(utf8, limit);
  out.push_back(static_cast<char>(text.units.size()));
  out.push_back(static_cast<char>(text.wide ? 1 : 0));
  PutUnits(out, text, 0, text.units.size());
}

Bytes Bof(std::uint16_t kind) {
  Bytes d;
  Put16(d, 0x0600);
  Put16(d, kind);
  Put16(d, 0x0DBB);
  Put16(d, 0x07CC);
  Put32(d, 0x000040C1);
  Put32(d, 0x00000106);
  return d;
}

Bytes Font() {
  Bytes d;
  Put16(d, 200);     // 10 points
  Put16(d, 0);       // plain
  Put16(d, 0x7FFF);  // automatic colour
  Put16(d, 400);     // normal weight
  Put16(d, 0);
  d.push_back(0);  // no underline
  d.push_back(0);  // family
  d.push_back(0);  // character set
  d.push_back(0);
  PutShortText(d, "Arial", 255);
  return d;
}

// Cell formats of the sheets: the default one, then one per way of showing
// a date (built-in number formats 14 "m/d/yyyy", 21 "h:mm:ss" and 22
// "m/d/yyyy h:mm").
constexpr std::uint16_t kCellFormat = 15;
constexpr std::uint16_t kDateFormat = 16;
constexpr std::uint16_t kTimeFormat = 17;
constexpr std::uint16_t kDateTimeFormat = 18;
constexpr std::uint16_t kDateFormats[] = {14, 21, 22};

std::uint16_t CellFormatOf(const WorkbookCell& cell) {
  if (cell.kind != WorkbookCell::kNumber) return kCellFormat;
  switch (cell.format) {
    case WorkbookCell::kDate: return kDateFormat;
    case WorkbookCell::kTime: return kTimeFormat;
    case WorkbookCell::kDateTime: return kDateTimeFormat;
    default: return kCellFormat;
  }
}

Bytes Xf(bool style, std::uint16_t numberFormat = 0) {
  Bytes d;
  Put16(d, 0);                         // font 0
  Put16(d, numberFormat);              // 0: General
  Put16(d, style ? 0xFFF5 : 0x0001);   // style record, or a cell record of style 0
  d.push_back(0x20);                   // bottom-aligned
  d.push_back(0);
  d.push_back(0);
  d.push_back(static_cast<char>(style ? 0xF4 : 0x00));
  Put32(d, 0);
  Put32(d, 0);
  Put16(d, 0x20C0);  // automatic pattern colours
  return d;
}

// The shared string table: each distinct text once, in first-use order.
struct StringTable {
  std::map<std::string, std::uint32_t> index;
  std::vector<const std::string*> texts;
  std::uint32_t uses = 0;
  std::uint32_t Add(const std::string& text) {
    ++uses;
    auto [it, added] = index.emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (added) texts.push_back(&it->first);
    return it->second;
  }
};

// SST and its CONTINUE records. A text's length and flags never split; its
// characters may, and each CONTINUE that goes on with them starts with the
// flags byte again.
void WriteStringTable(Bytes& out, const StringTable& table) {
  std::vector<Bytes> records(1);
  Put32(records[0], table.uses);
  Put32(records[0], static_cast<std::uint32_t>(table.texts.size()));
  for (const std::string* utf8 : table.texts) {
    const StoredText text = Store(*utf8, 32767);
    const std::size_t unit = text.wide ? 2 : 1;
    if (records.back().size() + 3 + unit > kMaxRecordData) records.emplace_back();
    Put16(records.back(), static_cast<std::uint32_t>(text.units.size()));
    records.back().push_back(static_cast<char>(text.wide ? 1 : 0));
    std::size_t done = 0;
    while (done < text.units.size()) {
      std::size_t room = (kMaxRecordData - records.back().size()) / unit;
      if (room == 0) {
        records.emplace_back();
        records.back().push_back(static_cast<char>(text.wide ? 1 : 0));
        room = (kMaxRecordData - 1) / unit;
      }
      const std::size_t count = std::min(room, text.units.size() - done);
      PutUnits(records.back(), text, done, count);
      done += count;
    }
  }
  Record(out, 0x00FC, records[0]);
  for (std::size_t i = 1; i < records.size(); ++i) Record(out, 0x003C, records[i]);
}

Bytes SheetStream(const WorkbookSheet& sheet, bool first, StringTable& strings) {
  Bytes out;
  Record(out, 0x0809, Bof(0x0010));
  std::uint32_t lastRow = 0, lastColumn = 0;
  bool any = false;
  for (const auto& [key, cell] : sheet.Cells()) {
    any = true;
    lastRow = std::max<std::uint32_t>(lastRow, WorkbookSheet::RowOf(key));
    lastColumn = std::max<std::uint32_t>(lastColumn, WorkbookSheet::ColumnOf(key));
  }
  Bytes dims;
  Put32(dims, 0);
  Put32(dims, any ? lastRow + 1 : 0);
  Put16(dims, 0);
  Put16(dims, any ? lastColumn + 1 : 0);
  Put16(dims, 0);
  Record(out, 0x0200, dims);
  Bytes window;
  Put16(window, first ? 0x06B6 : 0x00B6);
  Put16(window, 0);
  Put16(window, 0);
  Put32(window, 64);
  Put32(window, 0);
  Put32(window, 0);
  Record(out, 0x023E, window);
  for (const auto& [key, cell] : sheet.Cells()) {
    Bytes d;
    Put16(d, static_cast<std::uint32_t>(WorkbookSheet::RowOf(key)));
    Put16(d, static_cast<std::uint32_t>(WorkbookSheet::ColumnOf(key)));
    Put16(d, CellFormatOf(cell));
    if (cell.kind == WorkbookCell::kNumber) {
      PutDouble(d, cell.number);
      Record(out, 0x0203, d);
    } else if (cell.kind == WorkbookCell::kText) {
      Put32(d, strings.Add(cell.text));
      Record(out, 0x00FD, d);
    } else if (cell.kind == WorkbookCell::kBoolean || cell.kind == WorkbookCell::kError) {
      // BOOLERR: the value (a boolean, or an error's code) and whether it is an error.
      d.push_back(static_cast<char>(static_cast<unsigned>(cell.number) & 0xFF));
      d.push_back(cell.kind == WorkbookCell::kError ? 1 : 0);
      Record(out, 0x0205, d);
    }
  }
  Record(out, 0x000A, {});
  return out;
}

Bytes WorkbookStream(const WorkbookBook& book) {
  WorkbookBook withSheet;
  const WorkbookBook* source = &book;
  if (book.sheets.empty()) {  // a book has at least one sheet
    withSheet.EnsureSheets(1);
    source = &withSheet;
  }
  StringTable strings;
  std::vector<Bytes> sheets;
  for (std::size_t i = 0; i < source->sheets.size(); ++i) {
    sheets.push_back(SheetStream(source->sheets[i], i == 0, strings));
  }

  Bytes globals;
  Record(globals, 0x0809, Bof(0x0005));
  Bytes codepage;
  Put16(codepage, 1200);  // texts are UTF-16
  Record(globals, 0x0042, codepage);
  Bytes window;
  for (std::uint32_t v : {0u, 0u, 0x3A5Cu, 0x2328u, 0x0038u, 0u, 0u, 1u, 0x0258u}) Put16(window, v);
  Record(globals, 0x003D, window);
  Bytes dateMode;
  Put16(dateMode, source->date1904 ? 1 : 0);
  Record(globals, 0x0022, dateMode);
  for (int i = 0; i < 4; ++i) Record(globals, 0x0031, Font());
  for (int i = 0; i < 15; ++i) Record(globals, 0x00E0, Xf(true));
  Record(globals, 0x00E0, Xf(false));
  for (std::uint16_t format : kDateFormats) Record(globals, 0x00E0, Xf(false, format));
  Bytes style;
  Put16(style, 0x8000);
  style.push_back(0);
  style.push_back(static_cast<char>(0xFF));
  Record(globals, 0x0293, style);
  std::vector<std::size_t> offsetFields;
  for (const WorkbookSheet& sheet : source->sheets) {
    Bytes d;
    Put32(d, 0);  // patched below
    d.push_back(0);
    d.push_back(0);
    PutShortText(d, sheet.Name(), 31);
    offsetFields.push_back(globals.size() + 4);
    Record(globals, 0x0085, d);
  }
  WriteStringTable(globals, strings);
  Record(globals, 0x000A, {});

  std::size_t offset = globals.size();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    Patch32(globals, offsetFields[i], static_cast<std::uint32_t>(offset));
    offset += sheets[i].size();
  }
  Bytes stream = std::move(globals);
  for (const Bytes& sheet : sheets) stream += sheet;
  return stream;
}

// The stream as the one stream of a compound file, the root marked as
// written here.
std::string WorkbookFile(std::string stream, std::u16string_view name) {
  CompoundEntry root;
  root.name = u"Root Entry";  // the name readers look the mini stream up by
  std::copy(std::begin(kSystemMark), std::end(kSystemMark), root.classId.begin());
  root.SetStream(name, std::move(stream));
  return EncodeCompoundFile(root);
}

}  // namespace

std::string EncodeWorkbookFile(const WorkbookBook& book) { return WorkbookFile(WorkbookStream(book), u"Workbook"); }

std::string EncodeWorkbookStreamFile(const std::string& stream, std::u16string_view name) {
  return WorkbookFile(stream, name);
}

bool IsSystemWorkbookMark(const std::array<unsigned char, 16>& rootClassId) {
  return std::equal(rootClassId.begin(), rootClassId.end(), std::begin(kSystemMark));
}
