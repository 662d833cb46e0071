/*
 * Turns the bytes of a compound file into a tree of CompoundEntry nodes and lays such a tree out
 * as bytes again. Reader loads the header, the allocation table, the directory and the mini stream
 * in that order, then walks the directory from entry 0 and copies the streams into their nodes.
 * Its marks for used sectors, mini sectors and entries last for the whole read, so a ring or an
 * overlap ends in an error. Writer first numbers the entries in Flatten, then assigns sectors in
 * Place, then writes everything in Bytes in exactly the sequence Place assumed.
 */
#include "datafile/compound/CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "datafile/workbook/LittleEndianBytes.h"

namespace {

using le::Get16;
using le::Get32;

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
// Larger values are marks in the allocation table rather than sector numbers, so Sector gives
// nothing for them.
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9u;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFCu;
constexpr std::uint32_t kFatSector = 0xFFFFFFFDu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
// The same bits as kFreeSector, but used for directory links, where it means that there is no
// sibling or child.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
// The list fills the header exactly: it starts at byte 76, and 109 numbers of 4 bytes end at byte
// 512.
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kMiniSectorBytes = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;

// Header fields.
constexpr std::size_t kMajorVersion = 26;
constexpr std::size_t kByteOrder = 28;
constexpr std::size_t kSectorShift = 30;
constexpr std::size_t kMiniSectorShift = 32;
constexpr std::size_t kFatSectorCount = 44;
constexpr std::size_t kFirstDirectorySector = 48;
constexpr std::size_t kMiniCutoffField = 56;
constexpr std::size_t kFirstMiniFatSector = 60;
constexpr std::size_t kMiniFatSectorCount = 64;
constexpr std::size_t kFirstDifatSector = 68;
constexpr std::size_t kDifatSectorCount = 72;
constexpr std::size_t kHeaderDifat = 76;

// Directory entry fields.
constexpr std::size_t kNameLength = 64;
constexpr std::size_t kType = 66;
constexpr std::size_t kLeft = 68;
constexpr std::size_t kRight = 72;
constexpr std::size_t kChild = 76;
constexpr std::size_t kClassId = 80;
constexpr std::size_t kStateBits = 96;
constexpr std::size_t kCreated = 100;
constexpr std::size_t kModified = 108;
constexpr std::size_t kStart = 116;
constexpr std::size_t kSize = 120;

constexpr int kTypeStorage = 1;
constexpr int kTypeStream = 2;
constexpr int kTypeRoot = 5;

// The low word comes first, as in all numbers of the format.
std::uint64_t Get64(std::string_view bytes, std::size_t at) {
  return Get32(bytes, at) | (static_cast<std::uint64_t>(Get32(bytes, at + 4)) << 32);
}

char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  // Lower-case Latin-1 letters lie 32 above their capitals. 0xF7 is the division sign and has no
  // case, and 0xFF is outside the range because its capital is not in Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

// ---- reading ----------------------------------------------------------------

class Reader {
 public:
  // Only a view is kept, so the caller's bytes must stay alive until Read returns.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // Some writers end the file within its last sector; the missing bytes
  // read as zeros.
  void PadLastSector(std::size_t sectorBytes) {
    if (bytes_.size() % sectorBytes == 0) return;
    padded_.assign(bytes_);
    // With 512-byte sectors a file of 1300 bytes grows to (2 + 1) * 512 = 1536.
    padded_.resize((bytes_.size() / sectorBytes + 1) * sectorBytes, '\0');
    bytes_ = padded_;
  }

  // error is written only on failure. root stays untouched if the tables cannot be read, but may
  // hold part of the tree when a later entry fails.
  bool Read(CompoundEntry& root, std::string& error) {
    const bool ok = ReadAll(root);
    if (!ok) error = error_;
    return ok;
  }

 private:
  bool Fail(const char* why) {
    error_ = why;
    return false;
  }

  // Sector i of the file; empty when it lies past the end.
  std::string_view Sector(std::uint32_t i) const {
    if (i > kLastRegularSector) return {};
    // The header takes up the first sector's space, so sector 0 starts one sector into the file:
    // at 512 in version 3, at 4096 in version 4. The sum is done in 64 bits because a large sector
    // number would overflow 32.
    const std::uint64_t at = (static_cast<std::uint64_t>(i) + 1) * sectorBytes_;
    if (at + sectorBytes_ > bytes_.size()) return {};
    return bytes_.substr(static_cast<std::size_t>(at), sectorBytes_);
  }

