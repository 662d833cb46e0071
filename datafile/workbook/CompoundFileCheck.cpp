#include "datafile/workbook/CompoundFileCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kEntryNameRoom = 64;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9u;
constexpr int kHeaderFatEntries = 109;

std::uint32_t U32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
std::uint16_t U16(std::string_view bytes, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

// Sector i of the file (the header takes the place of sector -1), or an
// empty view when it lies past the end.
std::string_view Sector(std::string_view bytes, std::uint32_t i, std::size_t size) {
  const std::uint64_t at = (static_cast<std::uint64_t>(i) + 1) * size;
  if (i > kLastRegularSector || at + size > bytes.size()) return {};
  return bytes.substr(static_cast<std::size_t>(at), size);
}

// The file's allocation table: the sectors the header lists, then the chain
// of further lists, every walk bounded by the sectors the file has. False
// when a sector of the table lies outside the file: the library takes a
// sector number beyond it as given and may read a directory from elsewhere.
bool ReadAllocationTable(std::string_view bytes, std::size_t size, std::vector<std::uint32_t>& fat) {
  const std::size_t perSector = size / 4;
  const std::size_t sectors = bytes.size() / size + 1;
  std::vector<std::uint32_t> fatSectors;
  const std::uint32_t fatCount = U32(bytes, 44);
  for (int i = 0; i < kHeaderFatEntries && fatSectors.size() < fatCount; ++i) fatSectors.push_back(U32(bytes, 76 + 4 * i));
  std::uint32_t more = U32(bytes, 68);
  for (std::size_t hops = 0; more <= kLastRegularSector && hops < sectors && fatSectors.size() < fatCount; ++hops) {
    const std::string_view list = Sector(bytes, more, size);
    if (list.empty()) break;
    for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i) fatSectors.push_back(U32(list, 4 * i));
    more = U32(list, 4 * (perSector - 1));
  }
  fat.clear();
  for (std::uint32_t s : fatSectors) {
    if (s > kLastRegularSector) continue;
    const std::string_view part = Sector(bytes, s, size);
    if (part.empty()) return false;
    if (fat.size() <= sectors)
      for (std::size_t i = 0; i < perSector; ++i) fat.push_back(U32(part, 4 * i));
  }
  return true;
}

// The sector size of a compound file the library would go on to read; 0
// for files it refuses by their header (no compound file, an odd size).
std::size_t SectorSize(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return 0;
  const std::uint16_t shift = U16(bytes, 30);
  if (shift != 9 && shift != 12) return 0;
  return std::size_t{1} << shift;
}

// The bytes of a chain of units (sectors of the file, or mini sectors of
// the mini stream) from `first`, following `table`, up to `length` bytes;
// false when the chain leaves the units there are or runs in a ring.
bool ReadChain(std::string_view units, std::size_t unit, bool headerFirst, const std::vector<std::uint32_t>& table,
               std::uint32_t first, std::uint64_t length, std::string& out) {
  out.clear();
  const std::size_t count = units.size() / unit + 1;
  std::uint32_t next = first;
  for (std::size_t hops = 0; out.size() < length; ++hops) {
    if (hops > count || next > kLastRegularSector) return false;
    const std::uint64_t at = (static_cast<std::uint64_t>(next) + (headerFirst ? 1 : 0)) * unit;
    if (at + unit > units.size()) return false;
    out.append(units.substr(static_cast<std::size_t>(at), unit));
    if (next >= table.size()) return out.size() >= length;
    next = table[next];
  }
  out.resize(static_cast<std::size_t>(length));
  return true;
}

// The directory's entries, in chain order, bounded by the file's sectors.
std::vector<std::string_view> DirectoryEntries(std::string_view bytes, std::size_t size,
                                               const std::vector<std::uint32_t>& fat) {
  std::vector<std::string_view> entries;
  std::uint32_t next = U32(bytes, 48);
  for (std::size_t hops = 0; hops < bytes.size() / size + 1; ++hops) {
    const std::string_view directory = Sector(bytes, next, size);
    if (directory.empty()) break;
    for (std::size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes)
      entries.push_back(directory.substr(at, kEntryBytes));
    if (next >= fat.size()) break;
    next = fat[next];
    if (next > kLastRegularSector) break;
  }
  return entries;
}

// Whether an entry's name (UTF-16 with its terminator) is `name` in ASCII.
bool EntryNamed(std::string_view entry, std::string_view name) {
  const std::uint16_t length = U16(entry, kEntryNameRoom);
  if (length != 2 * (name.size() + 1)) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (entry[2 * i] != name[i] || entry[2 * i + 1] != 0) return false;
  return true;
}

}  // namespace

bool CompoundDirectoryIsSound(std::string_view bytes) {
  const std::size_t size = SectorSize(bytes);
  if (size == 0) return true;  // the library refuses such a header itself
  const std::size_t sectors = bytes.size() / size + 1;
  std::vector<std::uint32_t> fat;
  if (!ReadAllocationTable(bytes, size, fat)) return false;

  // Every sector of the directory chain must lie within the file too.
  std::uint32_t next = U32(bytes, 48);
  for (std::size_t hops = 0; hops < sectors; ++hops) {
    const std::string_view directory = Sector(bytes, next, size);
    if (directory.empty()) return false;
    for (std::size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes)
      if (U16(directory, at + kEntryNameRoom) > kEntryNameRoom) return false;
    if (next >= fat.size()) return false;
    next = fat[next];
    if (next > kLastRegularSector) return true;  // the end of the chain
  }
  return false;  // a chain longer than the file runs in a ring
}

bool WorkbookRecordsFitTheirStream(std::string_view bytes) {
  const std::size_t size = SectorSize(bytes);
  if (size == 0) return true;
  std::vector<std::uint32_t> fat;
  if (!ReadAllocationTable(bytes, size, fat)) return true;  // the directory check refuses it
  const std::vector<std::string_view> entries = DirectoryEntries(bytes, size, fat);
  if (entries.empty()) return true;
  std::string_view book;
  for (std::string_view entry : entries)
    if (entry[66] == 2 && (EntryNamed(entry, "Workbook") || EntryNamed(entry, "Book"))) {
      book = entry;
      break;
    }
  if (book.empty()) return true;  // no workbook stream: the library says so
  const std::uint32_t first = U32(book, 116);
  const std::uint64_t length = U32(book, 120);
  std::string stream;
  if (length < U32(bytes, 56)) {
    // A small stream lies in the mini stream of the root entry, in 64-byte
    // units chained by the mini allocation table.
    std::string mini, miniTableBytes;
    const std::string_view root = entries.front();
    const std::uint32_t miniTableSectors = U32(bytes, 64);
    if (!ReadChain(bytes, size, true, fat, U32(root, 116), U32(root, 120), mini) ||
        !ReadChain(bytes, size, true, fat, U32(bytes, 60), std::uint64_t{miniTableSectors} * size, miniTableBytes))
      return false;
    std::vector<std::uint32_t> miniTable(miniTableBytes.size() / 4);
    for (std::size_t i = 0; i < miniTable.size(); ++i) miniTable[i] = U32(miniTableBytes, 4 * i);
    if (!ReadChain(mini, 64, false, miniTable, first, length, stream)) return false;
  } else if (!ReadChain(bytes, size, true, fat, first, length, stream)) {
    return false;
  }
  // Every record (type, length, body) must end within the stream.
  std::size_t at = 0;
  while (at + 4 <= stream.size()) {
    const std::size_t body = U16(stream, at + 2);
    if (at + 4 + body > stream.size()) return false;
    at += 4 + body;
  }
  return true;
}
