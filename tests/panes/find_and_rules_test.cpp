// Finding in the variable lists (match case and whole word each on its
// own), fitted tab captions, and the rules of opening a file with the
// desktop's default program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "panes/logic/DefaultProgramRules.h"
#include "panes/logic/ListFind.h"
#include "panes/logic/TabCaptions.h"
#include "pane_fixtures.h"

namespace {

// Three variables whose order fixes the expected rows: gdp is 0, GDP2 is 1 and cons is 2. Only
// cons is given column texts here, for the searches that look inside a variable.
struct Rows {
  Rows() {
    owned.push_back(MakeMatrix("gdp", 2, 1, &house));
    owned.push_back(MakeMatrix("GDP2", 2, 2, &house));
    owned.push_back(MakeMatrix("cons", 2, 2, &house));
    owned.back()->GetMatrix()->labels()->m_ColumnTexts = {"a\n", "\tb\n"};
    // List numbers start at 1 while rows start at 0, so cons in row 2 carries the number 3, the
    // No=3 expected in the find-all line.
    for (std::size_t i = 0; i < owned.size(); ++i) owned[i]->m_iListItem = static_cast<int>(i) + 1;
  }
  // Declared before the variables so that it is destroyed after them; they are made with a pointer
  // to it.
  CSymbolHouse house;
  std::vector<std::unique_ptr<CVariable>> owned;
};

TEST(ListFinding, WholeWordAndMatchCaseAreIndependent) {
  Rows r;
  const auto rows = Raw(r.owned);
  struct Case {
    const char* text;
    // In order: match case, whole word, names only.
    FindOptions options;
    int row;
  } cases[] = {
      {"GDP", {false, true, true}, 0},   // whole word, case ignored: gdp
      {"GDP", {false, false, true}, 0},  // part of a name
      {"GDP", {true, false, true}, 1},   // match case: GDP2 only
      {"GDP", {true, true, true}, -1},   // match case and whole word: none
      {"gdp2", {false, true, false}, 1},
      {"b", {false, true, true}, -1},    // names only: not inside
      {"b", {false, true, false}, 2},    // inside the column texts
      {"B", {true, true, false}, -1},
  };
  for (const Case& c : cases) {
    const FindHit hit = FindItemFrom(rows, 0, c.text, c.options);
    EXPECT_EQ(hit.row, c.row) << c.text << " case " << c.options.matchCase << " word " << c.options.wholeWord
                              << " names " << c.options.namesOnly;
  }
}

TEST(ListFinding, NextWrapsOnceAndAllListsInsideTexts) {
  Rows r;
  const auto rows = Raw(r.owned);
  // The defaults ignore case and accept parts of words, which is why GDP finds both gdp and GDP2
  // below.
  FindOptions o;
  // From below the selection the search comes round to the top.
  EXPECT_EQ(FindNextItem(rows, 1, "gdp", o).row, 0);
  // With -1 as the current row nothing is selected; a row of -1 in the result means no hit.
  EXPECT_EQ(FindNextItem(rows, -1, "nothing", o).row, -1);
  const std::vector<std::string> lines = FindAllItems(rows, "b", o);
  ASSERT_EQ(lines.size(), 1u);
  // The control characters around a and b are gone from the line, but an empty item remains
  // between them.
  EXPECT_EQ(lines[0], "  (Data List, No=3) Variable Name =cons  ,Found Inside=a, , b\r\n");
  EXPECT_EQ(FindAllItems(rows, "GDP", o).size(), 2u);
  // Commas and tabs both separate words, and the last argument turns on matching of case.
  EXPECT_TRUE(WordListContains("a, b\tc", "C", false));
  EXPECT_FALSE(WordListContains("a, b\tc", "C", true));
}

TEST(TabCaptionFitting, ByWidthAndCharacters) {
  const std::vector<std::string> captions = {"工程", "变量", "多维表"};
  // The result depends on more than the width per tab: 60 each gives 5 for three tabs but -1 for
  // two. The -1 is a marker, not a length.
  EXPECT_EQ(FittedCaptionLength(180, 3), 5);
  EXPECT_EQ(FittedCaptionLength(100, 3), 2);
  EXPECT_EQ(FittedCaptionLength(196, 3), -1);
  EXPECT_EQ(FittedCaptionLength(120, 2), -1);
  // Cutting counts characters, not UTF-8 bytes: the third caption keeps two of its three
  // characters, six bytes, and the two-character captions stay whole.
  EXPECT_EQ(FitTabCaptions(captions, 90), (std::vector<std::string>{"工程", "变量", "多维"}));
  EXPECT_EQ(FitTabCaptions({"Project", "Variables", "Tables"}, 120), (std::vector<std::string>{"Pr", "Va", "Ta"}));
}

TEST(DefaultProgram, OnlyDocumentsInsideTheirFolders) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/";
  QDir().mkpath(root + "proj/r");
  QDir().mkpath(root + "elsewhere");
  // The executable bit is added to the permissions the file already has, so it stays readable.
  auto write = [&](const QString& name, bool executable = false) {
    QFile f(root + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  };
  write("proj/a.txt");
  write("proj/r/summary.rtf");
  write("proj/run.sh");
  write("proj/app.desktop");
  write("proj/tool.txt", true);
  write("elsewhere/b.xls");
  write("proj/noext");
  // The link has a document's extension but leads to a script, so a check of the link's own name
  // alone would let it through.
  QFile::link(root + "proj/run.sh", root + "proj/link.txt");
  const std::string project = (root + "proj/").toStdString();
  struct Case {
    QString path;
    // An empty folder sets no limit beyond the project, outside which the verdict is to ask first.
    // With proj/r/ given, proj/r/../a.txt starts with that folder but resolves to proj/a.txt, so
    // comparing the raw text would not be enough.
    std::string confine;
    DefaultOpenVerdict verdict;
  } cases[] = {
      {"proj/a.txt", "", DefaultOpenVerdict::kOpen},
      {"proj/r/summary.rtf", (root + "proj/r/").toStdString(), DefaultOpenVerdict::kOpen},
      {"proj/r/../a.txt", (root + "proj/r/").toStdString(), DefaultOpenVerdict::kOutsideFolder},
      {"proj/run.sh", "", DefaultOpenVerdict::kNotADocument},
      {"proj/app.desktop", "", DefaultOpenVerdict::kNotADocument},
      {"proj/noext", "", DefaultOpenVerdict::kNotADocument},
      {"proj/tool.txt", "", DefaultOpenVerdict::kNotADocument},
      {"proj/link.txt", "", DefaultOpenVerdict::kNotADocument},
      {"elsewhere/b.xls", "", DefaultOpenVerdict::kAskFirst},
      {"proj/missing.txt", "", DefaultOpenVerdict::kMissing},
      {"proj/r", "", DefaultOpenVerdict::kMissing},
  };
  for (const Case& c : cases) {
    DefaultOpenRequest request{(root + c.path).toStdString(), project, c.confine};
    EXPECT_EQ(JudgeDefaultOpen(request), c.verdict) << c.path.toStdString();
  }
}

}  // namespace
