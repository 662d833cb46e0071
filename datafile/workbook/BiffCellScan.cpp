/*
 * Reads the cells of an Excel BIFF workbook stream without building anything else of the book. A
 * first walk over the global records collects the version, date mode, code page and the name and
 * offset of each sheet; then every distinct offset is walked for its cells. Plain numbers go into
 * a vector ordered by cell key, while formula results, booleans and errors go into a map. The
 * version and code page must be known before texts are decoded, because they decide how the bytes
 * are read. Damaged or cut records end a walk or are passed over, and what was gathered so far is
 * kept.
 */
#include "datafile/workbook/BiffCellScan.h"

#include <algorithm>
#include <cstring>

#include "datafile/TextEncoding.h"
#include "datafile/workbook/LittleEndianBytes.h"
#include "datafile/workbook/Utf16Text.h"

namespace {

using le::Get16;
using le::Get32;

constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kSheet = 0x0085;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kArray = 0x0221;
constexpr std::uint16_t kTable = 0x0236;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kSharedFormula = 0x04BC;
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGbkCodePage = 936;

struct Record {
  std::uint16_t type = 0;
  std::string_view body;
};

// The records of a stream from an offset; false at its end or at a record
// that runs past it.
class RecordWalk {
 public:
  RecordWalk(std::string_view stream, std::size_t at) : stream_(stream), at_(at) {}
  bool Next(Record& record) {
    // Each record starts with a 2-byte type and a 2-byte body size. Testing at_ against the size
    // first keeps the unsigned subtraction from wrapping when a sheet's offset lies beyond the
    // stream.
    if (at_ > stream_.size() || stream_.size() - at_ < 4) return false;
    const std::size_t size = Get16(stream_, at_ + 2);
    if (stream_.size() - at_ - 4 < size) return false;
    record.type = Get16(stream_, at_);
    record.body = stream_.substr(at_ + 4, size);
    at_ += 4 + size;
    return true;
  }
  // The next record's type and body without moving on.
  bool Peek(Record& record) const {
    RecordWalk copy = *this;
    return copy.Next(record);
  }

