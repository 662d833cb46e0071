#pragma once
// The mask and effect bits of CharFormatRecord (OptionRecords.h): which
// fields of a character format count, and its effects. The rich-text
// views, the format bar and the forms that answer the bar share them.
#include <cstdint>

// CharFormatRecord (app/logic/OptionRecords.h) masks and effects.
namespace cfm {
inline constexpr std::uint32_t kBold = 0x00000001;
inline constexpr std::uint32_t kItalic = 0x00000002;
inline constexpr std::uint32_t kUnderline = 0x00000004;
inline constexpr std::uint32_t kStrikeOut = 0x00000008;
inline constexpr std::uint32_t kProtected = 0x00000010;
inline constexpr std::uint32_t kSubscript = 0x00010000;    // mask of both scripts: kSubscript | kSuperscript
inline constexpr std::uint32_t kSuperscript = 0x00020000;
inline constexpr std::uint32_t kCharSet = 0x08000000;
inline constexpr std::uint32_t kOffset = 0x10000000;
inline constexpr std::uint32_t kFace = 0x20000000;
inline constexpr std::uint32_t kColor = 0x40000000;
inline constexpr std::uint32_t kSize = 0x80000000;
}  // namespace cfm

namespace cfe {
inline constexpr std::uint32_t kBold = 0x00000001;
inline constexpr std::uint32_t kItalic = 0x00000002;
inline constexpr std::uint32_t kUnderline = 0x00000004;
inline constexpr std::uint32_t kStrikeOut = 0x00000008;
inline constexpr std::uint32_t kSubscript = 0x00010000;
inline constexpr std::uint32_t kSuperscript = 0x00020000;
inline constexpr std::uint32_t kAutoColor = 0x40000000;
}  // namespace cfe