  bool ReadHeader() {
    // The size test must come first: the header fields are read at fixed offsets below 512.
    if (!IsCompoundFile(bytes_) || bytes_.size() < kHeaderBytes) return Fail("not a compound file");
    if (Get16(bytes_, kByteOrder) != 0xFFFE) return Fail("unknown byte order");
    const std::uint16_t shift = Get16(bytes_, kSectorShift);
    const std::uint16_t major = Get16(bytes_, kMajorVersion);
    // The shift is the power of two of the sector size, 9 for 512 bytes and 12 for 4096, and each
    // version permits just one of them.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) return Fail("unknown sector size");
    if (Get16(bytes_, kMiniSectorShift) != 6) return Fail("unknown mini sector size");
    sectorBytes_ = std::size_t{1} << shift;
    version4_ = major == 4;
    miniCutoff_ = Get32(bytes_, kMiniCutoffField);
    if (miniCutoff_ != kMiniStreamCutoff) return Fail("unknown mini stream cutoff");
    PadLastSector(sectorBytes_);
    // Counts the sectors after the header: 2560 bytes in 512-byte sectors give 4. Padding has made
    // the file at least one whole sector long, so the subtraction cannot go below zero.
    sectorCount_ = bytes_.size() / sectorBytes_ - 1;
    used_.assign(sectorCount_, false);
    return true;
  }

  // Marks a sector as taken by a chain; a sector that two chains share (or
  // that one chain visits twice) makes the file unreadable.
  bool Take(std::uint32_t sector) {
    if (sector >= used_.size()) return Fail("sector outside the file");
    if (used_[sector]) return Fail("sector used twice");
    used_[sector] = true;
    return true;
  }

  // Builds fat_ in two steps: first the numbers of the sectors that hold the table, from the
  // header and then from the chained list sectors, then the table's contents. The declared count
  // is held against the file size before anything is collected, which bounds the memory used.
  bool ReadAllocationTable() {
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t declared = Get32(bytes_, kFatSectorCount);
    if (declared > sectorCount_) return Fail("allocation table larger than the file");
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < declared; ++i) {
      fatSectors.push_back(Get32(bytes_, kHeaderDifat + 4 * i));
    }
    const std::size_t perSector = sectorBytes_ / 4;
    std::uint32_t next = Get32(bytes_, kFirstDifatSector);
    const std::uint32_t difatSectors = Get32(bytes_, kDifatSectorCount);
    if (difatSectors > sectorCount_) return Fail("allocation list larger than the file");
    for (std::uint32_t d = 0; d < difatSectors && fatSectors.size() < declared; ++d) {
      const std::string_view list = Sector(next);
      if (list.empty()) return Fail("allocation list outside the file");
      if (!Take(next)) return false;
      // The last slot of a list sector is not a table sector but the link to the next list sector,
      // so only perSector - 1 slots are read here.
      for (std::size_t k = 0; k + 1 < perSector && fatSectors.size() < declared; ++k)
        fatSectors.push_back(Get32(list, 4 * k));
      next = Get32(list, 4 * (perSector - 1));
    }
    if (fatSectors.size() < declared) return Fail("allocation table incomplete");
    fat_.clear();
    fat_.reserve(fatSectors.size() * perSector);
    // The order matters, because a position in fat_ is a sector number: with 128 entries per
    // sector, entry 5 of the second table sector describes sector 133.
    for (std::uint32_t s : fatSectors) {
      const std::string_view part = Sector(s);
      if (part.empty()) return Fail("allocation table outside the file");
      if (!Take(s)) return false;
      for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(Get32(part, 4 * i));
    }
    return true;
  }

