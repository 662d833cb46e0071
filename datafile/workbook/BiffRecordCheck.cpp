#include "datafile/workbook/BiffRecordCheck.h"

#include <algorithm>
#include <cstdint>

#include "datafile/workbook/LittleEndianBytes.h"

namespace {

using le::Get16;
using le::Get32;

// Record types the library parses.
constexpr std::uint16_t kDimension2 = 0x0000;
constexpr std::uint16_t kInteger2 = 0x0002;
constexpr std::uint16_t kNumber2 = 0x0003;
constexpr std::uint16_t kLabel2 = 0x0004;
constexpr std::uint16_t kBoolErr2 = 0x0005;
constexpr std::uint16_t kBof2 = 0x0009;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFormat2 = 0x001E;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kXf2 = 0x0043;
constexpr std::uint16_t kSheet = 0x0085;
constexpr std::uint16_t kSheetsOffset = 0x008E;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kDimension = 0x0200;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kBof3 = 0x0209;
constexpr std::uint16_t kXf3 = 0x0243;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kBof4 = 0x0409;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf4 = 0x0443;
constexpr std::uint16_t kBof = 0x0809;

// The library's record buffer; a longer record of a compound stream ends
// its reading, one of the mini stream from this limit on fails it.
constexpr std::size_t kRecordRoom = 8224;
constexpr std::size_t kMiniRecordLimit = 8192;
// More shared strings than this and the library gives up.
constexpr std::uint32_t kMaxSharedStrings = 1024 * 1024;
// Entries of the library's table of cell formats: it counts every further
// one too, and then looks a cell's format up past the table's end.
constexpr unsigned kCellFormatRoom = 8192;

enum class Verdict { kGoOn, kLibraryStops, kDamaged };

// The library gives up on a sheet whose cell table would pass 256 MB (16
// bytes a cell), but only after it has set the sheet's new size: a sheet
// that had a table already is then freed by a size the table does not
// have. A book no program writes (BIFF8 has 65536 x 256 cells at most).
// Each DIMENSION record replaces the sheet's table (the old one is lost),
// so a substream has one at most.
bool CellTableFits(std::uint64_t rows, std::uint64_t columns) {
  return 16.0 * static_cast<double>(rows) * static_cast<double>(columns) <= 256.0 * 1024 * 1024;
}

// The size of a sheet's cell table as the library sets it: by its
// DIMENSION record, or without one by the furthest cell (and one more).
class SheetExtent {
 public:
  void Start() { *this = SheetExtent(); }
  Verdict Dimension(std::uint64_t rows, std::uint64_t columns) {
    if (declared_) return Verdict::kDamaged;
    declared_ = true;
    return CellTableFits(rows, columns) ? Verdict::kGoOn : Verdict::kDamaged;
  }
  void Cell(std::string_view body) {
    if (declared_) return;
    cells_ = true;
    rows_ = std::max<std::uint64_t>(rows_, Get16(body, 0));
    columns_ = std::max<std::uint64_t>(columns_, Get16(body, 2));
  }
  Verdict End() const {
    return declared_ || !cells_ || CellTableFits(rows_ + 1, columns_ + 1) ? Verdict::kGoOn : Verdict::kDamaged;
  }

