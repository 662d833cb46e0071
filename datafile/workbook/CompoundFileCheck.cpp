#include "datafile/workbook/CompoundFileCheck.h"

#include <cstdint>
#include <cstring>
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

}  // namespace

bool CompoundDirectoryIsSound(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return true;
  const std::uint16_t shift = U16(bytes, 30);
  if (shift != 9 && shift != 12) return true;  // the library refuses such a header itself
  const std::size_t size = std::size_t{1} << shift;
  const std::size_t perSector = size / 4;
  const std::size_t sectors = bytes.size() / size + 1;

  // The sectors of the allocation table: those the header lists, then the
  // chain of further lists. Every walk is bounded by the sectors the file has.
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
  // Every sector of the table and of the directory must lie within the
  // file: the library takes a sector number beyond it as given and may
  // read a directory from elsewhere.
  std::vector<std::uint32_t> fat;
  for (std::uint32_t s : fatSectors) {
    if (s > kLastRegularSector) continue;
    const std::string_view part = Sector(bytes, s, size);
    if (part.empty()) return false;
    if (fat.size() <= sectors)
      for (std::size_t i = 0; i < perSector; ++i) fat.push_back(U32(part, 4 * i));
  }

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
