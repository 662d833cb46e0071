#pragma once
// The character and paragraph format records that the rich-text views,
// the format bar, the ruler and the paragraph and tab dialogs pass among
// themselves, with the mask and effect bits of their fields. Lengths are
// twips. A field counts only when its mask bit is set: the format of a
// selection sets the bits of what the whole selection shares.
#include <array>
#include <cstdint>

#include "app/logic/CharFormatBits.h"
#include "app/logic/OptionRecords.h"

// A paragraph format: the start indent is where the first line begins,
// the offset where the other lines begin relative to it.
struct ParaFormatRecord {
  static constexpr std::uint32_t kStartIndent = 0x00000001;
  static constexpr std::uint32_t kRightIndent = 0x00000002;
  static constexpr std::uint32_t kOffset = 0x00000004;
  static constexpr std::uint32_t kAlignment = 0x00000008;
  static constexpr std::uint32_t kTabStops = 0x00000010;
  static constexpr std::uint32_t kNumbering = 0x00000020;
  static constexpr std::uint32_t kNumberingStart = 0x00008000;
  static constexpr int kMaxTabStops = 32;

  enum Alignment : std::int16_t { kLeft = 1, kRight = 2, kCenter = 3, kJustify = 4 };
  // 0 none, 1 bullet, 2 arabic numbers, 3 lower letters, 4 upper letters,
  // 5 lower roman, 6 upper roman.
  enum NumberingKind : std::int16_t { kNoNumbering = 0, kBullet = 1, kArabic = 2, kLowerLetter = 3,
                                      kUpperLetter = 4, kLowerRoman = 5, kUpperRoman = 6 };

  std::uint32_t dwMask = 0;
  std::int16_t wNumbering = kNoNumbering;
  std::int16_t wNumberingStart = 1;
  std::int32_t dxStartIndent = 0;
  std::int32_t dxRightIndent = 0;
  std::int32_t dxOffset = 0;
  std::int16_t wAlignment = kLeft;
  std::int16_t cTabCount = 0;
  std::array<std::int32_t, kMaxTabStops> rgxTabs{};
};

// The no-value length of length fields (an empty field).
inline constexpr int kNoLength = 0x7FFFFFFF;
