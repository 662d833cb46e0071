// The import of a Numbrook project: which files are converted,
// in which order and under which titles, and the renamed names in the texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/NumbrookImport.h"
#include "datafile/InsertVariables.h"
#include "matrix/SymbolHouse.h"

namespace {

// Paths handed to FakeLoad, in call order. Nothing clears the list, so a test can rely only on its
// last entries.
std::vector<std::string> g_loaded;

int FakeLoad(CSymbolHouse&, const std::string& path, SameNameFlags&, std::vector<std::string>& renames) {
  g_loaded.push_back(path);
  // A flat list of pairs, old name then new name: GDP% becomes GDP_ and c becomes cons.
  renames = {"GDP%", "GDP_", "c", "cons"};
  // A folder with "broken" in its path stands for a data file that fails to load.
  return path.find("broken") == std::string::npos;
}

// Only M2, S13 and T99 exist.
std::string FakeModel(const std::string& path, int, const std::vector<std::string>&) {
  return path == "/nb/M2" ? "y = c + GDP% * C2;" : "";
}
std::string FakeCase(const std::string& path, int, const std::vector<std::string>&) {
  return path == "/nb/S13" ? "c = 1;" : "";
}
std::string FakeReport(const std::string& path, int, const std::vector<std::string>&) {
  return path == "/nb/T99" ? "print C;" : "";
}

class NumbrookImportTest : public ::testing::Test {
 protected:
  // The hooks outlive a single test, so each one starts with none set and TearDown puts the
  // defaults back.
  void SetUp() override { NumbrookConverterHooks() = {}; }
  void TearDown() override { NumbrookConverterHooks() = DefaultNumbrookConverters(); }
};

TEST_F(NumbrookImportTest, ConvertsModelsCasesAndReportsInOrder) {
  CSymbolHouse house;
  SameNameFlags flags;
  std::vector<ConvertedProgram> programs;
  EXPECT_FALSE(NumbrookImportAvailable());
  EXPECT_FALSE(ImportNumbrookFolder("/nb/", house, flags, programs));

  NumbrookConverterHooks() = {&FakeLoad, &FakeModel, &FakeCase, &FakeReport};
  ASSERT_TRUE(ImportNumbrookFolder("/nb/", house, flags, programs));
  EXPECT_EQ(g_loaded.back(), "/nb/Wrkdat");
  // Each fake has text for one path only, hence one model, one case and one report.
  ASSERT_EQ(programs.size(), 3u);
  EXPECT_EQ(programs[0].title, "Model2");
  // C2 stays, although C alone would match c.
  EXPECT_EQ(programs[0].text, "y = cons + GDP_ * C2;");  // whole words only, any case
  EXPECT_EQ(programs[1].title, "Case13");
  EXPECT_EQ(programs[1].text, "cons = 1;");
  EXPECT_EQ(programs[2].title, "Report99");
  EXPECT_EQ(programs[2].text, "print cons;");

  programs.clear();
  EXPECT_FALSE(ImportNumbrookFolder("/broken/", house, flags, programs));
  EXPECT_TRUE(programs.empty());
}

TEST(ReplaceWholeWords, LeavesPartsOfOtherWordsAlone) {
  // Letters, digits and underscores continue a word, so x_1 stays while (x) changes.
  EXPECT_EQ(ReplaceWholeWords("x xy yx x_1 X (x)", {"x", "z"}), "z xy yx x_1 z (z)");
  // "a b" becomes "b b" by the first pair, then "c c" by the second.
  EXPECT_EQ(ReplaceWholeWords("a b", {"a", "b", "b", "c"}), "c c");  // pairs apply in turn
  // An x directly after a Chinese character belongs to that word.
  EXPECT_EQ(ReplaceWholeWords("消费x x", {"x", "y"}), "消费x y");
}

}  // namespace
