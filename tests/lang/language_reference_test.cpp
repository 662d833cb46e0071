// The language reference (docs/language.md) names every key word, built-in
// function and named constant of the language in a code span, so a word
// added to the language and not to the page fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lang/BuiltinFunctions.h"
#include "lang/KeyWords.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The words (letters, digits, '_') inside the page's `...` spans, lower case.
std::set<std::string> WordsInCodeSpans(const std::string& page) {
  std::set<std::string> words;
  bool inSpan = false;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.insert(Lower(word));
    word.clear();
  };
  for (char c : page) {
    if (c == '`') {
      flush();
      inSpan = !inSpan;
    } else if (inSpan && (std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
      word += c;
    } else {
      flush();
    }
  }
  return words;
}

std::string ReadPage() {
  const std::filesystem::path path = std::filesystem::path(CB_SOURCE_DIR) / "docs" / "language.md";
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(LanguageReference, NamesEveryKeyWordFunctionAndConstant) {
  const std::string page = ReadPage();
  ASSERT_FALSE(page.empty()) << "docs/language.md cannot be read";
  const std::set<std::string> words = WordsInCodeSpans(page);

  std::vector<std::string> missing;
  auto need = [&](const char* name, const char* what) {
    if (!words.count(Lower(name))) missing.push_back(std::string(what) + " " + name);
  };
  for (const KeywordRow* row = KeywordTable(); row->spelling; ++row) need(row->spelling, "key word");
  for (const NamedConstantRow* row = NamedConstantTable(); row->name; ++row) need(row->name, "constant");
  const BuiltinFunctionRow* const* groups = BuiltinFunctionGroups();
  for (int g = 0; g < kBuiltinGroupCount; ++g)
    for (const BuiltinFunctionRow* row = groups[g]; row->name; ++row) need(row->name, "function");

  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "docs/language.md does not name:" << list;
}

}  // namespace
