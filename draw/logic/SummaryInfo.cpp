/*
 * Holds a document's summary information and converts it to and from the property set stream of a
 * compound file. Each value is kept as the bytes it has in the stream, without type and padding,
 * so saving mostly copies blocks and loading mostly checks lengths. A set holds sections and a
 * section holds properties, and each level writes its table first and fills in the offsets once
 * the data behind it is placed. The summary class on top reads and sets single properties by type
 * and measures editing time from a start time it keeps outside the stream.
 */
#include "draw/logic/SummaryInfo.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "datafile/TextEncoding.h"
#include "draw/logic/DrawMessages.h"

// The bytes stand in stream order; they are copied and compared as they are.
const FormatId kSummaryInformationId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                        0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
// The leading control character is part of the stream's name, as is usual for property sets in
// compound files.
const std::u16string kSummaryStreamName = u"\u0005SummaryInformation";

namespace {

constexpr std::uint32_t kUtf8CodePage = 65001;

// Puts the value together lowest byte first, whatever the machine's own order. The caller must
// have checked that four bytes are there.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Overwrites four bytes reserved earlier; the string must already reach past them.
void PatchU32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The counted types that Set takes as a zero-terminated text. The other counted ones are handed
// over as a finished block.
bool IsCountedText(std::uint32_t t) { return t == 8 || t == 30 || (t >= 66 && t <= 69); }
bool IsCountedBytes(std::uint32_t t) {
  return t == 8 || t == 30 || t == 65 || (t >= 66 && t <= 71) || (t >= 73 && t <= 75);
}

// The largest size_t stands for no fixed size. Zero cannot serve for that, because type 0 is valid
// and has no bytes, so callers compare with -1.
std::size_t FixedSize(std::uint32_t t) {
  switch (t) {
    case 0: return 0;
    case 2:
    case 11: return 2;
    case 3:
    case 4: return 4;
    case 5:
    case 6:
    case 7:
    case 20:
    case 64: return 8;
    case 72: return 16;
    default: return static_cast<std::size_t>(-1);
  }
}

std::string DroppedNote(std::uint32_t id) { return drawmsg::Text(drawmsg::kDroppedProperty, id); }

std::string Lower(std::string s) {
  // Changes ASCII letters only, so the bytes of UTF-8 characters stay intact.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// The vector flag is ignored here, so a vector counts as supported when its element type is.
bool IsSupportedPropertyType(std::uint32_t type) {
  const std::uint32_t t = type & ~kVtVector;
  return FixedSize(t) != static_cast<std::size_t>(-1) || IsCountedBytes(t) || t == 31;
}

// Gives the bytes a single value takes, without type or padding. A count of 6 means 4 + 6 = 10
// bytes for counted bytes, and 4 + 12 = 16 for type 31, whose count is in UTF-16 units. Vectors
// are refused; the section loader steps through their elements with this function.
bool PropertyBlockLength(std::uint32_t type, std::string_view bytes, std::size_t& length) {
  if (type & kVtVector) return false;
  const std::size_t fixed = FixedSize(type);
  if (fixed != static_cast<std::size_t>(-1)) {
    length = fixed;
    return bytes.size() >= fixed;
  }
  if (!IsCountedBytes(type) && type != 31) return false;
  if (bytes.size() < 4) return false;
  const std::uint64_t count = ReadU32(bytes, 0);
  // Doubled in 64 bits, so a huge count from a file cannot wrap round to a small one and pass the
  // test below.
  const std::uint64_t body = type == 31 ? count * 2 : count;
  if (body > bytes.size() - 4) return false;
  length = static_cast<std::size_t>(4 + body);
  return true;
}

// --- one property

CPropValue::CPropValue(std::uint32_t id, const void* value, std::uint32_t type) { Set(id, value, type); }

bool CPropValue::Set(std::uint32_t id, const void* value, std::uint32_t type) {
  if (!IsSupportedPropertyType(type)) return false;
  // The block is built aside and stored at the end, so a refused type or a missing value leaves
  // the property as it was.
  std::string block;
  const std::uint32_t t = type & ~kVtVector;
  // For these types value points to a string_view, not to the data itself, and the bytes are taken
  // unchecked. Null gives an empty block.
  if (type & kVtVector || (IsCountedBytes(t) && !IsCountedText(t))) {
    // Given in block form, as a string_view of its bytes.
    if (value) {
      const auto* view = static_cast<const std::string_view*>(value);
      block.assign(view->data(), view->size());
    }
  } else if (IsCountedText(t)) {
    const char* text = value ? static_cast<const char*>(value) : "";
    // The count includes the closing zero: the text "0" becomes a count of 2, the digit and a zero
    // byte. Null is stored like an empty text, with a count of 1.
    const std::size_t n = std::strlen(text) + 1;
    PutU32(block, static_cast<std::uint32_t>(n));
    block.append(text, n);
  } else if (t == 31) {
    const char16_t* text = value ? static_cast<const char16_t*>(value) : u"";
    std::size_t n = 0;
    while (text[n]) ++n;
    ++n;
    // Counted in UTF-16 units with the closing zero, not in bytes.
    PutU32(block, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) PutU16(block, static_cast<std::uint16_t>(text[i]));
  } else if (FixedSize(t) > 0) {
    // A number or time has no natural default, so null is refused here, unlike for texts. Type 0
    // passes by this branch and keeps an empty block.
    if (!value) return false;
    block.assign(static_cast<const char*>(value), FixedSize(t));
  }
  m_dwPropID = id;
  m_dwType = type;
  m_block = std::move(block);
  return true;
}

// The pointer leads into the property's own block, so it holds only until the property is set
// again or goes away. Null with size 0 means that there is no data.
const void* CPropValue::Get(std::uint32_t& size) const {
  size = 0;
  if (m_block.empty()) return nullptr;
  const std::uint32_t t = m_dwType;
  if (!(t & kVtVector) && m_block.size() >= 4) {
    const std::uint32_t count = ReadU32(m_block, 0);
    // Skips the count, so the caller gets the text itself; the size still includes the closing
    // zero.
    if (IsCountedText(t) || t == 71 || t == 73 || t == 74) {
      size = count;
      return m_block.data() + 4;
    }
    if (t == 31) {
      size = count * 2;
      return m_block.data() + 4;
    }
    if (t == 65 || t == 70 || t == 75) {
      size = count;
      return m_block.data();
    }
  }
  // Fixed-size values and vectors are handed out as the whole block, a vector with its element
  // count in front.
  size = static_cast<std::uint32_t>(m_block.size());
  return m_block.data();
}

// --- one section

CPropValue* CPropSection::FindProperty(std::uint32_t id) {
  for (CPropValue& p : m_properties)
    if (p.m_dwPropID == id) return &p;
  return nullptr;
}

const CPropValue* CPropSection::FindProperty(std::uint32_t id) const {
  for (const CPropValue& p : m_properties)
    if (p.m_dwPropID == id) return &p;
  return nullptr;
}

bool CPropSection::Set(std::uint32_t id, const void* value, std::uint32_t type) {
  // An existing property is changed in place and so keeps its position in the stream; a new one
  // joins the end only if its value was accepted.
  if (CPropValue* existing = FindProperty(id)) return existing->Set(id, value, type);
  CPropValue property;
  if (!property.Set(id, value, type)) return false;
  m_properties.push_back(std::move(property));
  return true;
}

const void* CPropSection::Get(std::uint32_t id, std::uint32_t& size) const {
  const CPropValue* p = FindProperty(id);
  if (!p) {
    size = 0;
    return nullptr;
  }
  return p->Get(size);
}

void CPropSection::RemoveAll() { m_properties.clear(); }

bool CPropSection::AddPropertyName(std::uint32_t id, const std::string& name) {
  // Names are kept in lower case, so two that differ only in ASCII case collide. The first id
  // stays and the result is false.
  return m_names.emplace(Lower(name), id).second;
}

// Writes the section's size, the property count, a table of id and offset pairs, and then the
// values. Offsets count from the section's start: with 3 properties the first value lies at 8 + 3
// x 8 = 32. The function is not const because it may add the dictionary property.
void CPropSection::SaveToStream(std::string& out) {
  // The dictionary is a property of its own, written where it stands.
  if (!FindProperty(0)) Set(0, nullptr, 0);
  const std::size_t start = out.size();
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(m_properties.size()));
  const std::size_t table = out.size();
  // Reserves the table with zeros; each pair is filled in when its value's place is known.
  out.append(8 * m_properties.size(), '\0');
  for (std::size_t i = 0; i < m_properties.size(); ++i) {
    const CPropValue& p = m_properties[i];
    PatchU32(out, table + 8 * i, p.m_dwPropID);
    PatchU32(out, table + 8 * i + 4, static_cast<std::uint32_t>(out.size() - start));
    if (p.m_dwPropID == 0) {
      auto entry = [&out](std::uint32_t id, const std::string& name) {
        // The byte count includes the closing zero and is held to 255.
        const std::size_t n = std::min<std::size_t>(name.size() + 1, 255);
        PutU32(out, id);
        PutU32(out, static_cast<std::uint32_t>(n));
        std::string bytes = name;
        bytes.push_back('\0');
        out.append(bytes, 0, n);
      };
      // One more than the names, because the section's own name goes first under id 0. The loader
      // recognises it by that place and id.
      PutU32(out, static_cast<std::uint32_t>(m_names.size() + 1));
      entry(0, m_strSectionName);
      for (const auto& [name, id] : m_names) entry(id, name);
      continue;
    }
    PutU32(out, p.m_dwType);
    out += p.m_block;
    // Fills up to a multiple of four: a block of 6 bytes gets 2 zeros, one of 8 gets none. The
    // padding is not part of the block, so loading does not keep it.
    out.append((4 - p.m_block.size() % 4) % 4, '\0');
  }
  // The size is known only now and includes the eight header bytes.
  PatchU32(out, start, static_cast<std::uint32_t>(out.size() - start));
}

// False is returned only when the header or the property table does not fit. A single unreadable
// property is left out with a note and the rest of the section is still read.
bool CPropSection::LoadFromStream(std::string_view stream, std::size_t start, std::vector<std::string>& notes) {
  RemoveAll();
  m_names.clear();
  m_strSectionName.clear();
  // The first test has to come first, since the subtraction would wrap for a start beyond the end.
  if (start > stream.size() || stream.size() - start < 8) return false;
  // Offsets stay within the section as its header gives it and within the
  // stream.
  const std::uint32_t declared = ReadU32(stream, start);
  // A declared size that is too small or reaches past the stream is set aside, and the stream's
  // end bounds the section instead.
  const std::size_t end = declared >= 8 && declared <= stream.size() - start ? start + declared : stream.size();
  const std::uint32_t count = ReadU32(stream, start + 4);
  // Dividing the room instead of multiplying the count keeps a huge count from overflowing. It
  // also ensures that every table entry read below lies inside the section.
  if (count > (end - start - 8) / 8) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = start + 8 + 8 * static_cast<std::size_t>(i);
    const std::uint32_t id = ReadU32(stream, entry);
    const std::uint32_t offset = ReadU32(stream, entry + 4);
    if (offset >= end - start) {
      notes.push_back(DroppedNote(id));
      continue;
    }
    std::string_view rest = stream.substr(start + offset, end - start - offset);
    if (id == 0) {
      // The dictionary: entries of id, byte count and name bytes.
      bool whole = rest.size() >= 4;
      const std::uint32_t entries = whole ? ReadU32(rest, 0) : 0;
      std::size_t at = 4;
      // The position never passes the end of rest: it starts at 4 only when four bytes are there,
      // and each step is tested before it is taken. The subtractions below therefore cannot wrap.
      for (std::uint32_t k = 0; whole && k < entries; ++k) {
        if (rest.size() - at < 8) {
          whole = false;
          break;
        }
        const std::uint32_t nameId = ReadU32(rest, at);
        const std::uint32_t length = ReadU32(rest, at + 4);
        at += 8;
        if (length > rest.size() - at) {
          whole = false;
          break;
        }
        std::string name(rest.substr(at, length));
        at += length;
        while (!name.empty() && name.back() == '\0') name.pop_back();
        name = FileTextToUtf8(name);
        // Only the first entry can name the section; a later one with id 0 is taken as an ordinary
        // name.
        if (k == 0 && nameId == 0) {
          m_strSectionName = name;
        } else {
          AddPropertyName(nameId, name);
        }
      }
      // Names read before the break are kept; the note only tells that the dictionary was
      // incomplete.
      if (!whole) notes.push_back(DroppedNote(0));
      // Holds the dictionary's place among the properties, so that saving writes it in the same
      // position.
      if (!FindProperty(0)) Set(0, nullptr, 0);
      continue;
    }
    if (rest.size() < 4) {
      notes.push_back(DroppedNote(id));
      continue;
    }
    const std::uint32_t type = ReadU32(rest, 0);
    std::string_view body = rest.substr(4);
    std::size_t length = 0;
    bool readable = IsSupportedPropertyType(type);
    if (readable && (type & kVtVector)) {
      // A count, then the elements one after the other.
      readable = body.size() >= 4;
      const std::uint32_t elements = readable ? ReadU32(body, 0) : 0;
      // Every element takes at least one byte, so the count is bounded by
      // the bytes left; elements of no size (empty, null) make no vector.
      if (readable && elements > body.size() - 4) readable = false;
      std::size_t at = 4;
      for (std::uint32_t k = 0; readable && k < elements; ++k) {
        std::size_t one = 0;
        // An element that takes no bytes ends the vector as unreadable; otherwise a large count
        // could keep the loop running without moving forward.
        readable = PropertyBlockLength(type & ~kVtVector, body.substr(at), one) && one > 0;
        at += one;
      }
      // The length covers the count and all elements, so the vector is stored and written back as
      // one block.
      length = at;
    } else if (readable) {
      readable = PropertyBlockLength(type, body, length);
    }
    if (!readable) {
      notes.push_back(DroppedNote(id));
      continue;
    }
    // When an id occurs twice, the later value replaces the earlier one in its place.
    CPropValue* p = FindProperty(id);
    if (!p) {
      m_properties.emplace_back();
      p = &m_properties.back();
    }
    p->m_dwPropID = id;
    p->m_dwType = type;
    p->m_block.assign(body.substr(0, length));
  }
  return true;
}

