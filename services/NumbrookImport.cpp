/*
 * Turns a Numbrook project folder into house data and a list of program texts. The data set loads
 * first because it fills the rename pairs, which the converters receive and ReplaceWholeWords then
 * applies to their output. The readers are reached through one process-wide set of function
 * pointers, so a replacement must be in place before the import starts.
 */
#include "services/NumbrookImport.h"

#include "util/TextCase.h"
#include "datafile/numbrook/NumbrookConversion.h"
#include "datafile/numbrook/NumbrookDataReader.h"

namespace {

// Bytes from 0x80 up count as word bytes, so a name is not matched inside a word that continues
// with a UTF-8 letter.
bool IsWordByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || u == '_' || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

void AddProgram(std::vector<ConvertedProgram>& programs, const std::string& title, const std::string& text,
                const std::vector<std::string>& renames) {
  if (!text.empty()) programs.push_back({title, ReplaceWholeWords(text, renames)});
}

}  // namespace

NumbrookConverters DefaultNumbrookConverters() {
  return {&LoadSpecialFormat, &ConvertNumbrookModel, &ConvertNumbrookCase, &ConvertNumbrookReport};
}

// Returns a reference to the one shared set, so assigning through it changes later imports.
NumbrookConverters& NumbrookConverterHooks() {
  static NumbrookConverters hooks = DefaultNumbrookConverters();
  return hooks;
}

bool NumbrookImportAvailable() {
  const NumbrookConverters& h = NumbrookConverterHooks();
  return h.loadDataSet && h.convertModel && h.convertCase && h.convertReport;
}

bool ImportNumbrookFolder(const std::string& folder, CSymbolHouse& house, SameNameFlags& flags,
                          std::vector<ConvertedProgram>& programs) {
  if (!NumbrookImportAvailable()) return false;
  const NumbrookConverters& h = NumbrookConverterHooks();
  std::vector<std::string> renames;
  // A failure here returns before programs is touched.
  if (!h.loadDataSet(house, folder + "Wrkdat", flags, renames)) return false;
  for (int i = 1; i <= 20; ++i)
    AddProgram(programs, "Model" + std::to_string(i), h.convertModel(folder + "M" + std::to_string(i), i, renames),
               renames);
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) {
      const std::string tail = std::to_string(i) + std::to_string(j);
      AddProgram(programs, "Case" + tail, h.convertCase(folder + "S" + tail, i, renames), renames);
    }
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) {
      // Both indexes stay at one digit, so i=4, j=5 gives T45 and "Report45".
      const std::string tail = std::to_string(i) + std::to_string(j);
      AddProgram(programs, "Report" + tail, h.convertReport(folder + "T" + tail, i, renames), renames);
    }
  return true;
}

// Pairs apply in order, each to the previous result. Renaming x1 leaves x10 alone, since the byte
// after the match is a word byte.
std::string ReplaceWholeWords(std::string text, const std::vector<std::string>& pairs) {
  for (std::size_t p = 0; p + 1 < pairs.size(); p += 2) {
    const std::string& from = pairs[p];
    const std::string& to = pairs[p + 1];
    // An empty name would match without moving i, and the loop would not end.
    if (from.empty()) continue;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
      const bool startsWord = i == 0 || !IsWordByte(text[i - 1]);
      const std::size_t end = i + from.size();
      if (startsWord && end <= text.size() && EqualIgnoringCase(std::string_view(text).substr(i, from.size()), from) &&
          (end == text.size() || !IsWordByte(text[end]))) {
        out += to;
        i = end;
      } else {
        out += text[i++];
      }
    }
    text = std::move(out);
  }
  return text;
}
