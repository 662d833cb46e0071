#pragma once
// The summary information of a drawing: an OLE property set (byte order
// word, format, OS version, class id, sections; each section a table of
// property ids and offsets, then the typed values) kept in the stream
// "\005SummaryInformation" of the drawing file's root storage.
//
// CPropValue is one property, CPropSection one section, CPropSet the set;
// CDocSummaryInfo is the set with its one SummaryInformation section and
// typed accessors. Reading takes any bytes: every count and offset is
// checked against the stream, and a property whose value cannot be read is
// dropped with a note instead of being kept half.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using FormatId = std::array<unsigned char, 16>;

// The SummaryInformation format id {F29F85E0-4FF9-1068-AB91-08002B27B3D9}.
extern const FormatId kSummaryInformationId;
// The stream name: U+0005 and "SummaryInformation".
extern const std::u16string kSummaryStreamName;

inline constexpr std::uint32_t kVtVector = 0x1000;

// The length of one element's value block of type (vector bit clear) at
// the start of bytes; false for an unsupported type or a block that does
// not fit.
bool PropertyBlockLength(std::uint32_t type, std::string_view bytes, std::size_t& length);
// Whether setting, writing and reading know the type.
bool IsSupportedPropertyType(std::uint32_t type);

class CPropValue {
 public:
  CPropValue() = default;
  // See Set.
  CPropValue(std::uint32_t id, const void* value, std::uint32_t type);

  // Copies the value into a new block: text kinds (8, 30, 66 to 69) are
  // given zero-terminated and get their byte count, wide text (31) as a
  // zero-terminated UTF-16 string with its character count, the other
  // counted kinds and vectors already in block form, fixed types as a
  // pointer to the value. False for an unsupported type.
  bool Set(std::uint32_t id, const void* value, std::uint32_t type);
  // The value: for counted text and the object kinds the bytes after the
  // count, for wide text the characters (size twice the count), for blob
  // kinds the count itself, for fixed types the value. Null when empty.
  const void* Get(std::uint32_t& size) const;

  std::uint32_t m_dwPropID = 0;
  std::uint32_t m_dwType = 0;
  std::string m_block;  // the value block as stored
};

class CPropSection {
 public:
  CPropSection() = default;
  explicit CPropSection(const FormatId& id) : m_formatId(id) {}

  void SetSectionId(const FormatId& id) { m_formatId = id; }
  const FormatId& GetFormatId() const { return m_formatId; }
  // Replaces the value of property id or appends the property.
  bool Set(std::uint32_t id, const void* value, std::uint32_t type);
  const void* Get(std::uint32_t id, std::uint32_t& size) const;
  CPropValue* FindProperty(std::uint32_t id);
  const CPropValue* FindProperty(std::uint32_t id) const;
  void RemoveAll();
  // Enters the lower-cased name; false when it is there already.
  bool AddPropertyName(std::uint32_t id, const std::string& name);

  // Appends the section to out (offsets count from the section's start).
  void SaveToStream(std::string& out);
  // Reads the section at offset start of stream; notes get a line for
  // each property dropped. False when the section's header or table does
  // not fit.
  bool LoadFromStream(std::string_view stream, std::size_t start, std::vector<std::string>& notes);

  const std::vector<CPropValue>& Properties() const { return m_properties; }
  const std::map<std::string, std::uint32_t>& Names() const { return m_names; }
  std::string m_strSectionName;

 private:
  FormatId m_formatId{};
  std::vector<CPropValue> m_properties;
  std::map<std::string, std::uint32_t> m_names;
};

class CPropSet {
 public:
  CPropSet();
  virtual ~CPropSet() = default;

  void SetFormatWord(std::uint16_t format) { m_wFormat = format; }
  void SetOSVersion(std::uint32_t version) { m_dwOsVersion = version; }
  void SetClassID(const FormatId& id) { m_classId = id; }
  CPropSection* FindSection(const FormatId& id);
  const CPropSection* FindSection(const FormatId& id) const;
  CPropSection* AddSection(const FormatId& id);
  void RemoveAll() { m_sections.clear(); }
  std::size_t SectionCount() const { return m_sections.size(); }

  std::string SaveToStream();
  // Replaces the sections by the stream's; false (with error) when its
  // header or a section does not fit. Properties dropped go to notes.
  bool LoadFromStream(std::string_view stream, std::string& error, std::vector<std::string>& notes);

 protected:
  std::uint16_t m_wByteOrder = 0xFFFE;
  std::uint16_t m_wFormat = 0;
  std::uint32_t m_dwOsVersion = 0;
  FormatId m_classId{};
  std::vector<CPropSection> m_sections;
};

// FILETIME: 100-nanosecond steps since 1601-01-01 UTC.
std::uint64_t FileTimeNow();

class CDocSummaryInfo : public CPropSet {
 public:
  enum PropertyId : std::uint32_t {
    kCodePage = 1,
    kTitle = 2,
    kSubject = 3,
    kAuthor = 4,
    kKeywords = 5,
    kComments = 6,
    kTemplate = 7,
    kLastAuthor = 8,
    kRevision = 9,
    kEditTime = 10,
    kLastPrinted = 11,
    kCreated = 12,
    kLastSaved = 13,
    kPageCount = 14,
    kWordCount = 15,
    kCharCount = 16,
    kAppName = 18,
    kSecurity = 0x80000002u,
  };

  CDocSummaryInfo();

  // Texts in UTF-8.
  void SetText(PropertyId id, const std::string& text);
  std::string GetText(PropertyId id) const;

  void IncrementRevision();
  void StartEditClock() { m_ftEditStart = FileTimeNow(); }
  void AddEditTime();
  // "%lu min" of the stored time plus the time since the clock started.
  std::string GetEditTimeText() const;
  std::string GetEditTimeTextAt(std::uint64_t now) const;
  void StampPrinted() { SetTime(kLastPrinted, FileTimeNow()); }
  void StampCreated() { SetTime(kCreated, FileTimeNow()); }
  void StampSaved() { SetTime(kLastSaved, FileTimeNow()); }
  void SetTime(PropertyId id, std::uint64_t fileTime);
  // 0 when absent.
  std::uint64_t GetTime(PropertyId id) const;
  void SetNumber(PropertyId id, std::uint32_t value);
  std::uint32_t GetNumber(PropertyId id) const;
  std::string GetNumberText(PropertyId id) const;
  void SetPageCountProperty(std::uint32_t pages) { SetNumber(kPageCount, pages); }
  std::uint64_t EditStart() const { return m_ftEditStart; }
  void SetEditStart(std::uint64_t start) { m_ftEditStart = start; }

  // The stream's bytes, and reading them over the values held. Reading
  // keeps the values held when the stream is damaged; notes name the
  // properties that were dropped.
  std::string Save() { return SaveToStream(); }
  bool Load(std::string_view stream, std::string& error, std::vector<std::string>& notes);

  CPropSection* Section() { return FindSection(kSummaryInformationId); }
  const CPropSection* Section() const { return FindSection(kSummaryInformationId); }

 private:
  std::uint64_t m_ftEditStart = 0;
};
