#pragma once
// The archive form of drawings and of their clipboard data: little-endian
// words and ints, counted strings, and tagged objects whose classes are
// named the first time they appear and referred to by number afterwards.
//
// Tags (16-bit): 0 null; 0xFFFF a new class follows (schema word, name
// length word, name bytes); 0x8000 | n the class of map entry n; 0x7FFF a
// 32-bit tag follows (0x80000000 | n a class, else an object) for numbers
// the 15 bits cannot hold; any other value n refers back to the object of
// map entry n. The map counts from 1; every new class and every new object
// takes the next number. Strings: a length byte, or 0xFF and a word, or
// 0xFF 0xFFFF and a dword; 0xFF 0xFFFE before the length marks UTF-16.
//
// The reader never reads past its bytes: every count is checked against
// what is left before anything is made of it, and the first failure stops
// the reading with its reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ArchiveReader {
 public:
  explicit ArchiveReader(std::string_view bytes) : m_bytes(bytes) {}

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }
  // Records the first failure; every read after it gives zeros.
  bool Fail(const std::string& reason);
  std::size_t Left() const { return ok() ? m_bytes.size() - m_at : 0; }
  std::size_t Position() const { return m_at; }

  std::uint8_t Byte();
  std::uint16_t Word();
  std::int16_t SignedWord() { return static_cast<std::int16_t>(Word()); }
  std::int32_t Int();
  std::uint32_t Dword();
  // n raw bytes (empty and failed when fewer are left).
  std::string_view Bytes(std::size_t n);
  // A string in UTF-8: UTF-16 strings are converted, byte strings taken as
  // UTF-8 when valid, else from the Chinese code page.
  std::string String();
  // An element count of a list: a word, or 0xFFFF and a dword; fails when
  // more elements are named than minBytesEach bytes apiece could hold.
  std::uint32_t Count(std::size_t minBytesEach);

  // A tag of an object. kind: what followed; className is set for a new or
  // known class, index for a back reference.
  enum class TagKind { kNull, kClass, kObjectReference };
  struct Tag {
    TagKind kind = TagKind::kNull;
    std::string className;
    std::uint32_t index = 0;  // back reference: the object's map number
  };
  // Reads a tag. A class must be one of allowed (and schema 0); a new
  // class takes a map number, and so does the object that follows a class
  // tag (NoteObject gives it its value).
  Tag ReadTag(const std::vector<std::string>& allowed);
  // Records the object read after a class tag under its map number.
  void NoteObject(void* object);
  // The object of a back reference, null when the number is no object.
  void* ObjectAt(std::uint32_t index) const;

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
  std::string m_error;
  // Map entries from 1: a class name, or an object (className empty).
  struct Entry {
    std::string className;
    void* object = nullptr;
  };
  std::vector<Entry> m_map{Entry{}};
  std::size_t m_pendingObject = 0;
};

class ArchiveWriter {
 public:
  const std::string& bytes() const { return m_out; }
  std::string take() { return std::move(m_out); }

  void Byte(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
  void Word(std::uint16_t v);
  void Int(std::int32_t v) { Dword(static_cast<std::uint32_t>(v)); }
  void Dword(std::uint32_t v);
  void Bytes(const void* data, std::size_t n) { m_out.append(static_cast<const char*>(data), n); }
  // Written as UTF-16 (readers of byte strings convert it themselves).
  void String(std::string_view utf8);
  void Count(std::uint32_t n);
  // The tag of a new object of className (the class named once, later by
  // its number); the object takes the next map number.
  void ObjectTag(const char* className, const void* object);
  // A back reference to an object written before; false when it was not.
  bool ObjectReference(const void* object);

 private:
  void Tag32(std::uint32_t value, bool isClass);
  std::string m_out;
  std::vector<std::pair<std::string, std::uint32_t>> m_classes;
  std::unordered_map<const void*, std::uint32_t> m_objects;
  std::uint32_t m_nMapCount = 1;
};