// --- the set

CPropSet::CPropSet() {
  // The low word is the version of the system that wrote the set, the
  // high word 2 the platform of 32-bit systems.
  m_dwOsVersion = (2u << 16) | 0x0A00u;
}

CPropSection* CPropSet::FindSection(const FormatId& id) {
  for (CPropSection& s : m_sections)
    if (s.GetFormatId() == id) return &s;
  return nullptr;
}

const CPropSection* CPropSet::FindSection(const FormatId& id) const {
  for (const CPropSection& s : m_sections)
    if (s.GetFormatId() == id) return &s;
  return nullptr;
}

CPropSection* CPropSet::AddSection(const FormatId& id) {
  // Asking again for the same format id gives the section already there, with its properties.
  if (CPropSection* existing = FindSection(id)) return existing;
  m_sections.emplace_back(id);
  return &m_sections.back();
}

// The header takes 2 + 2 + 4 + 16 + 4 = 28 bytes and each section entry 20, an id of 16 and an
// offset of 4. With one section its data starts at 48. These offsets count from the start of the
// stream, unlike those inside a section.
std::string CPropSet::SaveToStream() {
  std::string out;
  PutU16(out, m_wByteOrder);
  PutU16(out, m_wFormat);
  PutU32(out, m_dwOsVersion);
  out.append(reinterpret_cast<const char*>(m_classId.data()), m_classId.size());
  PutU32(out, static_cast<std::uint32_t>(m_sections.size()));
  const std::size_t table = out.size();
  out.append(20 * m_sections.size(), '\0');
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const std::size_t offset = out.size();
    m_sections[i].SaveToStream(out);
    // The address is taken after the section has been written, because appending may move the
    // string's memory.
    std::memcpy(&out[table + 20 * i], m_sections[i].GetFormatId().data(), 16);
    PatchU32(out, table + 20 * i + 16, static_cast<std::uint32_t>(offset));
  }
  return out;
}