 private:
  std::string_view stream_;
  std::size_t at_;
};

// Needs 8 bytes from at; callers check the body's size beforehand.
double DoubleAt(std::string_view body, std::size_t at) {
  const std::uint64_t bits = Get32(body, at) | (static_cast<std::uint64_t>(Get32(body, at + 4)) << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, either
// divided by 100 when its lowest bit says so.
double RkValue(std::uint32_t rk) {
  // Bit 1 selects the integer form, bit 0 the division. 0x1EE holds 123 and 0x1EF holds 1.23;
  // 0x3FF00000 has neither bit and is the upper half of the double 1.0. The shift is done on a
  // signed value so that negative integers keep their sign.
  double value;
  if (rk & 0x02) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      // Code points 0x80 to 0xFF take two UTF-8 bytes: 0xE9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// Characters of a BIFF8 text: Latin-1 bytes or UTF-16LE units.
void AppendUnits(std::u16string& units, std::string_view bytes, bool wide) {
  if (wide) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(static_cast<char16_t>(Get16(bytes, i)));
  } else {
    for (char c : bytes) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
}

// Holds what decoding depends on. ScanBiffCells sets biff8 from the first record and codePage when
// it meets that record, so a sheet name is decoded with the code page known at that point. BIFF8
// texts do not use codePage.
struct Scanner {
  std::string_view stream;
  bool biff8 = true;
  unsigned codePage = 1252;

  // An 8-bit text of a BIFF5 book in its code page.
  std::string CodePageText(std::string_view bytes) const {
    return codePage == kGbkCodePage ? Gb18030ToUtf8(bytes) : Latin1ToUtf8(bytes);
  }

  // BOUNDSHEET: the offset of the sheet's BOF and its name.
  bool SheetEntry(std::string_view body, std::uint32_t& offset, std::string& name) const {
    if (body.size() < 7) return false;
    offset = Get32(body, 0);
    // The length counts characters, not bytes. In BIFF8 a flag byte follows it, and a wide name of
    // 6 characters takes 12 bytes from position 8, so the body must have at least 20.
    const std::size_t length = static_cast<unsigned char>(body[6]);
    if (!biff8) {
      if (7 + length > body.size()) return false;
      name = CodePageText(body.substr(7, length));
      return true;
    }
    if (body.size() < 8) return false;
    const bool wide = (static_cast<unsigned char>(body[7]) & 0x01) != 0;
    const std::size_t bytes = length * (wide ? 2 : 1);
    if (8 + bytes > body.size()) return false;
    std::u16string units;
    AppendUnits(units, body.substr(8, bytes), wide);
    name = Utf16ToUtf8(units);
    return true;
  }

  // The text of a STRING record (a formula's text result), with the
  // CONTINUE records that carry the rest of its characters.
  std::string StringRecordText(std::string_view body, RecordWalk& walk) const {
    if (body.size() < 2) return {};
    const std::size_t count = Get16(body, 0);
    if (!biff8) return CodePageText(body.substr(2, std::min(count, body.size() - 2)));
    if (body.size() < 3) return {};
    std::u16string units;
    bool wide = (static_cast<unsigned char>(body[2]) & 0x01) != 0;
    std::string_view chars = body.substr(3);
    // Each turn takes the characters still wanted, in whole units only, so units never grows
    // beyond count and the subtraction cannot wrap. If the continuation records run out early, the
    // shorter text is returned.
    for (;;) {
      const std::size_t unit = wide ? 2 : 1;
      const std::size_t wanted = (count - units.size()) * unit;
      AppendUnits(units, chars.substr(0, std::min(wanted, chars.size() - chars.size() % unit)), wide);
      if (units.size() >= count) break;
      Record next;
      // Peeking leaves any other record in place for ScanSheet, which would otherwise miss a cell.
      if (!walk.Peek(next) || next.type != kContinue || next.body.empty()) break;
      walk.Next(next);
      // Every continuation begins with its own flag byte, so one text can change between narrow
      // and wide characters on the way.
      wide = (static_cast<unsigned char>(next.body[0]) & 0x01) != 0;
      chars = next.body.substr(1);
    }
    return Utf16ToUtf8(units);
  }

  void ScanSheet(std::uint32_t offset, BiffSheetCells& sheet) const {
    RecordWalk walk(stream, offset);
    Record record;
    // An offset that does not lead to a BOF record leaves the sheet without cells.
    if (!walk.Next(record) || record.type != kBof) return;
    bool sorted = true;
    auto number = [&](std::uint32_t key, double value) {
      // Keys must rise strictly for the binary search in NumberAt. An equal or smaller key only
      // clears the flag here, and the sorting is done once at the end.
      if (!sheet.numbers.empty() && sheet.numbers.back().first >= key) sorted = false;
      sheet.numbers.emplace_back(key, value);
    };
    // The formula cell whose text result the next STRING record holds.
    bool pending = false;
    std::uint32_t pendingKey = 0;
    while (walk.Next(record)) {
      const std::string_view body = record.body;
      // The sheet's cells end at its EOF; a BOF before it starts what the
      // sheet embeds (a chart), which follows its cells.
      if (record.type == kEof || record.type == kBof) break;
      if (record.type == kString) {
        if (pending) {
          WorkbookCell cell;
          cell.kind = WorkbookCell::kText;
          cell.text = StringRecordText(body, walk);
          // An empty result also removes what an earlier record stored for the same cell.
          if (cell.text.empty())
            sheet.cells.erase(pendingKey);
          else
            sheet.cells[pendingKey] = std::move(cell);
        }
        pending = false;
        continue;
      }
      // Shared and array formulas may stand between a formula and its text.
      if (record.type != kSharedFormula && record.type != kArray && record.type != kTable &&
          record.type != kContinue)
        pending = false;
      const bool cellRecord = record.type == kFormula || record.type == kBoolErr || record.type == kNumber ||
                              record.type == kRk || record.type == kMulRk;
      // The smallest cell body is row, column and format index, 2 bytes each.
      if (!cellRecord || body.size() < 6) continue;
      const int row = Get16(body, 0), column = Get16(body, 2);
      switch (record.type) {
        // The double follows the 6 leading bytes, hence 14. Here and below, Inside is tested
        // before a key is made from the row and column.
        case kNumber:
          if (body.size() >= 14 && WorkbookSheet::Inside(row, column))
            number(WorkbookSheet::Key(row, column), DoubleAt(body, 6));
          break;
        case kRk:
          if (body.size() >= 10 && WorkbookSheet::Inside(row, column))
            number(WorkbookSheet::Key(row, column), RkValue(Get32(body, 6)));
          break;
        // The loop keeps 2 bytes back for the last column number. Three cells make a body of 24
        // bytes: they start at 4, 10 and 16, and the next start, 22, no longer fits.
        case kMulRk:
          // Row, first column, then xf and RK of each cell, the last column at the end.
          for (std::size_t at = 4, c = static_cast<std::size_t>(column); at + 6 + 2 <= body.size(); at += 6, ++c)
            if (WorkbookSheet::Inside(row, static_cast<int>(c)))
              number(WorkbookSheet::Key(row, static_cast<int>(c)), RkValue(Get32(body, at + 2)));
          break;
        // Byte 6 is the value and byte 7 tells whether it is an error code or a boolean.
        case kBoolErr: {
          if (body.size() < 8 || !WorkbookSheet::Inside(row, column)) break;
          WorkbookCell cell;
          const unsigned value = static_cast<unsigned char>(body[6]);
          if (body[7] != 0) {
            cell.kind = WorkbookCell::kError;
            cell.number = value;
            cell.text = BiffErrorText(value);
          } else {
            cell.kind = WorkbookCell::kBoolean;
            cell.number = value != 0 ? 1 : 0;
          }
          sheet.cells[WorkbookSheet::Key(row, column)] = std::move(cell);
          break;
        }
        case kFormula: {
          if (body.size() < 14 || !WorkbookSheet::Inside(row, column)) break;
          const std::uint32_t key = WorkbookSheet::Key(row, column);
          WorkbookCell cell;
          // The result fills bytes 6 to 13. If its top two bytes are 0xFFFF, which as a double
          // would be a NaN, it is no number: byte 6 then gives the kind and byte 8 the boolean or
          // error code.
          if (Get16(body, 12) != 0xFFFF) {
            cell.kind = WorkbookCell::kNumber;
            cell.number = DoubleAt(body, 6);
          } else {
            const unsigned kind = static_cast<unsigned char>(body[6]);
            const unsigned value = static_cast<unsigned char>(body[8]);
            if (kind == 0) {  // a text, in the STRING record that follows
              pending = true;
              pendingKey = key;
              break;
            }
            if (kind == 1) {
              cell.kind = WorkbookCell::kBoolean;
              cell.number = value != 0 ? 1 : 0;
            } else if (kind == 2) {
              cell.kind = WorkbookCell::kError;
              cell.number = value;
              cell.text = BiffErrorText(value);
            } else {
              break;  // an empty text: the cell shows nothing
            }
          }
          sheet.cells[key] = std::move(cell);
          break;
        }
        default:
          break;
      }
    }
    if (!sorted) {
      // The sort must be stable, since the order of equal keys tells which came last. Keys 5, 9, 5
      // with values 1, 2, 3 sort to 5:1, 5:3, 9:2 and are reduced to 5:3, 9:2.
      std::stable_sort(sheet.numbers.begin(), sheet.numbers.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      // A cell written twice keeps its last number.
      std::vector<std::pair<std::uint32_t, double>> unique;
      for (const auto& entry : sheet.numbers) {
        if (!unique.empty() && unique.back().first == entry.first)
          unique.back() = entry;
        else
          unique.push_back(entry);
      }
      sheet.numbers = std::move(unique);
    }
  }
};

}  // namespace

// Searches the plain numbers only; a number that a formula produced is in cells. When the key is
// absent, value is left as it was.
bool BiffSheetCells::NumberAt(std::uint32_t key, double& value) const {
  const auto it = std::lower_bound(numbers.begin(), numbers.end(), key,
                                   [](const auto& entry, std::uint32_t k) { return entry.first < k; });
  if (it == numbers.end() || it->first != key) return false;
  value = it->second;
  return true;
}

std::string BiffErrorText(unsigned code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#ERROR!";
  }
}

BiffBookCells ScanBiffCells(std::string_view stream) {
  BiffBookCells book;
  Scanner scanner;
  scanner.stream = stream;
  RecordWalk walk(stream, 0);
  Record record;
  if (!walk.Next(record) || record.type != kBof || record.body.size() < 2) return book;
  // Any version other than BIFF8 is read with the 8-bit text layout.
  scanner.biff8 = Get16(record.body, 0) == kBiff8;
  std::vector<std::uint32_t> offsets;
  while (walk.Next(record) && record.type != kEof) {
    switch (record.type) {
      case kDateMode:
        if (record.body.size() >= 2) book.date1904 = Get16(record.body, 0) == 1;
        break;
      case kCodePage:
        if (record.body.size() >= 2) scanner.codePage = Get16(record.body, 0);
        break;
      case kSheet: {
        std::uint32_t offset = 0;
        std::string name;
        const bool named = scanner.SheetEntry(record.body, offset, name);
        // Four bytes are enough for the offset, so a sheet whose name cannot be read is still
        // listed, without a name. Shorter bodies are skipped before either list grows, which keeps
        // offsets[i] and book.sheets[i] about the same sheet.
        if (record.body.size() < 4) break;
        offsets.push_back(Get32(record.body, 0));
        book.sheets.emplace_back();
        if (named) book.sheets.back().name = std::move(name);
        break;
      }
      default:
        break;
    }
  }
  // Each sheet's records are walked once, however many entries name them.
  std::map<std::uint32_t, std::size_t> scanned;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    // When the offset is already present, emplace inserts nothing and returns the earlier entry.
    // Its index is below i, so that sheet has been filled and its cells can be copied; the name
    // stays the sheet's own.
    const auto [at, first] = scanned.emplace(offsets[i], i);
    if (!first) {
      book.sheets[i].cells = book.sheets[at->second].cells;
      book.sheets[i].numbers = book.sheets[at->second].numbers;
      continue;
    }
    scanner.ScanSheet(offsets[i], book.sheets[i]);
  }
  return book;
}
