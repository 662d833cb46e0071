/*
 * Gives the plain text of a program file, rich text or not, and registers the same function as the
 * compile's file reader while statics are initialized.
 */
#include "services/ProgramText.h"

#include "datafile/workbook/Utf16Text.h"
#include "lang/CompileRun.h"
#include "services/rtf/RtfReader.h"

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
  // Cleared only after the parse succeeded, so a failure leaves text as it was.
  text.clear();
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    // The break goes before each paragraph but the first, so none trails the text.
    if (i) text += "\r\n";
    for (const rtf::Run& run : doc.paragraphs[i].runs)
      if (run.object < 0) text += Utf16ToUtf8(run.text);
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