bool CPropSet::LoadFromStream(std::string_view stream, std::string& error, std::vector<std::string>& notes) {
  // The old sections go before anything is checked, so a failed load leaves none.
  // CDocSummaryInfo::Load reads into a separate object for this reason.
  RemoveAll();
  if (stream.size() < 28) {
    error = "the summary information is shorter than its header";
    return false;
  }
  m_wByteOrder = ReadU16(stream, 0);
  m_wFormat = ReadU16(stream, 2);
  m_dwOsVersion = ReadU32(stream, 4);
  std::memcpy(m_classId.data(), stream.data() + 8, 16);
  const std::uint32_t sections = ReadU32(stream, 24);
  // Keeps the section table inside the stream without multiplying the count: 48 bytes allow (48 -
  // 28) / 20 = 1 section.
  if (sections > (stream.size() - 28) / 20) {
    error = "the summary information names more sections than it holds";
    return false;
  }
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::size_t entry = 28 + 20 * static_cast<std::size_t>(i);
    FormatId id;
    std::memcpy(id.data(), stream.data() + entry, 16);
    const std::uint32_t offset = ReadU32(stream, entry + 16);
    CPropSection section(id);
    // The offset comes straight from the stream; the section checks it against the stream's length
    // before reading.
    if (!section.LoadFromStream(stream, offset, notes)) {
      error = "a section of the summary information lies outside its stream";
      RemoveAll();
      return false;
    }
    m_sections.push_back(std::move(section));
  }
  return true;
}