  // The bytes of the chain of regular sectors from first: length bytes, or
  // with length unknown (npos) the whole chain up to its end mark.
  bool ReadChain(std::uint32_t first, std::uint64_t length, std::string& out) {
    out.clear();
    // A false length is refused before any copying. The unknown length is npos, the largest value,
    // and has to be excepted from this test.
    if (length != std::string::npos && length > bytes_.size()) return Fail("stream larger than the file");
    std::uint32_t next = first;
    // The loop ends even on a ring of links, since Take refuses a sector on its second visit.
    while (length == std::string::npos || out.size() < length) {
      if (next == kEndOfChain && length == std::string::npos) return true;
      const std::string_view part = Sector(next);
      // An end mark that comes before length bytes are read also lands here, as Sector gives
      // nothing for marks.
      if (part.empty() || next >= fat_.size()) return Fail("chain leaves the file");
      if (!Take(next)) return false;
      if (length == std::string::npos) {
        out.append(part);
      } else {
        // The last sector is cut to what is still missing: a stream of 5000 bytes takes 9 whole
        // sectors of 512 and 392 bytes of the tenth.
        out.append(part.substr(0, std::min<std::uint64_t>(part.size(), length - out.size())));
      }
      next = fat_[next];
    }
    return true;
  }

  bool ReadMiniParts() {
    const std::uint32_t miniFatSectors = Get32(bytes_, kMiniFatSectorCount);
    // Without a mini allocation table miniFat_ stays empty, and a later small stream that is not
    // empty fails in ReadMiniChain.
    if (miniFatSectors == 0) return true;
    if (miniFatSectors > sectorCount_) return Fail("mini allocation table larger than the file");
    std::string table;
    if (!ReadChain(Get32(bytes_, kFirstMiniFatSector), std::uint64_t{miniFatSectors} * sectorBytes_, table))
      return false;
    miniFat_.resize(table.size() / 4);
    for (std::size_t i = 0; i < miniFat_.size(); ++i) miniFat_[i] = Get32(table, 4 * i);
    miniUsed_.assign(miniFat_.size(), false);
    return true;
  }

  // Works like ReadChain, one level down: the sectors are 64-byte pieces of miniStream_, the links
  // come from miniFat_, and miniUsed_ plays the part of Take. miniStream_ must therefore have been
  // read before the first stream entry.
  bool ReadMiniChain(std::uint32_t first, std::uint64_t length, std::string& out) {
    out.clear();
    if (length > miniStream_.size()) return Fail("stream larger than the mini stream");
    std::uint32_t next = first;
    while (out.size() < length) {
      if (next >= miniFat_.size()) return Fail("mini chain leaves the mini stream");
      const std::uint64_t at = std::uint64_t{next} * kMiniSectorBytes;
      if (at >= miniStream_.size()) return Fail("mini chain leaves the mini stream");
      if (miniUsed_[next]) return Fail("mini sector used twice");
      miniUsed_[next] = true;
      const std::size_t take = static_cast<std::size_t>(
          std::min<std::uint64_t>({kMiniSectorBytes, length - out.size(), miniStream_.size() - at}));
      out.append(miniStream_, static_cast<std::size_t>(at), take);
      next = miniFat_[next];
    }
    return true;
  }

  // index must be below entryCount_. The view points into directory_, which must not change while
  // entries are in use.
  std::string_view Entry(std::uint32_t index) const {
    return std::string_view(directory_).substr(std::size_t{index} * kEntryBytes, kEntryBytes);
  }

  bool EntryName(std::string_view entry, std::u16string& name) {
    // The length is in bytes and counts the closing zero, so a name of 10 units has length 22. The
    // loop below stops at that zero and leaves it out of the name.
    const std::uint16_t length = Get16(entry, kNameLength);
    if (length > 64 || length % 2 != 0) return Fail("directory entry name too long");
    name.clear();
    for (std::size_t i = 0; i < length / 2u; ++i) {
      const char16_t c = Get16(entry, 2 * i);
      if (c == 0) break;
      name.push_back(c);
    }
    return true;
  }

  std::uint64_t StreamSize(std::string_view entry) const {
    // Version 3 files keep only 32 bits; the high word may hold anything.
    return version4_ ? Get64(entry, kSize) : Get32(entry, kSize);
  }

