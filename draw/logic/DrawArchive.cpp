/*
 * Turns bytes into values and tagged objects, and back. Reader and writer each keep a numbering of
 * classes and objects, and it matches only if both hand out numbers at the same moments: a new
 * class first, then the object after the class tag. All reads go through Bytes, the one place that
 * moves the position. A failed read gives zero or empty like real data may, so callers have to ask
 * ok() before trusting a result.
 */
#include "draw/logic/DrawArchive.h"

#include <algorithm>

#include "datafile/TextEncoding.h"
#include "datafile/workbook/Utf16Text.h"

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// Class names longer than this are refused, as the classes' own are short.
constexpr std::uint16_t kMaxClassName = 64;

}  // namespace

// Keeps the first reason, since later failures mostly follow from it. The reason must not be
// empty, because ok() takes an empty error as success. Returning false lets a caller fail and
// return in one statement.
bool ArchiveReader::Fail(const std::string& reason) {
  if (m_error.empty()) m_error = reason;
  return false;
}

std::string_view ArchiveReader::Bytes(std::size_t n) {
  if (!ok()) return {};
  // m_at never passes the end, so the subtraction cannot wrap; adding n to m_at instead could
  // overflow for a huge n.
  if (n > m_bytes.size() - m_at) {
    Fail("the data end in the middle of a value");
    return {};
  }
  // The part is a view into the caller's buffer, which has to outlive it.
  std::string_view part = m_bytes.substr(m_at, n);
  m_at += n;
  return part;
}

std::uint8_t ArchiveReader::Byte() {
  std::string_view b = Bytes(1);
  return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
}

std::uint16_t ArchiveReader::Word() {
  std::string_view b = Bytes(2);
  if (b.size() < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
}

std::uint32_t ArchiveReader::Dword() {
  std::string_view b = Bytes(4);
  if (b.size() < 4) return 0;
  std::uint32_t v = 0;
  // Starts with the last byte, the highest one: 78 56 34 12 becomes 0x12, 0x1234, 0x123456 and
  // then 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
  return v;
}

std::int32_t ArchiveReader::Int() { return static_cast<std::int32_t>(Dword()); }

// Widens the length step by step until a form fits. 05 means five bytes, FF 2C 01 means 300 bytes,
// and FF FE FF 03 means three UTF-16 units, thus six bytes.
std::string ArchiveReader::String() {
  bool wide = false;
  std::uint64_t length = Byte();
  if (length == 0xFF) {
    std::uint16_t w = Word();
    if (w == 0xFFFE) {
      wide = true;
      // After the UTF-16 mark the length starts over with its byte form.
      length = Byte();
      if (length == 0xFF) w = Word();
    }
    // Length is still 0xFF only when a word was read after it, so w holds that word in the wide
    // and the narrow case alike.
    if (length == 0xFF) {
      length = w;
      if (w == 0xFFFF) {
        length = Dword();
        if (length == 0xFFFFFFFFu) {
          Fail("a text is longer than the data");
          return {};
        }
      }
    }
  }
  // A length that could not be read came back as zero and must not pass for an empty string.
  if (!ok()) return {};
  // Counted in 64 bits, as doubling a 32-bit length could overflow.
  const std::uint64_t bytes = wide ? length * 2 : length;
  if (bytes > Left()) {
    Fail("a text is longer than the data");
    return {};
  }
  std::string_view raw = Bytes(static_cast<std::size_t>(bytes));
  if (!wide) return FileTextToUtf8(raw);
  std::u16string text;
  text.reserve(static_cast<std::size_t>(length));
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                         (static_cast<unsigned char>(raw[i + 1]) << 8)));
  return Utf16ToUtf8(text);
}

std::uint32_t ArchiveReader::Count(std::size_t minBytesEach) {
  std::uint32_t n = Word();
  if (n == 0xFFFF) n = Dword();
  if (!ok()) return 0;
  // Dividing avoids the overflow of n * minBytesEach. With 100 bytes left and 8 bytes each, 12
  // elements pass and 13 fail. A minimum of 0 turns the check off.
  if (minBytesEach > 0 && n > Left() / minBytesEach) {
    Fail("a list names more elements than the data hold");
    return 0;
  }
  return n;
}

