/*
 * Maps font character sets to code pages and decodes bytes of a code page to UTF-16.
 * DecodeCodePage handles symbol bytes and pure ASCII itself and passes other text through iconv
 * converters kept in one shared table. The table's mutex is held during the whole conversion,
 * because a converter carries state between calls.
 */
#include "services/rtf/CodePages.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace rtf {

int CodePageOfCharSet(int charSet) {
  switch (charSet) {
    case 0: return 1252;
    case 1: return -1;
    case 2: return 0;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    // An unknown set is treated like the default set, so the document's code page applies.
    default: return -1;
  }
}

namespace {

std::string IconvName(int codePage) {
  switch (codePage) {
    // GB18030 reads every GBK byte pair the same way and more besides.
    case 936: return "GB18030";
    case 10000: return "MACINTOSH";
    case 1361: return "JOHAB";
    case 437: return "CP437";
    default: return "CP" + std::to_string(codePage);
  }
}

// iconv converters to UTF-16, one per code page, made on first use.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, cd] : m_open)
      if (cd != kNone) ::iconv_close(cd);
  }
  // The caller must hold mutex. A failed open is stored as kNone too, so an unsupported code page
  // is tried once only.
  iconv_t Get(int codePage) {
    auto it = m_open.find(codePage);
    if (it != m_open.end()) return it->second;
    iconv_t cd = ::iconv_open("UTF-16LE", IconvName(codePage).c_str());
    m_open[codePage] = cd;
    return cd;
  }
  std::mutex mutex;
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

 private:
  std::map<int, iconv_t> m_open;
};

Converters& AllConverters() {
  static Converters converters;
  return converters;
}

void AppendUtf16Le(std::u16string& out, const char* bytes, std::size_t count) {
  // Low byte first: 0x41 0x00 gives U+0041. Characters beyond U+FFFF arrive as two units.
  for (std::size_t i = 0; i + 1 < count; i += 2)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

}  // namespace

// *lost is set to true but never cleared, so a caller can gather it over several calls and must
// start it at false.
std::u16string DecodeCodePage(int codePage, std::string_view bytes, bool* lost) {
  std::u16string out;
  out.reserve(bytes.size());
  if (codePage == 0) {
    for (unsigned char c : bytes) out.push_back(static_cast<char16_t>(0xF000 + c));
    return out;
  }
  // Plain ASCII needs no converter (the common case of every code page).
  bool ascii = true;
  for (unsigned char c : bytes)
    if (c >= 0x80) { ascii = false; break; }
  if (ascii) {
    for (unsigned char c : bytes) out.push_back(c);
    return out;
  }
  Converters& converters = AllConverters();
  std::lock_guard lock(converters.mutex);
  iconv_t cd = converters.Get(codePage < 0 ? 1252 : codePage);
  // Without a converter the ASCII bytes still come through, and each other byte becomes one
  // U+FFFD.
  if (cd == Converters::kNone) {
    for (unsigned char c : bytes) {
      if (c < 0x80) {
        out.push_back(c);
      } else {
        out.push_back(u'\uFFFD');
        if (lost) *lost = true;
      }
    }
    return out;
  }
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(bytes.data());
  std::size_t srcLeft = bytes.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Appended before the error test, since what was converted ahead of a bad byte is valid
    // output.
    AppendUtf16Le(out, buffer, sizeof buffer - dstLeft);
    if (r == static_cast<std::size_t>(-1)) {
      // The buffer is full but input remains; src and srcLeft have already moved on, so the next
      // pass continues there.
      if (errno == E2BIG) continue;
      // An invalid or cut-off sequence: one replacement for its first byte.
      out.push_back(u'\uFFFD');
      if (lost) *lost = true;
      // Skipping one byte guarantees progress, so the loop ends even on input that is bad
      // throughout.
      ++src;
      --srcLeft;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace rtf