  // Fills one node from its directory entry. A storage goes on to ReadChildren, which calls back
  // here for each child, so the two recurse together with depth counting the storages. Entry 0
  // comes in through ReadAll and is treated as a storage.
  bool FillEntry(std::uint32_t index, CompoundEntry& out, int depth) {
    const std::string_view entry = Entry(index);
    const int type = static_cast<unsigned char>(entry[kType]);
    if (!EntryName(entry, out.name)) return false;
    std::memcpy(out.classId.data(), entry.data() + kClassId, 16);
    out.stateBits = Get32(entry, kStateBits);
    out.createdTime = Get64(entry, kCreated);
    out.modifiedTime = Get64(entry, kModified);
    if (type == kTypeStream) {
      out.kind = CompoundEntry::Kind::kStream;
      const std::uint64_t size = StreamSize(entry);
      // An empty stream owns no sector, so its start field is not looked at.
      if (size == 0) return true;
      // The size alone decides where a stream lives: 4095 bytes are in the mini stream, 4096 in
      // regular sectors.
      if (size < miniCutoff_) return ReadMiniChain(Get32(entry, kStart), size, out.data);
      return ReadChain(Get32(entry, kStart), size, out.data);
    }
    if (type != kTypeStorage && type != kTypeRoot) return Fail("unknown directory entry type");
    out.kind = CompoundEntry::Kind::kStorage;
    return ReadChildren(Get32(entry, kChild), out, depth + 1);
  }

  // The entries of one storage: the binary tree of siblings below its
  // child link, in order. Each entry may sit at one place of the tree only.
  bool ReadChildren(std::uint32_t top, CompoundEntry& storage, int depth) {
    // visited_ already stops rings; this limit keeps a long chain of nested storages from using up
    // the call stack.
    if (depth > 64) return Fail("storages nested too deep");
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> stack;
    std::uint32_t at = top;
    // Walks the tree in order with its own stack, so a tree that is one long line of siblings does
    // not deepen the recursion. Left links are followed to the end, then a node is taken and its
    // right side begun: a top entry 2 with left 1 and right 3 gives 1, 2, 3.
    while (at != kNoEntry || !stack.empty()) {
      while (at != kNoEntry) {
        if (at >= entryCount_) return Fail("directory link outside the directory");
        // visited_ covers the whole directory and not just this storage, so an entry cannot belong
        // to two storages either.
        if (visited_[at]) return Fail("directory entry linked twice");
        visited_[at] = true;
        stack.push_back(at);
        at = Get32(Entry(at), kLeft);
      }
      const std::uint32_t node = stack.back();
      stack.pop_back();
      order.push_back(node);
      at = Get32(Entry(node), kRight);
    }
    for (std::uint32_t index : order) {
      const int type = static_cast<unsigned char>(Entry(index)[kType]);
      if (type == 0) continue;  // an unused entry in the tree holds nothing
      if (type == kTypeRoot) return Fail("root entry inside a storage");
      CompoundEntry child;
      if (!FillEntry(index, child, depth)) return false;
      storage.children.push_back(std::move(child));
    }
    return true;
  }

  bool ReadAll(CompoundEntry& root) {
    if (!ReadHeader() || !ReadAllocationTable()) return false;
    // The directory's length is not taken from the header, so its chain is followed to the end
    // mark.
    if (!ReadChain(Get32(bytes_, kFirstDirectorySector), std::string::npos, directory_)) return false;
    entryCount_ = static_cast<std::uint32_t>(directory_.size() / kEntryBytes);
    if (entryCount_ == 0) return Fail("empty directory");
    const std::string_view rootEntry = Entry(0);
    if (static_cast<unsigned char>(rootEntry[kType]) != kTypeRoot) return Fail("no root entry");
    if (!ReadMiniParts()) return false;
    // The root entry's start and size describe the mini stream. It is read as a regular chain
    // however small it is, because it is the container of the mini sectors, and it has to be there
    // before FillEntry meets a small stream.
    const std::uint64_t miniSize = StreamSize(rootEntry);
    if (miniSize > 0 && !ReadChain(Get32(rootEntry, kStart), miniSize, miniStream_)) return false;
    visited_.assign(entryCount_, false);
    // The root counts as visited from the start, so a link back to it is an error.
    visited_[0] = true;
    root = CompoundEntry{};
    return FillEntry(0, root, 0);
  }

