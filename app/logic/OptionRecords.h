#pragma once
// The application's fixed-size option records, laid out byte for byte as
// the profile stores them (little-endian int32, float, double, colours as
// 0x00BBGGRR, face names as NUL-padded UTF-8). A stored block is used only
// when its size equals the record's size.
#include <array>
#include <cstdint>

#include "host/AppOptions.h"

using ColorRef = std::uint32_t;

// A rich-text character format (60 bytes).
struct CharFormatRecord {
  std::uint32_t cbSize = 60;
  std::uint32_t dwMask = 0;
  std::uint32_t dwEffects = 0;
  std::int32_t yHeight = 0;
  std::int32_t yOffset = 0;
  ColorRef crTextColor = 0;
  std::uint8_t bCharSet = 0;
  std::uint8_t bPitchAndFamily = 0;
  char szFaceName[32] = {};
  std::uint8_t pad[2] = {};
};
static_assert(sizeof(CharFormatRecord) == 60);

struct DrawOptions {
  std::int32_t w0 = 1, w4 = 0, w8 = 1, w12 = 1;
  ColorRef color = 0xC0C0C0;
  char faceName[40] = {};
  std::int32_t fontSize = 10;
  std::uint8_t charSet = 134;
  std::uint8_t pad[3] = {};
  std::int32_t w68 = 0, w72 = 0, w76 = 1, w80 = 1, w84 = 1;
  float f88 = 1.0f, f92 = 1.0f;
};
static_assert(sizeof(DrawOptions) == 96);

struct SheetOptions {
  std::int32_t w0 = 0, w4 = 0, w8 = 0;
  char faceName[40] = {};
  std::int32_t fontSize = 10;
  std::int32_t w56 = 1, w60 = 0, w64 = 1, w68 = 1, w72 = 0;
  std::uint8_t charSet = 134;
  std::uint8_t pad[3] = {};
};
static_assert(sizeof(SheetOptions) == 80);

struct FontOptions {
  std::int32_t useDefaultFont = 1;   // while set, dialogs keep their own fonts
  std::int32_t w4 = 1;
  char faceName[40] = {};
  std::uint8_t charSet = 134;
  std::uint8_t pad[3] = {};
  std::int32_t fontSize = 10;
};
static_assert(sizeof(FontOptions) == 56);

struct GraphOptions {
  std::int32_t w0 = 1, w4 = 32, w8 = 2, w12 = 1, w16 = 0, w20 = 0, w24 = 0, w28 = 1, w32 = 0,
               w36 = 1, w40 = 0;
  char faceName[40] = {};
  std::uint8_t charSet = 134;
  std::uint8_t pad[3] = {};
  float widthFactor = 1.0f;
  float heightFactor = 1.0f;
  std::int32_t fontSize = 10;
  std::int32_t w100 = 1, w104 = 1;
  ColorRef color108 = 0, color112 = 0;
};
static_assert(sizeof(GraphOptions) == 116);

struct RichViewOptions {
  std::int32_t kind = 0;
  std::int32_t w4 = 10;
  std::int32_t w8 = 1, w12 = 1, w16 = 1, w20 = 1;
  CharFormatRecord textFormat;
  CharFormatRecord asciiFormat;
  ColorRef background = 0xFFFFFF;
  ColorRef runBackground = 0xFFFF80;
};
static_assert(sizeof(RichViewOptions) == 152);

using CategoryColors = std::array<std::int32_t, 9>;
static_assert(sizeof(CategoryColors) == 36);

// Defaults of each record (charSet is the application's character set).
DrawOptions DefaultDrawOptions(std::uint8_t charSet);
SheetOptions DefaultSheetOptions(std::uint8_t charSet);
FontOptions DefaultFontOptions(std::uint8_t charSet);
GraphOptions DefaultGraphOptions(std::uint8_t charSet, bool general);
RichViewOptions DefaultRichViewOptions(std::uint8_t charSet, bool result);
CategoryColors DefaultCategoryColors();
// A character format: bold, 10 points, black, the face and character set.
CharFormatRecord MakeCharFormat(const char* faceName, std::uint8_t charSet);

// The corrections applied after a stored record was read.
void CorrectModelSettings(ModelSettings& model);
void CorrectOlsOptions(OlsOptions& ols);

// Copies text into a fixed NUL-padded field, cut at a character boundary.
void SetFaceName(char* field, std::size_t size, const char* text);
