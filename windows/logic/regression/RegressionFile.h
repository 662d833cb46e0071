#pragma once
// Regression files (".reg") hold the report text of a regression window as
// rich text. A file whose bytes do not start as rich text (an older or
// hand-made one) is read as plain text instead of being refused.
#include <string_view>

namespace regression {

// Whether the bytes start as a rich-text file ("{\rtf", after an optional
// UTF-8 byte-order mark and white space).
bool IsRichTextContent(std::string_view bytes);

}  // namespace regression
