#include "services/ProgramText.h"

#include "lang/CompileRun.h"
#include "services/rtf/RtfReader.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16(std::string& out, const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
}

}  // namespace

bool ProgramTextOfFile(std::string_view bytes, std::string& text, std::string& reason) {
  if (!rtf::LooksLikeRtf(bytes)) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    text.assign(bytes);
    return true;
  }
  rtf::Document doc;
  const rtf::ReadResult result = rtf::ReadRtf(bytes, doc);
  if (!result.ok()) {
    reason = std::string("it is damaged rich text (") + rtf::ReadErrorName(result.error) + " at byte " +
             std::to_string(result.offset) + ")";
    return false;
  }
  text.clear();
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    if (i) text += "\r\n";
    for (const rtf::Run& run : doc.paragraphs[i].runs)
      if (run.object < 0) AppendUtf16(text, run.text);
  }
  return true;
}

namespace {
// Program files run from the command line are read the same way.
const bool kRegistered = [] {
  SetProgramFileTextReader(&ProgramTextOfFile);
  return true;
}();
}  // namespace
