/*
 * Builds the default option records and repairs values read from stored ones. The default
 * functions start from the member initialisers of each record and set only what depends on the
 * character set, the face or a flag. SetFaceName fills every face field, so the padding is zero
 * throughout.
 */
#include "app/logic/OptionRecords.h"

#include <cstring>

namespace {

// "宋体", the default face of the interface's fonts.
constexpr const char* kDefaultFace = "\xE5\xAE\x8B\xE4\xBD\x93";

}  // namespace

void SetFaceName(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::size_t n = std::strlen(text);
  if (n > size - 1) {
    // One byte is reserved for the NUL. Eleven three-byte characters in a field of 32 start with n
    // = 31, inside the last character; stepping back to its lead byte at 30 keeps ten whole
    // characters.
    n = size - 1;
    // Never end in the middle of a UTF-8 sequence.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(field, text, n);
}

DrawOptions DefaultDrawOptions(std::uint8_t charSet) {
  DrawOptions o;
  SetFaceName(o.faceName, sizeof o.faceName, kDefaultFace);
  o.charSet = charSet;
  return o;
}

SheetOptions DefaultSheetOptions(std::uint8_t charSet) {
  SheetOptions o;
  SetFaceName(o.faceName, sizeof o.faceName, kDefaultFace);
  o.charSet = charSet;
  return o;
}

FontOptions DefaultFontOptions(std::uint8_t charSet) {
  FontOptions o;
  SetFaceName(o.faceName, sizeof o.faceName, kDefaultFace);
  o.charSet = charSet;
  return o;
}

GraphOptions DefaultGraphOptions(std::uint8_t charSet, bool general) {
  GraphOptions o;
  SetFaceName(o.faceName, sizeof o.faceName, kDefaultFace);
  o.charSet = charSet;
  if (general) {
    o.widthFactor = o.heightFactor = 2.0f;
  } else {
    // With red in the low byte this is a light yellow; the general record keeps both colours at 0
    // and doubles the factors instead.
    o.color108 = o.color112 = 0xE1FFFF;
  }
  return o;
}

CharFormatRecord MakeCharFormat(const char* faceName, std::uint8_t charSet) {
  CharFormatRecord f;
  // Bold, italic, underline, strike-out, protected, size, colour, face,
  // offset and character set.
  f.dwMask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x80000000u | 0x40000000u | 0x20000000u |
             0x10000000u | 0x08000000u;
  // Only bold is set. The mask also covers the other effects, so their zero bits switch them off
  // rather than leave them as they were.
  f.dwEffects = 0x1;
  // The height is in twips, 20 to the point, so 200 is 10 points.
  f.yHeight = 200;
  f.yOffset = 0;
  f.crTextColor = 0;
  f.bCharSet = charSet;
  f.bPitchAndFamily = 0;
  SetFaceName(f.szFaceName, sizeof f.szFaceName, faceName);
  return f;
}

RichViewOptions DefaultRichViewOptions(std::uint8_t charSet, bool result) {
  RichViewOptions o;
  o.kind = result ? 1 : 0;
  o.w4 = result ? 20 : 10;
  o.textFormat = MakeCharFormat(kDefaultFace, charSet);
  o.asciiFormat = MakeCharFormat("Arial", charSet);
  o.background = 0xFFFFFF;
  o.runBackground = result ? 0xFFFFFF : 0xFFFF80;
  return o;
}

CategoryColors DefaultCategoryColors() {
  return {6022, 6010, 6010, 6010, 6012, 6018, 6019, 6016, 6010};
}

void CorrectModelSettings(ModelSettings& model) {
  // A value out of range is replaced by the default, not moved to the nearest limit: 7 becomes 2,
  // not 3.
  if (model.SimulationType < 0 || model.SimulationType > 3) model.SimulationType = 2;
  if (model.LackOfDataAction < 0 || model.LackOfDataAction > 2) model.LackOfDataAction = 2;
  // Zero is accepted here, whereas CorrectOlsOptions replaces a tolerance of zero as well.
  if (model.Tolerance < 0) model.Tolerance = 0.0001;
  if (model.IterationLimit < 1) model.IterationLimit = 100;
  if (model.Word5 < 1) model.Word5 = 1965;
  if (model.Word6 < 1) model.Word6 = 1965;
}

void CorrectOlsOptions(OlsOptions& ols) {
  if (ols.m_dOlsTolerance <= 0) ols.m_dOlsTolerance = 0.001;
  if (ols.m_iOlsMaxIter <= 0) ols.m_iOlsMaxIter = 100;
}