// --- the summary information

std::uint64_t FileTimeNow() {
  using namespace std::chrono;
  // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
  const auto since1970 = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // Ten units of 100 ns make a microsecond, and the constant is the 11644473600 seconds in those
  // units. The start of 1970 thus gives exactly 116444736000000000.
  return static_cast<std::uint64_t>(since1970) * 10u + 116444736000000000ull;
}

CDocSummaryInfo::CDocSummaryInfo() {
  SetClassID(kSummaryInformationId);
  CPropSection* s = AddSection(kSummaryInformationId);
  // The property is a signed 16-bit number, so 65001 is held as -535; the two bytes stored are the
  // same.
  const std::int16_t codePage = static_cast<std::int16_t>(kUtf8CodePage);
  s->Set(kCodePage, &codePage, 2);
  for (PropertyId id : {kTitle, kSubject, kAuthor, kKeywords, kComments, kTemplate, kLastAuthor})
    s->Set(id, "", 30);
  s->Set(kRevision, "0", 30);
  const std::uint64_t zero64 = 0;
  for (PropertyId id : {kEditTime, kLastPrinted, kLastSaved, kCreated}) s->Set(id, &zero64, 64);
  const std::uint32_t zero32 = 0;
  for (PropertyId id : {kPageCount, kWordCount, kCharCount}) s->Set(id, &zero32, 3);
  s->Set(kAppName, "", 30);
  s->Set(kSecurity, &zero32, 3);
}

