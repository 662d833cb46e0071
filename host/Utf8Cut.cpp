/*
 * Walks UTF-8 text from the front, one sequence at a time, and cuts only between sequences. Both
 * prefix functions return views into the caller's text, so a result must not outlive it.
 */
#include "host/Utf8Cut.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence led by text[pos]; 1 for a stray or malformed byte.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  // 0xC0, 0xC1 and bytes above 0xF4 lead no well-formed sequence, so they keep length 1.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  return length;
}

}  // namespace

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; chars < maxChars && pos < text.size(); ++chars)
    pos += SequenceLength(text, pos);
  return text.substr(0, pos);
}

std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t next = pos + SequenceLength(text, pos);
    // An "a" followed by a two-byte letter, cut at 2 bytes, stops at 1, since next would be 3.
    if (next > maxBytes) break;
    pos = next;
  }
  return text.substr(0, pos);
}
