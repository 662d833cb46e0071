/*
 * Decides whether bytes are UTF-8, converts between GB18030 and UTF-8 through iconv, and reduces
 * the line ends of a text to line feeds. FileTextToUtf8 checks the bytes with IsValidUtf8 first
 * and only sends them through Gb18030ToUtf8 when that check fails. Both conversions share Convert,
 * which puts a replacement where iconv rejects a byte and so always runs to the end of its input.
 * The two line-end routines apply the same rules, one building a new string and one working inside
 * the given string.
 */
#include "datafile/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the UTF-8 sequence at bytes[i], 0 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  std::uint32_t code = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms, so the later overlong
  // test needs no case for two bytes.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > bytes.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E4 B8 AD starts as 0x4, becomes 0x138, then 0x4E2D.
    code = (code << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000)) return 0;  // overlong
  if (code >= 0xD800 && code <= 0xDFFF) return 0;                         // surrogate
  // The lead byte 0xF4 can reach 0x13FFFF, so the upper limit needs its own test.
  if (code > 0x10FFFF) return 0;
  return n;
}

// Converts through iconv; an unconvertible input byte is replaced and
// skipped. iconv_open failing (no such converter) keeps printable ASCII.
std::string Convert(std::string_view in, const char* to, const char* from, std::string_view replacement) {
  std::string out;
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char c : in) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string(replacement);
    return out;
  }
  out.reserve(in.size() * 3 / 2 + 4);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // iconv may have written output before it stopped, so the buffer is taken over before the
    // result is looked at.
    out.append(buffer, sizeof buffer - dstLeft);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a sequence cut at the end): replace one byte.
      out += replacement;
      ++src;
      --srcLeft;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  std::size_t dstLeft = sizeof buffer;
  ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, sizeof buffer - dstLeft);
  ::iconv_close(cd);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = Utf8SequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Gb18030ToUtf8(std::string_view bytes) {
  std::string out = Convert(bytes, "UTF-8", "GB18030", kReplacement);
  // Should the converted text still fail the check, the whole text becomes a single U+FFFD, which
  // keeps the result valid UTF-8.
  return IsValidUtf8(out) ? out : std::string(kReplacement);
}

std::string Utf8ToGb18030(std::string_view text) { return Convert(text, "GB18030", "UTF-8", "?"); }

std::string FileTextToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes);
  }
  return Gb18030ToUtf8(bytes);
}

void NormalizeLineEndsInPlace(std::string& text, std::size_t from) {
  char* const bytes = text.data();
  const std::size_t size = text.size();
  // w is the write position and never passes i, so no unread byte is overwritten. It starts at 0
  // even when from is larger, which drops the bytes before from.
  std::size_t w = 0;
  for (std::size_t i = std::min(from, size); i < size; ++i) {
    if (bytes[i] != '\r') {
      // The run up to the next carriage return moves down whole.
      const void* cr = std::memchr(bytes + i, '\r', size - i);
      const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : size;
      if (w != i) std::memmove(bytes + w, bytes + i, end - i);
      w += end - i;
      // The loop's own step then lands on the carriage return, or on size when there was none.
      i = end - 1;
      continue;
    }
    // The three-byte form is tested first; otherwise its first CR would count as a lone one and
    // "a\r\r\nb" would get two line feeds instead of one.
    if (i + 2 < size && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
      i += 2;
    } else if (i + 1 < size && bytes[i + 1] == '\n') {
      i += 1;
    }
    bytes[w++] = '\n';
  }
  text.resize(w);
}

std::string NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      // The run up to the next carriage return goes over whole.
      const std::size_t end = std::min(text.find('\r', i), text.size());
      out.append(text, i, end - i);
      i = end - 1;
      continue;
    }
    // Near the end substr gives fewer characters, which then compare unequal, so no bounds test is
    // needed.
    if (text.substr(i, 3) == "\r\r\n") {
      i += 2;
    } else if (text.substr(i, 2) == "\r\n") {
      i += 1;
    }
    out += '\n';
  }
  return out;
}
