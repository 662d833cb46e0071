/*
 * Tests one code point against a fixed list in a single switch, so the answer depends on neither
 * the locale nor the neighbouring characters.
 */
#include "util/WordDelimiter.h"

bool IsWordDelimiter(char32_t c) {
  switch (c) {
    case U' ': case U'\n': case U'\r': case U'\t': case U'!': case U'"': case U'%': case U'&':
    case U'\'': case U'(': case U')': case U'=': case U'-': case U'~': case U'\\': case U'{':
    case U'[': case U'}': case U']': case U'*': case U'+': case U'>': case U'<': case U',':
    case U':': case U'/': case U';': case U'@':
    case U'\u2028': case U'\u2029': case U'\uFFFC':
      return true;
    default:
      return false;
  }
}
