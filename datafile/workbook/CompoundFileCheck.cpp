#include "datafile/workbook/CompoundFileCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datafile/workbook/BiffRecordCheck.h"
#include "datafile/workbook/LittleEndianBytes.h"

namespace {

using le::Get16;
using le::Get32;

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kEntryNameRoom = 64;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9u;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr int kHeaderFatEntries = 109;

// Header fields.
constexpr std::size_t kDirectoryStart = 48;
constexpr std::size_t kMiniCutoff = 56;
constexpr std::size_t kMiniFatSectors = 64;
constexpr std::size_t kDifatStart = 68;
constexpr std::size_t kDifatSectors = 72;
constexpr std::size_t kHeaderFat = 76;
// Directory entry fields.
constexpr std::size_t kEntryNameLength = 64;
constexpr std::size_t kEntryStart = 116;
constexpr std::size_t kEntrySize = 120;

using Damage = WorkbookFileDamage;

class CompoundFile {
 public:
  CompoundFile(std::string_view bytes, std::size_t sectorSize)
      : bytes_(bytes), size_(sectorSize), sectors_(bytes.size() / sectorSize + 1) {}

  // Sector i of the file (the header takes the place of sector -1), or an
  // empty view when it lies past the end.
  std::string_view Sector(std::uint32_t i) const {
    const std::uint64_t at = (static_cast<std::uint64_t>(i) + 1) * size_;
    if (i > kLastRegularSector || at + size_ > bytes_.size()) return {};
    return bytes_.substr(static_cast<std::size_t>(at), size_);
  }

  // The allocation table as the library builds it: the sectors the header
  // lists (every slot not marked free, whatever the header's count says),
  // then those of the chain of further lists it names. False when one of
  // them lies outside the file (the library takes a sector number beyond
  // it as given and may read a table from elsewhere), the chain of lists
  // runs in a ring or ends before its count.
  bool ReadAllocationTable() {
    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < kHeaderFatEntries; ++i) {
      const std::uint32_t s = Get32(bytes_, kHeaderFat + 4 * i);
      if (s != kFreeSector) fatSectors.push_back(s);
    }
    const std::uint32_t lists = Get32(bytes_, kDifatSectors);
    const std::size_t perSector = size_ / 4;
    std::uint32_t next = Get32(bytes_, kDifatStart);
    for (std::uint32_t blocks = 0; blocks < lists;) {
      const std::string_view list = Sector(next);
      if (list.empty() || blocks >= sectors_) return false;
      ++blocks;
      bool ended = false;
      for (std::size_t k = 0; k < perSector; ++k) {
        const std::uint32_t v = Get32(list, 4 * k);
        if (v == kEndOfChain) {
          ended = true;
          break;
        }
        if (k + 1 == perSector) {
          next = v;
        } else if (v != kFreeSector) {
          fatSectors.push_back(v);
        }
      }
      if (ended && blocks < lists) return false;
    }
    // A table never has more sectors than the file.
    if (fatSectors.size() > sectors_) return false;
    fat_.clear();
    for (std::uint32_t s : fatSectors) {
      const std::string_view part = Sector(s);
      if (part.empty()) return false;
      for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(Get32(part, 4 * i));
    }
    return true;
  }

  // Every sector of the directory chain lies within the file, the chain
  // ends, and no entry claims a name longer than its room.
  bool DirectoryIsSound() const {
    std::uint32_t next = Get32(bytes_, kDirectoryStart);
    for (std::size_t hops = 0; hops < sectors_; ++hops) {
      const std::string_view directory = Sector(next);
      if (directory.empty()) return false;
      for (std::size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes)
        if (Get16(directory, at + kEntryNameLength) > kEntryNameRoom) return false;
      if (next >= fat_.size()) return false;
      next = fat_[next];
      if (next > kLastRegularSector) return true;  // the end of the chain
    }
    return false;  // a chain longer than the file runs in a ring
  }

  // The bytes of the chain from `first`, up to `length` bytes; false when
  // the chain leaves the file, ends early or runs in a ring.
  bool ReadChain(std::uint32_t first, std::uint64_t length, std::string& out) const {
    out.clear();
    std::uint32_t next = first;
    for (std::size_t hops = 0; out.size() < length; ++hops) {
      const std::string_view part = Sector(next);
      if (hops > sectors_ || part.empty()) return false;
      out.append(part);
      if (next >= fat_.size()) return out.size() >= length;
      next = fat_[next];
    }
    out.resize(static_cast<std::size_t>(length));
    return true;
  }