  std::string_view bytes_;
  // Owns the bytes once padding was needed; bytes_ then points into it, so it must not change
  // after that.
  std::string padded_;
  std::size_t sectorBytes_ = 512;
  bool version4_ = false;
  std::uint32_t miniCutoff_ = kMiniStreamCutoff;
  std::size_t sectorCount_ = 0;
  // One flag for each sector after the header, shared by the table, directory, mini and stream
  // chains.
  std::vector<bool> used_;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<bool> miniUsed_;
  std::string miniStream_;
  std::string directory_;
  std::uint32_t entryCount_ = 0;
  std::vector<bool> visited_;
  std::string error_;
};

// ---- writing ----------------------------------------------------------------

struct FlatEntry {
  // Points into the caller's tree, which must not change or go away until the bytes are written.
  const CompoundEntry* source;
  int type;
  std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
  bool red = false;
  std::uint32_t start = kEndOfChain;
  std::uint64_t size = 0;
};

// Rounds up to whole sectors: 513 bytes in sectors of 512 give 1024 / 512 = 2, and 0 bytes give 0.
std::size_t Sectors(std::size_t bytes, std::size_t size) { return (bytes + size - 1) / size; }

// Encodes one tree per object, since Encode adds to entries_ without clearing it. The index in
// entries_ is the entry's number in the directory, so entries keep their order once Flatten has
// placed them.
class Writer {
 public:
  std::string Encode(const CompoundEntry& root) {
    entries_.push_back(FlatEntry{&root, kTypeRoot});
    Flatten(0);
    Place();
    return Bytes();
  }

