#pragma once
// Compound files (structured storage): a tree of named storages and
// streams inside one file, as drawings and workbooks made on Windows are.
//
// ReadCompoundFile takes the whole tree out of the file's bytes; every
// sector number, chain, size and directory link is checked against the
// file before it is used, so a damaged or hostile file gives an error and
// never a read past the bytes. EncodeCompoundFile lays a tree out as a new
// file (version 3, 512-byte sectors). Reading a file and encoding its tree
// again keeps every stream's bytes, every storage's class id, state bits
// and times; only the placement of sectors may change.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CompoundEntry {
  enum class Kind : std::uint8_t { kStorage, kStream };

  Kind kind = Kind::kStorage;
  std::u16string name;
  std::string data;                       // a stream's bytes
  std::vector<CompoundEntry> children;    // a storage's entries, in directory order
  std::array<unsigned char, 16> classId{};
  std::uint32_t stateBits = 0;
  std::uint64_t createdTime = 0;          // FILETIME, 0 when not set
  std::uint64_t modifiedTime = 0;

  bool IsStream() const { return kind == Kind::kStream; }
  bool IsStorage() const { return kind == Kind::kStorage; }

  // The child of that name (names compare as the format does: without
  // regard to the case of ASCII and Latin letters); null when none.
  const CompoundEntry* Find(std::u16string_view childName) const;
  CompoundEntry* Find(std::u16string_view childName);
  // Puts a stream or storage of that name in place of one that is there
  // already, or appends it; returns the child.
  CompoundEntry& SetStream(std::u16string_view childName, std::string bytes);
  CompoundEntry& SetStorage(std::u16string_view childName);
  // Removes the child of that name; false when there is none.
  bool Remove(std::u16string_view childName);
};

// True when the bytes start with the compound-file signature.
bool IsCompoundFile(std::string_view bytes);

// Reads the tree of a compound file into root (the root storage). False
// with a short reason in error when the file is no compound file or a part
// of it lies outside the file, runs in a ring or contradicts itself.
bool ReadCompoundFile(std::string_view bytes, CompoundEntry& root, std::string& error);

// The bytes of a compound file holding the tree below root (root's own
// class id, state bits and times are those of the root entry).
std::string EncodeCompoundFile(const CompoundEntry& root);

// The name comparison of directory entries: shorter names first, then by
// the upper-case form of each UTF-16 unit.
int CompareCompoundNames(std::u16string_view a, std::u16string_view b);