  // The mini stream as the library loads it: the root entry's chain of
  // exactly `length` bytes, ended by an end-of-chain mark.
  bool ReadMiniStream(std::uint32_t first, std::uint32_t length, std::string& out) const {
    out.clear();
    if (length > bytes_.size()) return false;
    std::uint32_t next = first;
    for (std::size_t hops = 0; out.size() < length; ++hops) {
      const std::string_view part = Sector(next);
      if (hops > sectors_ || part.empty() || next >= fat_.size()) return false;
      out.append(part.substr(0, std::min<std::size_t>(part.size(), length - out.size())));
      next = fat_[next];
      if (next == kEndOfChain) return out.size() == length;
    }
    return false;
  }

 private:
  std::string_view bytes_;
  std::size_t size_;
  std::size_t sectors_;  // a bound on the sectors there are, for ring checks
  std::vector<std::uint32_t> fat_;
};

// The sector size of a compound file the library would go on to read; 0
// for files it does not read as one (no compound file, an odd size).
std::size_t SectorSize(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return 0;
  const std::uint16_t shift = Get16(bytes, 30);
  if (shift != 9 && shift != 12) return 0;
  return std::size_t{1} << shift;
}

// An entry's name as the library compares it: its UTF-16 units up to the
// first zero within the length the entry gives, when all are ASCII.
std::string EntryName(std::string_view entry) {
  const std::size_t units = Get16(entry, kEntryNameLength) / 2;
  std::string name;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t c = Get16(entry, 2 * i);
    if (c == 0) break;
    if (c > 0x7F) return {};
    name.push_back(static_cast<char>(c));
  }
  return name;
}

// Where the library finds its streams: it reads the first directory sector
// only, takes the mini stream from the entry named "Root Entry" and the
// workbook from the first entry named "Workbook" or "Book" with a start.
struct StreamPlaces {
  bool haveRoot = false;
  std::uint32_t rootStart = 0, rootSize = 0;
  bool haveBook = false;
  std::uint32_t bookStart = 0, bookSize = 0;
};

StreamPlaces FindStreams(std::string_view directory) {
  StreamPlaces places;
  for (std::size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes) {
    const std::string_view entry = directory.substr(at, kEntryBytes);
    const std::string name = EntryName(entry);
    if (name == "Root Entry") {
      places.haveRoot = true;
      places.rootStart = Get32(entry, kEntryStart);
      places.rootSize = Get32(entry, kEntrySize);
    }
    if ((name == "Workbook" || name == "Book") && Get32(entry, kEntryStart) != kFreeSector) {
      places.haveBook = true;
      places.bookStart = Get32(entry, kEntryStart);
      places.bookSize = Get32(entry, kEntrySize);
      break;
    }
  }
  return places;
}

// Every record (type, length, body) ends within the stream.
bool RecordsFitTheStream(std::string_view stream) {
  std::size_t at = 0;
  while (at + 4 <= stream.size()) {
    const std::size_t body = Get16(stream, at + 2);
    if (at + 4 + body > stream.size()) return false;
    at += 4 + body;
  }
  return true;
}

}  // namespace

WorkbookFileDamage FindWorkbookFileDamage(std::string_view bytes) {
  const std::size_t size = SectorSize(bytes);
  if (size == 0) {
    // Not read as a compound file: the library tries it as a BIFF2-4 file.
    return BiffRecordsAreReadable(bytes, BiffStreamKind::kLegacy) ? Damage::kNone : Damage::kRecords;
  }
  CompoundFile file(bytes, size);
  if (!file.ReadAllocationTable() || !file.DirectoryIsSound()) return Damage::kDirectory;
  const StreamPlaces places = FindStreams(file.Sector(Get32(bytes, kDirectoryStart)));
  if (!places.haveBook) return Damage::kNone;  // no workbook stream: the library says so

  std::string stream;
  BiffStreamKind kind = BiffStreamKind::kSectors;
  if (Get32(bytes, kMiniFatSectors) > 0 && places.bookSize <= Get32(bytes, kMiniCutoff)) {
    // A small stream: the library loads the whole mini stream and reads
    // the workbook's records from its start, for the stream's length.
    std::string mini;
    if (!places.haveRoot || !file.ReadMiniStream(places.rootStart, places.rootSize, mini) ||
        places.bookSize > mini.size())
      return Damage::kStream;
    stream = mini.substr(0, places.bookSize);
    kind = BiffStreamKind::kMiniStream;
  } else if (!file.ReadChain(places.bookStart, places.bookSize, stream)) {
    return Damage::kStream;
  }
  if (!RecordsFitTheStream(stream)) return Damage::kStream;
  return BiffRecordsAreReadable(stream, kind) ? Damage::kNone : Damage::kRecords;
}