 private:
  bool declared_ = false;
  bool cells_ = false;
  std::uint64_t rows_ = 0, columns_ = 0;
};

// The header of a BIFF8 text after its length: the flags byte, then a rich
// run count (flag 0x08) and an extension size (flag 0x04). The library
// skips runs and extension after the characters, a 32-bit sum.
struct TextHeader {
  std::uint64_t bytes = 0;  // flags and optional fields
  bool wide = false;
  std::uint64_t trailing = 0;
};

bool ReadTextHeader(std::string_view body, std::uint64_t at, TextHeader& header) {
  if (at + 1 > body.size()) return false;
  const unsigned flags = static_cast<unsigned char>(body[at]);
  header.wide = (flags & 0x01) != 0;
  header.bytes = 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
  if (at + header.bytes > body.size()) return false;
  std::uint32_t runs = 0, extension = 0;
  std::uint64_t field = at + 1;
  if (flags & 0x08) {
    runs = Get16(body, field);
    field += 2;
  }
  if (flags & 0x04) extension = Get32(body, field);
  header.trailing = static_cast<std::uint32_t>(extension + runs * 4u);
  return true;
}

// A BIFF8 text with a 16-bit length at `at`, its header and characters all
// inside body (as LABEL and FORMAT records hold theirs).
Verdict CheckText16(std::string_view body, std::size_t at) {
  if (at + 2 > body.size()) return Verdict::kDamaged;
  const std::uint64_t length = Get16(body, at);
  TextHeader header;
  if (!ReadTextHeader(body, at + 2, header)) return Verdict::kDamaged;
  if (length == 0) return Verdict::kLibraryStops;
  const std::uint64_t end = at + 2 + header.bytes + (header.wide ? 2 : 1) * length;
  return end <= body.size() ? Verdict::kGoOn : Verdict::kDamaged;
}

Verdict AtLeast(std::string_view body, std::size_t bytes) {
  return body.size() >= bytes ? Verdict::kGoOn : Verdict::kDamaged;
}

// The shared string table as the library reads it: the SST record and the
// CONTINUE records after it, with the library's own state between them.
// Its rules: a string's header never splits; characters that do not fit go
// on in the next record after a new flags byte, all of the rest in that one
// record; runs and extension bytes that pass a record's end are skipped at
// the start of the next record's strings (but those of a string finished
// at a record's start are not).
class SharedStringWalk {
 public:
  Verdict Read(std::string_view record) {
    const std::uint64_t size = record.size();
    std::uint64_t at = 0;
    if (!started_) {
      if (size < 8) return Verdict::kDamaged;
      count_ = Get32(record, 4);
      if (count_ > kMaxSharedStrings) return Verdict::kLibraryStops;
      started_ = true;
      at = 8;
    } else if (pendingLength_ > 0) {
      if (size < 1) return Verdict::kDamaged;
      const bool wide = (static_cast<unsigned char>(record[0]) & 0x01) != 0;
      const std::uint64_t rest = pendingLength_ - pendingDone_;
      at = 1 + (wide ? 2 : 1) * rest;
      // Narrow characters are copied one by one against the record's end
      // (the library gives up there); wide ones in one copy.
      if (at > size) return wide ? Verdict::kDamaged : Verdict::kLibraryStops;
      at += pendingTrailing_;
      pendingTrailing_ = at >= size ? at - size : 0;
      carry_ = 0;
      pendingLength_ = pendingDone_ = 0;
      ++index_;
    }
    for (; index_ < count_; ++index_) {
      if (at >= size) return Verdict::kGoOn;
      at += carry_;
      if (at + 2 > size) return Verdict::kDamaged;
      const std::uint64_t length = Get16(record, static_cast<std::size_t>(at));
      TextHeader header;
      if (!ReadTextHeader(record, at + 2, header)) return Verdict::kDamaged;
      at += 2 + header.bytes;
      pendingTrailing_ = header.trailing;
      carry_ = 0;
      const std::uint64_t need = (header.wide ? 2 : 1) * length;
      const std::uint64_t room = size - at;
      if (need > room) {
        pendingLength_ = static_cast<std::uint32_t>(length);
        pendingDone_ = static_cast<std::uint32_t>(header.wide ? room / 2 : room);
        return Verdict::kGoOn;
      }
      if (length == 0) return Verdict::kLibraryStops;
      at += need + pendingTrailing_;
      carry_ = at >= size ? at - size : 0;
      pendingTrailing_ = 0;
    }
    return Verdict::kGoOn;
  }

 private:
  bool started_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t pendingLength_ = 0;  // characters of a string split at a record's end
  std::uint32_t pendingDone_ = 0;    // of them, those read already
  std::uint64_t pendingTrailing_ = 0;
  std::uint64_t carry_ = 0;  // runs and extension bytes left for the next record
};

// A record of a BIFF5 or BIFF8 stream, in the library's order of tests.
class Biff58Walk {
 public:
  explicit Biff58Walk(BiffStreamKind kind) : kind_(kind) {}

  // False at the end of what the library reads.
  bool Next(std::string_view stream, std::size_t& at, Verdict& verdict) {
    verdict = Verdict::kGoOn;
    if (at + 4 > stream.size()) return false;
    const std::uint16_t type = Get16(stream, at);
    const std::size_t size = Get16(stream, at + 2);
    if (kind_ == BiffStreamKind::kSectors ? ((type == 0 && size == 0) || size > kRecordRoom)
                                          : size >= kMiniRecordLimit)
      return false;
    if (at + 4 + size > stream.size()) return false;
    const std::string_view body = stream.substr(at + 4, size);
    at += 4 + size;
    verdict = Parse(type, body);
    return verdict == Verdict::kGoOn;
  }

