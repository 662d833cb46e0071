#pragma once
// The plain value types of drawings: points, sizes and rectangles in
// drawing coordinates (hundredths of an inch, y growing upward), the pen and
// brush records of an object, and its 96-byte attribute record.
//
// A position rectangle keeps left, top, right, bottom as given; with y up,
// top is normally greater than bottom. Normalized() orders each pair the
// way rectangle arithmetic needs it (left <= right, top <= bottom).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/logic/OptionRecords.h"

struct DrawPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

struct DrawSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const DrawSize&, const DrawSize&) = default;
};

struct DrawRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  DrawRect() = default;
  DrawRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  DrawRect(DrawPoint topLeft, DrawPoint bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  DrawPoint TopLeft() const { return {left, top}; }
  DrawPoint BottomRight() const { return {right, bottom}; }
  // Both pairs ordered: left <= right and top <= bottom.
  DrawRect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  // Empty as rectangle arithmetic sees it: no area.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  DrawRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  DrawRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// Whether two rectangles, each normalised first, share an area.
inline bool RectsIntersect(const DrawRect& a, const DrawRect& b) {
  const DrawRect p = a.Normalized(), q = b.Normalized();
  return std::max(p.left, q.left) < std::min(p.right, q.right) &&
         std::max(p.top, q.top) < std::min(p.bottom, q.bottom);
}

// Pen styles of the outline (the values files keep).
enum PenStyle : std::int32_t {
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenNull = 5,
  kPenInsideFrame = 6,
};

struct LogPen {
  std::int32_t style = kPenInsideFrame;
  std::int32_t widthX = 1;
  std::int32_t widthY = 1;
  ColorRef color = 0;
  friend bool operator==(const LogPen&, const LogPen&) = default;
};

struct LogBrush {
  std::int32_t style = 0;  // 0 solid
  ColorRef color = 0xFFFFFF;
  std::int32_t hatch = 0;
  friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

// The attribute record of an object: the same 96-byte layout as the
// application's default drawing attributes (DrawOptions), with its fields
// named for what the objects do with them.
struct DrawAttributes {
  std::int32_t penWidth = 1;
  ColorRef penColor = 0;
  std::int32_t solidPen = 1;
  std::int32_t fill = 1;
  ColorRef fillColor = 0xC0C0C0;
  char faceName[40] = {};
  std::int32_t pointSize = 10;
  std::uint8_t charSet = 134;
  std::uint8_t pad[3] = {};
  ColorRef textColor = 0;
  std::int32_t further = 0;
  std::int32_t printPageNumber = 0;
  std::int32_t printTitle = 0;
  std::int32_t printDate = 0;
  float chartWidthFactor = 0;
  float chartHeightFactor = 0;

  friend bool operator==(const DrawAttributes& a, const DrawAttributes& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
};
static_assert(sizeof(DrawAttributes) == 96);
static_assert(sizeof(DrawOptions) == sizeof(DrawAttributes));

inline DrawAttributes AttributesOf(const DrawOptions& options) {
  DrawAttributes a;
  std::memcpy(static_cast<void*>(&a), &options, sizeof a);
  return a;
}
inline DrawOptions OptionsOf(const DrawAttributes& attributes) {
  DrawOptions o;
  std::memcpy(static_cast<void*>(&o), &attributes, sizeof o);
  return o;
}

// Colour parts of a COLORREF (0x00BBGGRR).
inline int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline ColorRef MakeColorRef(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