// On a fresh map the first new class takes number 1 and its object 2. A later 0x8001 names that
// class again and its object takes 3, while a plain 2 refers back to the first object.
ArchiveReader::Tag ArchiveReader::ReadTag(const std::vector<std::string>& allowed) {
  Tag tag;
  m_pendingObject = 0;
  const std::uint16_t w = Word();
  if (!ok()) return tag;
  std::uint32_t classIndex = 0;
  if (w == kNullTag) return tag;
  if (w == kNewClassTag) {
    const std::uint16_t schema = Word();
    const std::uint16_t length = Word();
    if (!ok()) return tag;
    // The longest name accepted has 63 bytes.
    if (length == 0 || length >= kMaxClassName) {
      Fail("an object has a class name of a wrong length");
      return tag;
    }
    const std::string name(Bytes(length));
    if (!ok()) return tag;
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      Fail("an object of the unknown class \"" + name + "\"");
      return tag;
    }
    if (schema != 0) {
      Fail("an object of class " + name + " has an unknown version");
      return tag;
    }
    // The class is numbered before its object, in the order ObjectTag uses.
    m_map.push_back(Entry{name, nullptr});
    tag.kind = TagKind::kClass;
    tag.className = name;
  } else {
    std::uint32_t value = w;
    bool isClass = (w & kClassTag) != 0;
    if (w == kBigObjectTag) {
      value = Dword();
      if (!ok()) return tag;
      isClass = (value & kBigClassTag) != 0;
      value &= ~kBigClassTag;
    } else if (isClass) {
      value = w & ~kClassTag;
    }
    // Entry 0 is a placeholder that lets the numbers start at 1, so it can never be referred to.
    if (value == 0 || value >= m_map.size()) {
      Fail("an object refers to a part of the data not read yet");
      return tag;
    }
    if (isClass) {
      classIndex = value;
      if (m_map[classIndex].className.empty()) {
        Fail("an object names another object as its class");
        return tag;
      }
      if (std::find(allowed.begin(), allowed.end(), m_map[classIndex].className) == allowed.end()) {
        Fail("an object of class " + m_map[classIndex].className + " stands where it cannot");
        return tag;
      }
      tag.kind = TagKind::kClass;
      tag.className = m_map[classIndex].className;
    } else {
      // An entry's object is null until NoteObject fills it, so a reference to an object not yet
      // noted is refused as well.
      if (!m_map[value].className.empty() || !m_map[value].object) {
        Fail("an object refers to a class as an object");
        return tag;
      }
      tag.kind = TagKind::kObjectReference;
      tag.index = value;
      return tag;
    }
  }
  // The object that follows takes the next number.
  m_map.push_back(Entry{});
  // NoteObject has to be called before the next ReadTag, which resets this number. An object that
  // contains others is therefore noted before its contents are read.
  m_pendingObject = m_map.size() - 1;
  return tag;
}

// Does nothing when no class tag is waiting for its object. The map only borrows the pointer.
void ArchiveReader::NoteObject(void* object) {
  if (m_pendingObject && m_pendingObject < m_map.size()) m_map[m_pendingObject].object = object;
  m_pendingObject = 0;
}

// The pointer carries no type, so the caller must know or check what kind of object it gets.
void* ArchiveReader::ObjectAt(std::uint32_t index) const {
  if (index == 0 || index >= m_map.size() || !m_map[index].className.empty()) return nullptr;
  return m_map[index].object;
}

// --- writing

void ArchiveWriter::Word(std::uint16_t v) {
  m_out.push_back(static_cast<char>(v & 0xFF));
  m_out.push_back(static_cast<char>(v >> 8));
}

void ArchiveWriter::Dword(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void ArchiveWriter::String(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  // Counted in UTF-16 units, not characters: one outside the basic plane counts as two.
  const std::size_t n = text.size();
  Byte(0xFF);
  Word(0xFFFE);
  if (n < 255) {
    Byte(static_cast<std::uint8_t>(n));
  } else {
    Byte(0xFF);
    // 0xFFFE also takes the long form, so that as a word it stands only for the UTF-16 mark.
    if (n < 0xFFFE) {
      Word(static_cast<std::uint16_t>(n));
    } else {
      Word(0xFFFF);
      Dword(static_cast<std::uint32_t>(n));
    }
  }
  for (char16_t c : text) Word(static_cast<std::uint16_t>(c));
}

void ArchiveWriter::Count(std::uint32_t n) {
  // 0xFFFF itself needs the long form, since the reader takes that word as the announcement of a
  // dword.
  if (n < 0xFFFF) {
    Word(static_cast<std::uint16_t>(n));
  } else {
    Word(0xFFFF);
    Dword(n);
  }
}

void ArchiveWriter::Tag32(std::uint32_t value, bool isClass) {
  // 0x7FFE is the last number that fits a word: 0x7FFF announces a 32-bit tag, and with the class
  // bit it would become 0xFFFF, the mark of a new class.
  if (value < kBigObjectTag) {
    Word(static_cast<std::uint16_t>(isClass ? (kClassTag | value) : value));
  } else {
    Word(kBigObjectTag);
    Dword(isClass ? (kBigClassTag | value) : value);
  }
}

void ArchiveWriter::ObjectTag(const char* className, const void* object) {
  auto known = std::find_if(m_classes.begin(), m_classes.end(),
                            [className](const auto& entry) { return entry.first == className; });
  if (known != m_classes.end()) {
    Tag32(known->second, true);
  } else {
    const std::string name(className);
    Word(kNewClassTag);
    // Schema 0 is the only one ReadTag accepts.
    Word(0);
    Word(static_cast<std::uint16_t>(name.size()));
    Bytes(name.data(), name.size());
    // The class takes its number before the object does; swapping the two would shift every later
    // reference.
    m_classes.emplace_back(name, m_nMapCount++);
  }
  m_objects.emplace(object, m_nMapCount++);
}

// Objects are known by address, so each must stay alive until the writing ends; another one at a
// reused address would pass for the one already written. Call this before ObjectTag, which writes
// a new object even for a known address.
bool ArchiveWriter::ObjectReference(const void* object) {
  auto it = m_objects.find(object);
  if (it == m_objects.end()) return false;
  Tag32(it->second, false);
  return true;
}