  // A substream left open at the stream's end is sized as at its EOF.
  Verdict Finish() const { return bof_ == 1 ? extent_.End() : Verdict::kGoOn; }

 private:
  Verdict Parse(std::uint16_t type, std::string_view body) {
    if (type == kContinue) return previous_ == kSst ? strings_.Read(body) : Verdict::kGoOn;
    previous_ = type;
    if (bof_ != 1) {
      // The book's first record, and the first after each EOF, must be a BOF.
      if (type != kBof) return Verdict::kLibraryStops;
      if (body.size() < 4) return Verdict::kDamaged;
      if (bof_ == -1) {
        const std::uint16_t version = Get16(body, 0);
        if (version != 0x0500 && version != 0x0600) return Verdict::kLibraryStops;
        biff8_ = version == 0x0600;
      }
      bof_ = 1;
      extent_.Start();
      return Verdict::kGoOn;
    }
    const Verdict verdict = ParseInSubstream(type, body);
    if (verdict == Verdict::kGoOn && IsCell(type) && body.size() >= 4) extent_.Cell(body);
    return verdict;
  }

  bool IsCell(std::uint16_t type) const {
    return type == kNumber || type == kBoolErr || type == kRk || type == kMulRk || type == kLabel ||
           (type == kLabelSst && biff8_);
  }

  Verdict ParseInSubstream(std::uint16_t type, std::string_view body) {
    switch (type) {
      case kEof: bof_ = 0; return extent_.End();
      case kSst: return strings_.Read(body);
      case kCodePage:
      case kDateMode: return AtLeast(body, 2);
      case kSheet: return CheckSheet(body);
      case kDimension:
        if (body.size() < (biff8_ ? 12u : 8u)) return Verdict::kDamaged;
        return biff8_ ? extent_.Dimension(Get32(body, 4), Get16(body, 10))
                      : extent_.Dimension(Get16(body, 2), Get16(body, 6));
      case kFormat:
        if (!biff8_) return AtLeast(body, 3);
        return body.size() < 2 ? Verdict::kDamaged : CheckText16(body, 2);
      case kXf:
        if (++cellFormats_ > kCellFormatRoom) return Verdict::kDamaged;
        return AtLeast(body, 4);
      case kNumber: return AtLeast(body, 14);
      case kBoolErr: return AtLeast(body, 7);
      case kRk: return AtLeast(body, 10);
      case kMulRk: return AtLeast(body, 4);
      case kLabel:
        if (body.size() < 8) return Verdict::kDamaged;
        if (biff8_) return CheckText16(body, 6);
        return 8u + Get16(body, 6) <= body.size() ? Verdict::kGoOn : Verdict::kDamaged;
      case kLabelSst: return biff8_ ? AtLeast(body, 10) : Verdict::kGoOn;
      default: return Verdict::kGoOn;
    }
  }

  // BOUNDSHEET: stream offset, visibility, kind, a one-byte length, then
  // (BIFF8) a flags byte and the name's characters.
  Verdict CheckSheet(std::string_view body) const {
    if (body.size() < (biff8_ ? 8u : 7u)) return Verdict::kDamaged;
    const std::size_t length = static_cast<unsigned char>(body[6]);
    if (length == 0) return Verdict::kLibraryStops;
    const std::size_t unit = biff8_ && body[7] != 0 ? 2 : 1;
    const std::size_t end = (biff8_ ? 8 : 7) + unit * length;
    return end <= body.size() ? Verdict::kGoOn : Verdict::kDamaged;
  }

  BiffStreamKind kind_;
  int bof_ = -1;  // -1 before the first BOF, 0 after an EOF, 1 inside a substream
  bool biff8_ = false;
  std::uint16_t previous_ = 0;
  unsigned cellFormats_ = 0;
  SharedStringWalk strings_;
  SheetExtent extent_;
};

// A BIFF2-4 file as the library reads it: straight from the file, each
// record it parses read whole into its buffer first (a failed read ends
// the book).
class LegacyWalk {
 public:
  bool Next(std::string_view file, std::size_t& at, Verdict& verdict) {
    verdict = Verdict::kGoOn;
    if (at + 4 > file.size()) return false;
    const std::uint16_t type = Get16(file, at);
    const std::size_t size = Get16(file, at + 2);
    at += 4;
    if (type == kSheetsOffset || type == kEof) return false;
    if (!Parses(type)) {
      at += size;  // skipped by a seek, which may pass the end
      return true;
    }
    if (size > kRecordRoom || at + size > file.size()) return false;
    const std::string_view body = file.substr(at, size);
    at += size;
    verdict = Parse(type, body);
    return verdict == Verdict::kGoOn;
  }

