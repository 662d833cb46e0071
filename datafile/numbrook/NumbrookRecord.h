#pragma once
// The fixed-size series record of Numbrook data files: a
// 180-byte head of texts and period numbers, then the values as 32-bit
// floats. All numbers are little-endian. Data sets of the multi layout use a
// shorter record of values only (8 unused bytes, then the floats).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "matrix/TimePeriod.h"

inline constexpr std::size_t kNumbrookRecordBytes = 1180;
inline constexpr std::size_t kNumbrookHeadBytes = 180;
inline constexpr std::int64_t kNumbrookRecordValues = (kNumbrookRecordBytes - kNumbrookHeadBytes) / 4;  // 250
inline constexpr std::size_t kNumbrookMultiRecordBytes = 488;
inline constexpr std::size_t kNumbrookMultiHeadBytes = 8;
inline constexpr std::int64_t kNumbrookMultiRecordValues = 120;

using NumbrookRecordBuffer = std::array<std::uint8_t, kNumbrookRecordBytes>;

// The texts of a record's head, as UTF-8 (stored in the Chinese code page).
struct NumbrookRecordTexts {
  std::string name;       // offset 0, 20 bytes
  std::string text20;     // offset 20, 20 bytes (line 2 of the series' text)
  std::string text40;     // offset 40, 46 bytes (line 1)
  std::string text96;     // offset 96, 10 bytes (line 4)
  std::string text106;    // offset 106, 10 bytes (line 5)
  std::string text116;    // offset 116, 20 bytes (line 3)
};

// The head of a record as read: texts cut at their terminators, the period
// numbers as stored (start year unsigned, the others signed).
struct NumbrookRecordHead {
  NumbrookRecordTexts texts;
  bool text40IsPlain = true;  // none of the 46 bytes at offset 40 is 0x80 or above
  std::int32_t startYear = 0;
  std::int32_t startSub = 0;
  std::int32_t endYear = 0;
  std::int32_t endSub = 0;
  std::int32_t frequency = 0;  // the byte at offset 175
};

// Fills the whole buffer: the head from texts, period and frequency byte, and
// count values from offset 180 (count at most kNumbrookRecordValues; the
// caller checks). Texts are cut so that text and terminator fit their field.
void FillNumbrookRecord(NumbrookRecordBuffer& buffer, const NumbrookRecordTexts& texts,
                        const TimePeriod& period, std::int32_t frequency, const double* values,
                        std::int64_t count);

// The head of a record of kNumbrookRecordBytes bytes.
NumbrookRecordHead ReadNumbrookRecordHead(const std::uint8_t* record);

// The i-th float from offset of the record (little-endian).
double NumbrookRecordFloat(const std::uint8_t* record, std::size_t offset, std::int64_t i);
