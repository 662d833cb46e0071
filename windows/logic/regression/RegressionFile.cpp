/*
 * Recognises rich text by its opening bytes, dropping one byte-order mark first and any white
 * space after it.
 */
#include "windows/logic/regression/RegressionFile.h"

#include "util/WhiteSpaceTrim.h"

namespace regression {

bool IsRichTextContent(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  while (!bytes.empty() && IsWhiteSpaceChar(bytes.front())) bytes.remove_prefix(1);
  return bytes.substr(0, 5) == "{\\rtf";
}

}  // namespace regression