  // The first record must be a BIFF2, 3 or 4 BOF; false for any other file.
  bool Start(std::string_view file, std::size_t& at) {
    if (file.size() < 4) return false;
    switch (Get16(file, 0)) {
      case kBof2: version_ = 2; break;
      case kBof3: version_ = 3; break;
      case kBof4: version_ = 4; break;
      default: return false;
    }
    at = 4 + Get16(file, 2);
    return true;
  }

 private:
  bool Parses(std::uint16_t type) const {
    switch (type) {
      case kCodePage:
      case kDateMode: return true;
      case kFormat2: return version_ <= 3;
      case kFormat: return version_ == 4;
      case kXf2:
      case kDimension2:
      case kInteger2:
      case kNumber2:
      case kBoolErr2:
      case kLabel2: return version_ == 2;
      case kXf3: return version_ == 3;
      case kXf4: return version_ == 4;
      case kDimension:
      case kNumber:
      case kBoolErr:
      case kRk:
      case kLabel: return version_ >= 3;
      default: return false;
    }
  }

  Verdict Parse(std::uint16_t type, std::string_view body) {
    switch (type) {
      case kCodePage:
      case kDateMode: return AtLeast(body, 2);
      case kFormat2:
        if (body.empty()) return Verdict::kDamaged;
        return 1u + static_cast<unsigned char>(body[0]) <= body.size() ? Verdict::kGoOn : Verdict::kDamaged;
      case kFormat:
        if (body.size() < 3) return Verdict::kDamaged;
        return 3u + static_cast<unsigned char>(body[2]) <= body.size() ? Verdict::kGoOn : Verdict::kDamaged;
      case kXf2:
      case kXf3:
      case kXf4:
        if (++cellFormats_ > kCellFormatRoom) return Verdict::kDamaged;
        return AtLeast(body, type == kXf2 ? 3 : 2);
      case kDimension2:
      case kDimension:
        // Each one gives the first sheet a new cell table and loses the one
        // it had; a cell before any DIMENSION has already given it a table
        // as large as its furthest cell (a cell at row and column 1799, 52
        // MB), lost the same way. A file of one sheet has one, before its
        // cells.
        if (body.size() < 8 || ++dimensions_ > 1 || cells_) return Verdict::kDamaged;
        return CellTableFits(Get16(body, 2), Get16(body, 6)) ? Verdict::kGoOn : Verdict::kDamaged;
      case kInteger2: return Cell(body, 9);
      case kNumber2: return Cell(body, 15);
      case kNumber: return Cell(body, 14);
      case kBoolErr2: return Cell(body, 8);
      case kBoolErr: return Cell(body, 7);
      case kRk: return Cell(body, 10);
      case kLabel2:
        if (body.size() < 8) return Verdict::kDamaged;
        return Cell(body, 8u + static_cast<unsigned char>(body[7]));
      case kLabel:
        if (body.size() < 8) return Verdict::kDamaged;
        return Cell(body, 8u + Get16(body, 6));
      default: return Verdict::kGoOn;
    }
  }

  // A cell record of `bytes` at least.
  Verdict Cell(std::string_view body, std::size_t bytes) {
    cells_ = true;
    return AtLeast(body, bytes);
  }

  int version_ = 0;
  unsigned cellFormats_ = 0;
  unsigned dimensions_ = 0;
  bool cells_ = false;  // a cell record was read
};

}  // namespace

bool BiffRecordsAreReadable(std::string_view stream, BiffStreamKind kind) {
  std::size_t at = 0;
  Verdict verdict = Verdict::kGoOn;
  if (kind == BiffStreamKind::kLegacy) {
    LegacyWalk walk;
    if (!walk.Start(stream, at)) return true;  // the library refuses such a file itself
    while (walk.Next(stream, at, verdict)) {
    }
  } else {
    Biff58Walk walk(kind);
    while (walk.Next(stream, at, verdict)) {
    }
    if (verdict != Verdict::kDamaged) verdict = walk.Finish();
  }
  return verdict != Verdict::kDamaged;
}
