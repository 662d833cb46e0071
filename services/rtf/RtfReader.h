#pragma once
// Reads RTF into the document model. The reader takes any bytes: group
// depth, control words and the sizes of binary and hex object data are
// bounded, nothing outside the file is ever followed (field instructions
// and linked objects are kept as text or bytes, never resolved), and a
// damaged file is refused as a whole rather than read in part.
#include <cstddef>
#include <string>
#include <string_view>

#include "services/rtf/RtfModel.h"

namespace rtf {

struct ReadLimits {
  int maxGroupDepth = 300;
  // The largest object or picture, and the largest \bin block, in bytes.
  std::size_t maxObjectBytes = std::size_t{128} << 20;
};

enum class ReadError {
  kNone,
  kNotRtf,            // the bytes do not begin with "{\rtf"
  kUnbalanced,        // a group is not closed (a cut-off file) or closes twice
  kTooDeep,           // groups nest deeper than the limit
  kBadControlWord,    // a control word or its number is longer than RTF allows
  kBadBinary,         // \bin with a negative size or more bytes than the file has
  kObjectTooLarge,    // an object, picture or \bin block above the limit
};

struct ReadResult {
  ReadError error = ReadError::kNone;
  std::size_t offset = 0;   // where the reader stopped, for the message
  bool ok() const { return error == ReadError::kNone; }
};

// True when the bytes begin (after blanks) with "{\rtf".
bool LooksLikeRtf(std::string_view bytes);

// Fills doc (emptied first) from the bytes. On failure doc is left empty.
ReadResult ReadRtf(std::string_view bytes, Document& doc, const ReadLimits& limits = {});

// A short English description of a read error, for logs and tests; the
// windows show their own texts.
const char* ReadErrorName(ReadError error);

}  // namespace rtf