void CDocSummaryInfo::SetText(PropertyId id, const std::string& text) {
  // Always stored as type 30, even if the file had the property as type 31. The text ends at its
  // first zero byte, and without a summary section nothing happens.
  if (CPropSection* s = Section()) s->Set(id, text.c_str(), 30);
}

// A missing property and one that is not a text both give an empty string, so the caller cannot
// tell them from an empty text.
std::string CDocSummaryInfo::GetText(PropertyId id) const {
  const CPropSection* s = Section();
  const CPropValue* p = s ? s->FindProperty(id) : nullptr;
  if (!p) return {};
  std::uint32_t size = 0;
  const void* value = p->Get(size);
  if (!value) return {};
  if (p->m_dwType == 31) {
    std::u16string wide;
    const auto* bytes = static_cast<const unsigned char*>(value);
    // Each unit is put together from two bytes, low one first, since the block is plain bytes with
    // no promise of alignment. A leftover odd byte is ignored.
    for (std::uint32_t i = 0; i + 1 < size; i += 2)
      wide.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    while (!wide.empty() && wide.back() == 0) wide.pop_back();
    std::string utf8;
    for (char16_t c : wide) {
      if (c < 0x80) {
        utf8.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return utf8;
  }
  if (!IsCountedText(p->m_dwType)) return {};
  std::string text(static_cast<const char*>(value), size);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  // Texts of files written on Windows are in the Chinese code page.
  return FileTextToUtf8(text);
}

void CDocSummaryInfo::IncrementRevision() {
  const std::string text = GetText(kRevision);
  unsigned long revision = 0;
  // Reads the leading digits only: "12a" becomes "13", and an empty or non-numeric text becomes
  // "1".
  for (char c : text) {
    if (c < '0' || c > '9') break;
    revision = revision * 10 + static_cast<unsigned long>(c - '0');
    if (revision > 0xFFFFFFFFul) revision = 0xFFFFFFFFul;
  }
  if (revision < 0xFFFFFFFFul) ++revision;
  SetText(kRevision, std::to_string(revision));
}

void CDocSummaryInfo::SetTime(PropertyId id, std::uint64_t fileTime) {
  if (CPropSection* s = Section()) s->Set(id, &fileTime, 64);
}

std::uint64_t CDocSummaryInfo::GetTime(PropertyId id) const {
  const CPropSection* s = Section();
  const CPropValue* p = s ? s->FindProperty(id) : nullptr;
  // A loaded file may hold another type under this id, so type and length are both checked before
  // eight bytes are read. Anything else counts as 0.
  if (!p || p->m_dwType != 64 || p->m_block.size() != 8) return 0;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p->m_block[static_cast<std::size_t>(i)]);
  return v;
}

void CDocSummaryInfo::AddEditTime() {
  const std::uint64_t now = FileTimeNow();
  // A clock set back behind the start gives 0 instead of a huge unsigned difference.
  const std::uint64_t elapsed = now > m_ftEditStart ? now - m_ftEditStart : 0;
  // Adds to the stored total and leaves m_ftEditStart alone, so a second call counts from the same
  // start again.
  SetTime(kEditTime, GetTime(kEditTime) + elapsed);
}

std::string CDocSummaryInfo::GetEditTimeTextAt(std::uint64_t now) const {
  const std::uint64_t elapsed = now > m_ftEditStart ? now - m_ftEditStart : 0;
  // A minute is 600000000 units of 100 ns, and parts of a minute are dropped: 90 seconds show as 1
  // min. The running span is only added for display; the stored total does not change.
  const unsigned long minutes = static_cast<unsigned long>((GetTime(kEditTime) + elapsed) / 600000000ull);
  return std::to_string(minutes) + " min";
}

std::string CDocSummaryInfo::GetEditTimeText() const { return GetEditTimeTextAt(FileTimeNow()); }

void CDocSummaryInfo::SetNumber(PropertyId id, std::uint32_t value) {
  if (CPropSection* s = Section()) s->Set(id, &value, 3);
}

std::uint32_t CDocSummaryInfo::GetNumber(PropertyId id) const {
  const CPropSection* s = Section();
  const CPropValue* p = s ? s->FindProperty(id) : nullptr;
  // Zero stands for a missing property as well as for a stored 0.
  if (!p || p->m_dwType != 3 || p->m_block.size() != 4) return 0;
  return ReadU32(p->m_block, 0);
}

std::string CDocSummaryInfo::GetNumberText(PropertyId id) const { return std::to_string(GetNumber(id)); }

bool CDocSummaryInfo::Load(std::string_view stream, std::string& error, std::vector<std::string>& notes) {
  // The stored values replace the defaults; a damaged stream leaves them.
  CDocSummaryInfo read;
  // The start of the editing session is not in the stream, so it is carried over by hand before
  // the new object replaces this one.
  read.m_ftEditStart = m_ftEditStart;
  // Loading clears the defaults the constructor set, so a property absent from the stream is
  // absent afterwards too and reads as empty or 0. Notes gathered before a failure stay in the
  // caller's list.
  if (!read.LoadFromStream(stream, error, notes)) return false;
  // SetText and the other setters do nothing without this section, so a set that lacks it is
  // refused and the present values stay.
  if (!read.Section()) {
    error = "the summary information has no summary section";
    return false;
  }
  *this = std::move(read);
  return true;
}