 private:
  // Gives every storage's children entries and links them as a balanced
  // tree in name order: the nodes of the deepest level red, all others
  // black, which keeps every path equally black.
  void Flatten(std::size_t storageIndex) {
    // This reference goes to the source tree and not into entries_, so it survives the growth of
    // entries_ below.
    const CompoundEntry& storage = *entries_[storageIndex].source;
    std::vector<const CompoundEntry*> sorted;
    for (const CompoundEntry& child : storage.children) sorted.push_back(&child);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CompoundEntry* a, const CompoundEntry* b) {
      return CompareCompoundNames(a->name, b->name) < 0;
    });
    // All siblings are appended before any of their own children, so they have consecutive numbers
    // and the sorted position mid is simply entry first + mid.
    const std::uint32_t first = static_cast<std::uint32_t>(entries_.size());
    for (const CompoundEntry* child : sorted)
      entries_.push_back(FlatEntry{child, child->IsStream() ? kTypeStream : kTypeStorage});
    int maxDepth = 0;
    // Halving gives the depth of the lowest level: 6 goes to 3 and then 1, so maxDepth is 2.
    for (std::size_t n = sorted.size(); n > 1; n /= 2) ++maxDepth;
    std::function<std::uint32_t(std::size_t, std::size_t, int)> build =
        [&](std::size_t lo, std::size_t hi, int depth) -> std::uint32_t {
      if (lo >= hi) return kNoEntry;
      // The middle entry becomes the parent of both halves, so smaller names lie to its left and
      // larger ones to its right, as a search by name needs. The two halves differ by at most one
      // entry, so only the lowest level can have gaps.
      const std::size_t mid = lo + (hi - lo) / 2;
      const std::uint32_t index = first + static_cast<std::uint32_t>(mid);
      entries_[index].left = build(lo, mid, depth + 1);
      entries_[index].right = build(mid + 1, hi, depth + 1);
      // Six siblings have three nodes at depth 2, and these become red. Seven fill that level
      // completely, so all of them can stay black.
      entries_[index].red = depth == maxDepth && maxDepth > 0 && !IsPerfect(sorted.size());
      return index;
    };
    entries_[storageIndex].child = build(0, sorted.size(), 0);
    // Recursion waits until the links of this level are set; a nested storage appends its children
    // after all entries made so far.
    for (std::size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i]->IsStorage()) Flatten(first + i);
  }

  // True for 1, 3, 7, 15 and so on, the counts that fill every level: 7 & 8 is 0, while 6 & 7 is
  // 6.
  static bool IsPerfect(std::size_t n) { return ((n + 1) & n) == 0; }

  // Sector numbers of every part, in file order: the large streams, the
  // mini stream, its allocation table, the directory, the allocation
  // table and its list sectors.
  void Place() {
    std::uint32_t sector = 0;
    std::uint32_t miniSector = 0;
    // Starts at 1 because entry 0 is the root, whose start and size are set at the end from the
    // mini stream.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      FlatEntry& e = entries_[i];
      if (e.type != kTypeStream) continue;
      e.size = e.source->data.size();
      if (e.size == 0) continue;
      // Must be the same limit as in the header and in Bytes, because a reader judges by the size
      // alone which table a start number belongs to.
      if (e.size < kMiniStreamCutoff) {
        e.start = miniSector;
        miniSector += static_cast<std::uint32_t>(Sectors(e.size, kMiniSectorBytes));
      } else {
        e.start = sector;
        sector += static_cast<std::uint32_t>(Sectors(e.size, kSectorBytes));
      }
    }
    miniSectors_ = miniSector;
    largeSectors_ = sector;
    // Nine mini sectors are 576 bytes and so take two regular sectors.
    miniStreamSectors_ = Sectors(miniSectors_ * kMiniSectorBytes, kSectorBytes);
    miniFatSectors_ = Sectors(miniSectors_ * 4, kSectorBytes);
    directorySectors_ = Sectors(entries_.size() * kEntryBytes, kSectorBytes);
    const std::size_t fixed = largeSectors_ + miniStreamSectors_ + miniFatSectors_ + directorySectors_;
    fatSectors_ = 1;
    difatSectors_ = 0;
    // The allocation table must also describe its own sectors and the list sectors, so its size
    // depends on itself and is repeated until it settles. With 127 other sectors one table sector
    // is enough, as 127 + 1 = 128; with 128 others the first pass asks for 2, and the second
    // confirms it.
    for (;;) {
      const std::size_t needFat = Sectors(fixed + fatSectors_ + difatSectors_, kSectorBytes / 4);
      const std::size_t needDifat =
          needFat > kHeaderDifatEntries ? Sectors(needFat - kHeaderDifatEntries, kSectorBytes / 4 - 1) : 0;
      if (needFat == fatSectors_ && needDifat == difatSectors_) break;
      fatSectors_ = needFat;
      difatSectors_ = needDifat;
    }
    firstMiniStream_ = static_cast<std::uint32_t>(largeSectors_);
    firstMiniFat_ = firstMiniStream_ + static_cast<std::uint32_t>(miniStreamSectors_);
    firstDirectory_ = firstMiniFat_ + static_cast<std::uint32_t>(miniFatSectors_);
    firstFat_ = firstDirectory_ + static_cast<std::uint32_t>(directorySectors_);
    firstDifat_ = firstFat_ + static_cast<std::uint32_t>(fatSectors_);
    // Without small streams the root has no chain and a size of zero.
    entries_[0].start = miniSectors_ ? firstMiniStream_ : kEndOfChain;
    entries_[0].size = miniSectors_ * kMiniSectorBytes;
  }

  std::string Bytes() {
    // The table is made of whole sectors; slots past the last sector of the file keep the free
    // mark.
    std::vector<std::uint32_t> fat(fatSectors_ * (kSectorBytes / 4), kFreeSector);
    // Links count consecutive slots from first: first 3 and count 3 give 4, 5 and the end mark. A
    // count of 0 writes nothing, so parts that are absent need no test.
    auto chain = [&](std::vector<std::uint32_t>& table, std::uint32_t first, std::size_t count) {
      for (std::size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 == count ? kEndOfChain : first + static_cast<std::uint32_t>(i) + 1;
    };
    std::vector<std::uint32_t> miniFat(miniFatSectors_ * (kSectorBytes / 4), kFreeSector);
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const FlatEntry& e = entries_[i];
      if (e.type != kTypeStream || e.size == 0) continue;
      if (e.size < kMiniStreamCutoff) {
        chain(miniFat, e.start, Sectors(e.size, kMiniSectorBytes));
      } else {
        chain(fat, e.start, Sectors(e.size, kSectorBytes));
      }
    }
    chain(fat, firstMiniStream_, miniStreamSectors_);
    chain(fat, firstMiniFat_, miniFatSectors_);
    chain(fat, firstDirectory_, directorySectors_);
    // The table's own sectors form no chain; the header and the list sectors name them, and the
    // marks here only show them as taken.
    for (std::size_t i = 0; i < fatSectors_; ++i) fat[firstFat_ + i] = kFatSector;
    for (std::size_t i = 0; i < difatSectors_; ++i) fat[firstDifat_ + i] = kDifatSector;

    std::string file;
    file.reserve(kSectorBytes * (1 + firstDifat_ + difatSectors_));
    WriteHeader(file);
    // Fills up to the next sector boundary, measured from behind the header, and adds nothing when
    // the file is already there.
    auto pad = [&]() { file.resize(kSectorBytes + Sectors(file.size() - kSectorBytes, kSectorBytes) * kSectorBytes, '\0'); };
    // This loop and the next must visit entries in the same order as Place, since the start
    // numbers were given out by position and are not checked again here.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const FlatEntry& e = entries_[i];
      if (e.type == kTypeStream && e.size >= kMiniStreamCutoff) {
        file += e.source->data;
        pad();
      }
    }
    const std::size_t miniStart = file.size();
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const FlatEntry& e = entries_[i];
      if (e.type == kTypeStream && e.size > 0 && e.size < kMiniStreamCutoff) {
        file += e.source->data;
        // Every small stream begins on a 64-byte step counted from miniStart, so a stream of 100
        // bytes takes up 128.
        file.resize(miniStart + Sectors(file.size() - miniStart, kMiniSectorBytes) * kMiniSectorBytes, '\0');
      }
    }
    pad();
    for (std::uint32_t v : miniFat) le::Put32(file, v);
    for (const FlatEntry& e : entries_) WriteEntry(file, e);
    // A directory sector holds four entries, so 5 entries take two sectors and need 3 unused ones
    // to fill them.
    for (std::size_t i = entries_.size(); i < directorySectors_ * (kSectorBytes / kEntryBytes); ++i)
      WriteUnusedEntry(file);
    for (std::uint32_t v : fat) le::Put32(file, v);
    for (std::size_t d = 0; d < difatSectors_; ++d) {
      for (std::size_t k = 0; k < kSectorBytes / 4 - 1; ++k) {
        // Continues the numbering where the header's list stops: the first list sector begins with
        // table sector 109, the second with 109 + 127 = 236.
        const std::size_t index = kHeaderDifatEntries + d * (kSectorBytes / 4 - 1) + k;
        le::Put32(file, index < fatSectors_ ? firstFat_ + static_cast<std::uint32_t>(index) : kFreeSector);
      }
      // The last slot links to the next list sector, in the same place where ReadAllocationTable
      // looks for it.
      le::Put32(file, d + 1 < difatSectors_ ? firstDifat_ + static_cast<std::uint32_t>(d) + 1 : kEndOfChain);
    }
    return file;
  }

  // The fields have no offsets of their own here: their order and widths must add up to the
  // constants above, with the list beginning at byte 76 and the header ending at 512. The sector
  // numbers come from Place, which must have run.
  void WriteHeader(std::string& file) const {
    file.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    file.append(16, '\0');
    le::Put16(file, 0x003E);
    le::Put16(file, 3);
    le::Put16(file, 0xFFFE);
    le::Put16(file, 9);
    le::Put16(file, 6);
    file.append(6, '\0');
    le::Put32(file, 0);  // directory sector count: 0 in version 3
    le::Put32(file, static_cast<std::uint32_t>(fatSectors_));
    le::Put32(file, firstDirectory_);
    le::Put32(file, 0);
    le::Put32(file, kMiniStreamCutoff);
    le::Put32(file, miniFatSectors_ ? firstMiniFat_ : kEndOfChain);
    le::Put32(file, static_cast<std::uint32_t>(miniFatSectors_));
    le::Put32(file, difatSectors_ ? firstDifat_ : kEndOfChain);
    le::Put32(file, static_cast<std::uint32_t>(difatSectors_));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
      le::Put32(file, i < fatSectors_ ? firstFat_ + static_cast<std::uint32_t>(i) : kFreeSector);
  }

  static void Put64(std::string& out, std::uint64_t v) {
    le::Put32(out, static_cast<std::uint32_t>(v));
    le::Put32(out, static_cast<std::uint32_t>(v >> 32));
  }

  static void WriteEntry(std::string& out, const FlatEntry& e) {
    const CompoundEntry& s = *e.source;
    const std::size_t at = out.size();
    // The name field has room for 32 units, one of them the closing zero, so longer names are cut
    // to 31.
    const std::size_t units = std::min<std::size_t>(s.name.size(), 31);
    for (std::size_t i = 0; i < units; ++i) le::Put16(out, s.name[i]);
    out.resize(at + 64, '\0');
    le::Put16(out, static_cast<std::uint32_t>((units + 1) * 2));
    out.push_back(static_cast<char>(e.type));
    // The colour byte is 0 for red and 1 for black.
    out.push_back(static_cast<char>(e.red ? 0 : 1));
    le::Put32(out, e.left);
    le::Put32(out, e.right);
    le::Put32(out, e.child);
    out.append(reinterpret_cast<const char*>(s.classId.data()), 16);
    le::Put32(out, s.stateBits);
    Put64(out, s.createdTime);
    Put64(out, s.modifiedTime);
    // Plain storages own no bytes and get zeros, while the root keeps the start and size of the
    // mini stream.
    le::Put32(out, e.type == kTypeStorage ? 0 : e.start);
    Put64(out, e.type == kTypeStorage ? 0 : e.size);
  }

  // A type byte of 0 marks the entry as unused, and its three links are set to none, because 0
  // would point to the root. The parts add up to 68 + 12 + 48 = 128 bytes.
  static void WriteUnusedEntry(std::string& out) {
    out.append(kLeft, '\0');
    le::Put32(out, kNoEntry);
    le::Put32(out, kNoEntry);
    le::Put32(out, kNoEntry);
    out.append(kEntryBytes - kClassId, '\0');
  }

  static constexpr std::size_t kSectorBytes = 512;
  std::vector<FlatEntry> entries_;
  std::size_t largeSectors_ = 0, miniSectors_ = 0, miniStreamSectors_ = 0, miniFatSectors_ = 0;
  std::size_t directorySectors_ = 0, fatSectors_ = 0, difatSectors_ = 0;
  // The first sector number of each part; each equals the previous one plus that part's count, in
  // the order of writing.
  std::uint32_t firstMiniStream_ = 0, firstMiniFat_ = 0, firstDirectory_ = 0, firstFat_ = 0, firstDifat_ = 0;
};

}  // namespace

