/*
 * Packs the head texts, period numbers and values of one series into a 1180-byte buffer and
 * unpacks them again. Writing zeroes the buffer first and then puts each piece at its fixed
 * offset, so bytes that no step writes stay zero, and the text writer relies on this for its
 * terminators. Reading uses the same offsets on a raw pointer that carries no length, so the
 * caller must supply enough bytes. Numbers move byte by byte through shifts, which keeps the
 * stored order independent of the host's.
 */
#include "datafile/numbrook/NumbrookRecord.h"

#include <cstring>
#include <string_view>

#include "datafile/TextEncoding.h"

namespace {

// Both members count bytes of the record; when writing, one byte of the width is kept for the
// terminating zero.
struct TextField {
  std::size_t offset;
  std::size_t width;
};
constexpr TextField kName{0, 20};
constexpr TextField kText20{20, 20};
constexpr TextField kText40{40, 46};
constexpr TextField kEmpty86{86, 10};
constexpr TextField kText96{96, 10};
constexpr TextField kText106{106, 10};
constexpr TextField kText116{116, 20};
constexpr std::size_t kBlanks136 = 136;
constexpr std::size_t kBlankCount = 30;
constexpr std::size_t kStartYear = 166;
constexpr std::size_t kStartSub = 168;
constexpr std::size_t kEndYear = 170;
constexpr std::size_t kEndSub = 172;
constexpr std::size_t kBlank174 = 174;
constexpr std::size_t kFrequency = 175;
constexpr std::size_t kTail176 = 176;

// Length of the longest start of a UTF-8 text that ends on a character.
std::size_t CharacterStart(std::string_view text, std::size_t length) {
  while (length > 0 && length < text.size() &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  return length;
}

// The text in the code page of Numbrook, cut on a character so
// that it and its terminator fit width bytes.
std::string StoredText(std::string_view text, std::size_t width) {
  std::size_t length = text.size();
  std::string bytes = Utf8ToGb18030(text);
  // The limit applies to the encoded bytes, but the cut is made in the UTF-8 text, so each shorter
  // start is encoded anew. Ten Chinese characters of 3 UTF-8 bytes take 20 bytes in GB18030, too
  // many for a 20-byte field; length goes from 30 to 29, CharacterStart moves it back to 27, and
  // nine characters give 18 bytes.
  while (bytes.size() > width - 1 && length > 0) {
    length = CharacterStart(text, length - 1);
    bytes = Utf8ToGb18030(text.substr(0, length));
  }
  return bytes.size() > width - 1 ? std::string() : bytes;
}

void PutText(NumbrookRecordBuffer& buffer, TextField field, std::string_view text) {
  const std::string bytes = StoredText(text, field.width);
  std::memcpy(buffer.data() + field.offset, bytes.data(), bytes.size());
}

// Keeps the low 16 bits, low byte first. A value of -1 is stored as FF FF, which reads back as -1
// through int16 but as 65535 where the word is taken unsigned, as for the start year.
void PutWord(NumbrookRecordBuffer& buffer, std::size_t offset, std::int32_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  buffer[offset] = static_cast<std::uint8_t>(word & 0xFF);
  buffer[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t GetWord(const std::uint8_t* record, std::size_t offset) {
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

void PutFloat(NumbrookRecordBuffer& buffer, std::size_t offset, double value) {
  const float number = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  for (int b = 0; b < 4; ++b) buffer[offset + b] = static_cast<std::uint8_t>(bits >> (8 * b));
}

// The field's bytes up to its first zero, as UTF-8.
std::string GetText(const std::uint8_t* record, TextField field) {
  const auto* begin = reinterpret_cast<const char*>(record + field.offset);
  const std::size_t length = strnlen(begin, field.width);
  return FileTextToUtf8(std::string_view(begin, length));
}

}  // namespace

void FillNumbrookRecord(NumbrookRecordBuffer& buffer, const NumbrookRecordTexts& texts,
                        const TimePeriod& period, std::int32_t frequency, const double* values,
                        std::int64_t count) {
  buffer.fill(0);
  PutText(buffer, kName, texts.name);
  PutText(buffer, kText20, texts.text20);
  PutText(buffer, kText40, texts.text40);
  PutText(buffer, kEmpty86, "");
  PutText(buffer, kText96, texts.text96);
  PutText(buffer, kText106, texts.text106);
  PutText(buffer, kText116, texts.text116);
  std::memset(buffer.data() + kBlanks136, ' ', kBlankCount);
  PutWord(buffer, kStartYear, period.startYear);
  PutWord(buffer, kStartSub, period.startSub);
  PutWord(buffer, kEndYear, period.endYear);
  PutWord(buffer, kEndSub, period.endSub);
  buffer[kBlank174] = ' ';
  buffer[kFrequency] = static_cast<std::uint8_t>(frequency & 0xFF);
  std::memcpy(buffer.data() + kTail176, "   ", 3);  // and the zero byte at 179
  // Values past the 250th would run over the end of the buffer; with fewer, the rest of the record
  // stays zero from the fill.
  if (count > kNumbrookRecordValues) count = kNumbrookRecordValues;
  for (std::int64_t i = 0; i < count; ++i)
    PutFloat(buffer, kNumbrookHeadBytes + 4 * static_cast<std::size_t>(i), values[i]);
}

NumbrookRecordHead ReadNumbrookRecordHead(const std::uint8_t* record) {
  NumbrookRecordHead head;
  head.texts.name = GetText(record, kName);
  head.texts.text20 = GetText(record, kText20);
  head.texts.text40 = GetText(record, kText40);
  head.texts.text96 = GetText(record, kText96);
  head.texts.text106 = GetText(record, kText106);
  head.texts.text116 = GetText(record, kText116);
  // Looks at the full width of the field, so bytes behind the text's terminator count too.
  for (std::size_t i = 0; i < kText40.width; ++i)
    if (record[kText40.offset + i] >= 0x80) head.text40IsPlain = false;
  head.startYear = GetWord(record, kStartYear);
  head.startSub = static_cast<std::int16_t>(GetWord(record, kStartSub));
  head.endYear = static_cast<std::int16_t>(GetWord(record, kEndYear));
  head.endSub = static_cast<std::int16_t>(GetWord(record, kEndSub));
  head.frequency = record[kFrequency];
  return head;
}

// The offset selects the layout: 180 for a full record, 8 for a multi record. Nothing is checked
// against the record's size; with offset 180 the last valid i is 249, which reads bytes 1176 to
// 1179.
double NumbrookRecordFloat(const std::uint8_t* record, std::size_t offset, std::int64_t i) {
  const std::size_t at = offset + 4 * static_cast<std::size_t>(i);
  std::uint32_t bits = 0;
  for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(record[at + b]) << (8 * b);
  float number = 0.0f;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}
