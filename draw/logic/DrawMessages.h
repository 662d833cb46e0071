#pragma once
// The drawing editor's own messages: templates of the string table filled
// printf-style (texts as const char* in UTF-8, numbers as int).
#include <cstdio>
#include <string>

#include "host/StringTable.h"

namespace drawmsg {

// The string ids (res/strings.txt).
enum : int {
  kDroppedProperty = 64800,
  kTooManyPoints = 64801,
  kTooManyRows = 64802,
  kBendOutOfRange = 64803,
  kTooManySkippedRows = 64804,
  kUnnamedObject = 64805,
  kCannotOpen = 64806,
  kCannotSave = 64807,
  kCannotCreateObject = 64808,
  kPrintFailed = 64809,
  kKindRectangle = 64810,  // + shape: rectangle, rounded rectangle, ellipse, line, broken line
  kKindPolygon = 64815,
  kKindItem = 64816,
  kKindObject = 64817,
};

template <class... Args>
std::string Text(int id, Args... args) {
  const std::string format = LoadResourceString(id);
  if constexpr (sizeof...(Args) == 0) {
    return format;
  } else {
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0) return format;
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(static_cast<std::size_t>(size));
    return out;
  }
}

}  // namespace drawmsg