int CompareCompoundNames(std::u16string_view a, std::u16string_view b) {
  // Length decides before any letter, so "Z" comes before "aa". Only names of equal length are
  // compared unit by unit, where "abc" equals "ABC".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperUnit(a[i]), y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

const CompoundEntry* CompoundEntry::Find(std::u16string_view childName) const {
  for (const CompoundEntry& child : children)
    if (CompareCompoundNames(child.name, childName) == 0) return &child;
  return nullptr;
}

CompoundEntry* CompoundEntry::Find(std::u16string_view childName) {
  // The cast only takes away the const added for the call, since this object itself is not const.
  return const_cast<CompoundEntry*>(static_cast<const CompoundEntry*>(this)->Find(childName));
}

// An existing child keeps its place in children but loses everything else, including its class id,
// times and, if it was a storage, its own children. The returned reference holds only until
// children grows or loses an entry.
CompoundEntry& CompoundEntry::SetStream(std::u16string_view childName, std::string bytes) {
  CompoundEntry* child = Find(childName);
  if (!child) child = &children.emplace_back();
  *child = CompoundEntry{};
  child->kind = Kind::kStream;
  child->name = std::u16string(childName);
  child->data = std::move(bytes);
  return *child;
}

// Replacing gives an empty storage, even when one of that name with children was there.
CompoundEntry& CompoundEntry::SetStorage(std::u16string_view childName) {
  CompoundEntry* child = Find(childName);
  if (!child) child = &children.emplace_back();
  *child = CompoundEntry{};
  child->kind = Kind::kStorage;
  child->name = std::u16string(childName);
  return *child;
}

bool CompoundEntry::Remove(std::u16string_view childName) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (CompareCompoundNames(it->name, childName) == 0) {
      // Erasing moves the later children down, so pointers from Find to them no longer fit.
      children.erase(it);
      return true;
    }
  }
  return false;
}

bool IsCompoundFile(std::string_view bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool ReadCompoundFile(std::string_view bytes, CompoundEntry& root, std::string& error) {
  return Reader(bytes).Read(root, error);
}

// Takes a fresh Writer for each call, so no entries of an earlier tree remain.
std::string EncodeCompoundFile(const CompoundEntry& root) { return Writer().Encode(root); }
