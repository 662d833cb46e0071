// The stored forms of a project: the text listing as a Windows machine
// writes it, the archive form with its length prefixes, and the workspace
// file, read from byte fixtures and written back.
#include <gtest/gtest.h>

#include <string>

#include "services/ProjectFiles.h"

namespace {

using Paths = std::vector<std::string>;

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

std::string U32(std::uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

TEST(ProjectListing, ReadsTheListingOfAWindowsMachine) {
  const std::string longName(300, 'n');
  const std::string bytes =
      "[Data File]  \r\n"
      "data\\gdp.cbd   \r\n"
      "  ..\\shared\\prices.txt\r\n"
      "C:\\Work\\Other\\x.xls\r\n"
      "\r\n"
      "[Program File]\r\n"
      "model.txt\r\n" +
      longName + ".txt\r\n"
      "\r\n"
      "[Result File]\r\n"
      "out\\r.cbr\r\n"
      "\r\n";
  ASSERT_EQ(ProjectFileFormOf(bytes), ProjectFileForm::kListing);
  const ProjectListing listing = ReadProjectListing(bytes);
  EXPECT_EQ(listing.dataFiles, (Paths{"data\\gdp.cbd", "  ..\\shared\\prices.txt", "C:\\Work\\Other\\x.xls"}));
  // A long line is one path, not two.
  EXPECT_EQ(listing.programFiles, (Paths{"model.txt", longName + ".txt"}));
  EXPECT_EQ(listing.resultFiles, (Paths{"out\\r.cbr"}));
}

TEST(ProjectListing, SectionsEndAtEmptyLinesAndAtTheNextHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    Paths data, programs, results;
    const char* missing;  // the section the listing lacks
  };
  const Case cases[] = {
      {"empty data section", "[Data File]\r\n\r\n[Program File]\r\np.txt\r\n\r\n[Result File]\r\nr.cbr\r\n",
       {}, {"p.txt"}, {"r.cbr"}, ""},
      {"LF line ends, header case", "[DATA FILE]\nd.cbd\n\n[Program File]\n\n[Result File]\n", {"d.cbd"}, {}, {}, ""},
      // A last line of one character without its line end ends the section.
      {"single character last line", "[Data File]\nd.cbd\n\n[Program File]\nx", {"d.cbd"}, {}, {},
       "[Result File]"},
      // Without the empty line the next header still begins its section.
      {"missing empty line", "[Data File]\nd.cbd\n[Program File]\np.txt\n[Result File]\nr.cbr\n", {"d.cbd"},
       {"p.txt"}, {"r.cbr"}, ""},
      {"byte-order mark", "\xEF\xBB\xBF[Data File]\r\nd.cbd\r\n", {"d.cbd"}, {}, {}, "[Program File]"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Data File]\r\nd.cbd\r\n", {"d.cbd"}, {}, {}, "[Program File]"},
      // Listings joined into one file: the second one's mark and header are
      // no paths.
      {"joined listings", "[Data File]\nd.cbd\n\xEF\xBB\xBF\n\xEF\xBB\xBF[Program File]\np.txt\n\n[Result File]\n",
       {"d.cbd"}, {"p.txt"}, {}, ""},
      // A section whose header is lost: the next one is still read.
      {"no program section", "[Data File]\nd.cbd\n\n[Result File]\nr.cbr\n", {"d.cbd"}, {}, {"r.cbr"},
       "[Program File]"},
      // A garbled header: the section after it is read, the damage said.
      {"garbled header", "[Data File]\n\n[Progr#m File]\np.txt\n\n[Result File]\n\n", {}, {"p.txt"}, {},
       "[Program File]"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ProjectFileFormOf(c.bytes), ProjectFileForm::kListing) << c.name;
    const ProjectListing listing = ReadProjectListing(c.bytes);
    EXPECT_EQ(listing.dataFiles, c.data) << c.name;
    EXPECT_EQ(listing.programFiles, c.programs) << c.name;
    EXPECT_EQ(listing.resultFiles, c.results) << c.name;
    EXPECT_EQ(listing.missingSection, c.missing) << c.name;
  }
}

TEST(ProjectListing, EveryCutOfAListingIsWholeOrSaysWhatItLacks) {
  const ProjectListing sound{{"d.cbd", "e.txt"}, {"p.txt", "q.rtf"}, {"r.cbr"}, ""};
  const std::string bytes = WriteProjectListing(sound);
  for (std::size_t cut = 1; cut <= bytes.size(); ++cut) {
    const ProjectListing listing = ReadProjectListing(bytes.substr(0, cut));
    for (const Paths* paths : {&listing.dataFiles, &listing.programFiles, &listing.resultFiles})
      for (const std::string& path : *paths) EXPECT_NE(path.front(), '[') << cut << ": " << path;
    const bool whole = listing.dataFiles == sound.dataFiles && listing.programFiles == sound.programFiles &&
                       listing.resultFiles == sound.resultFiles;
    // Only a cut inside the last section's entries can pass for whole (the
    // cut path reads as a shorter path, as the file says).
    if (cut < bytes.find("[Result File]") + 13) EXPECT_FALSE(listing.missingSection.empty()) << cut;
    if (listing.missingSection.empty()) EXPECT_TRUE(whole || cut > bytes.find("[Result File]")) << cut;
  }
}

TEST(ProjectListing, GbTextPathsBecomeUtf8) {
  // "数据.cbd" in the Chinese code page of the earlier platform.
  const std::string bytes = "[Data File]\r\n" + Bytes({0xCA, 0xFD, 0xBE, 0xDD}) + ".cbd\r\n\r\n";
  EXPECT_EQ(ReadProjectListing(bytes).dataFiles, (Paths{"数据.cbd"}));
}

TEST(ProjectListing, WritesCrLfLinesThatReadBack) {
  ProjectListing listing{{"d.cbd", "./sub/e.txt"}, {"p.txt"}, {}};
  const std::string bytes = WriteProjectListing(listing);
  EXPECT_EQ(bytes, "[Data File]\r\nd.cbd\r\n./sub/e.txt\r\n\r\n[Program File]\r\np.txt\r\n\r\n[Result File]\r\n\r\n");
  const ProjectListing back = ReadProjectListing(bytes);
  EXPECT_EQ(back.dataFiles, listing.dataFiles);
  EXPECT_EQ(back.programFiles, listing.programFiles);
  EXPECT_TRUE(back.resultFiles.empty());
}

TEST(ProjectArchive, ReadsCountedListsWithLongTexts) {
  const std::string longPath = std::string(300, 'a') + ".cbd";
  const std::string bytes = Bytes({1, '2'}) + U32(2) + Bytes({5}) + "d.cbd" + Bytes({0xFF, 0x30, 0x01}) + longPath +
                            U32(1) + Bytes({5}) + "p.txt" + U32(0xFFFFFFFF);  // a negative result count
  ASSERT_EQ(ProjectFileFormOf(bytes), ProjectFileForm::kArchive);
  ProjectListing listing;
  ASSERT_TRUE(ReadProjectArchive(bytes, listing));
  EXPECT_EQ(listing.dataFiles, (Paths{"d.cbd", longPath}));
  EXPECT_EQ(listing.programFiles, (Paths{"p.txt"}));
  EXPECT_TRUE(listing.resultFiles.empty());
  // The writer makes the same bytes (apart from the negative count).
  std::string written = WriteProjectArchive(listing);
  EXPECT_EQ(written.substr(0, bytes.size() - 4), bytes.substr(0, bytes.size() - 4));
}

TEST(ProjectArchive, RefusesCountsAndLengthsBeyondTheBytes) {
  const std::string good = WriteProjectArchive({{"d.cbd"}, {"p.txt"}, {"r.cbr"}});
  ProjectListing listing;
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(ReadProjectArchive(good.substr(0, cut), listing)) << cut;
  EXPECT_TRUE(listing.dataFiles.empty());
  const std::string hostile[] = {
      Bytes({1, '2'}) + U32(0x7FFFFFFF),                                // a huge count
      Bytes({1, '2'}) + U32(1) + Bytes({0xFF, 0xFF, 0xFF}) + U32(0xFFFFFF00),  // a huge length
      Bytes({1, '2'}) + U32(1) + Bytes({0xFF, 0xFE, 0xFF}),              // the wide-text marker
  };
  for (const std::string& bytes : hostile) EXPECT_FALSE(ReadProjectArchive(bytes, listing));
}

Workspace SampleWorkspace() {
  Workspace w;
  w.programs = {{"model.txt", {3, 65535}, {12}}, {"gone.txt", {}, {}}};
  w.results = {{"out.cbr", {7}}};
  w.windows = {{"model.txt", "10", "25"}, {"v.cbv", "0", "0"}};
  w.recentNames = {"GDP", "消费"};
  w.equations = {"ols y c x"};
  w.reportFormats = {"1980,1990,1980^1990,1990/1980", "1980.1,1990.4, 1990.4/1980.1"};
  return w;
}

TEST(WorkspaceFile, ReadsTheFixtureAndWritesItBack) {
  // Magic, one program with one bookmark and no stop lines, no results,
  // one window, no names, no equations, one report format.
  const std::string bytes = Bytes({0xBE, 0x7E, 0x31, 0x01}) + U32(1) + Bytes({5}) + "p.txt" + U32(1) + U32(9) +
                            U32(0) + U32(0) + U32(1) + Bytes({5}) + "p.txt" + Bytes({1, '3', 1, '8'}) + U32(0) +
                            U32(0) + U32(1) + Bytes({4}) + "1980";
  Workspace w;
  ASSERT_TRUE(ReadWorkspace(bytes, w));
  ASSERT_EQ(w.programs.size(), 1u);
  EXPECT_EQ(w.programs[0].bookmarks, (std::vector<std::uint16_t>{9}));
  ASSERT_EQ(w.windows.size(), 1u);
  EXPECT_EQ(w.windows[0].selectionStart, "3");
  EXPECT_EQ(w.windows[0].selectionEnd, "8");
  EXPECT_EQ(w.reportFormats, (Paths{"1980"}));
  EXPECT_EQ(WriteWorkspace(w), bytes);

  Workspace round;
  const Workspace sample = SampleWorkspace();
  ASSERT_TRUE(ReadWorkspace(WriteWorkspace(sample), round));
  EXPECT_EQ(round.programs[0].bookmarks, sample.programs[0].bookmarks);
  EXPECT_EQ(round.programs[0].stopLines, sample.programs[0].stopLines);
  EXPECT_EQ(round.results[0].marks, sample.results[0].marks);
  EXPECT_EQ(round.windows[1].path, "v.cbv");
  EXPECT_EQ(round.recentNames, sample.recentNames);
  EXPECT_EQ(round.equations, sample.equations);
  EXPECT_EQ(round.reportFormats, sample.reportFormats);
}

TEST(WorkspaceFile, DamageKeepsWhatCameBefore) {
  const std::string bytes = WriteWorkspace(SampleWorkspace());
  Workspace foreign;
  EXPECT_FALSE(ReadWorkspace(U32(20020927) + bytes.substr(4), foreign));
  EXPECT_TRUE(foreign.programs.empty());
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    Workspace partial;
    EXPECT_FALSE(ReadWorkspace(bytes.substr(0, cut), partial)) << cut;
    EXPECT_LE(partial.programs.size(), 2u);
  }
  // Cut inside the equations: the programs, results, windows and names stay.
  Workspace partial;
  ReadWorkspace(bytes.substr(0, bytes.find("ols y")), partial);
  EXPECT_EQ(partial.programs.size(), 2u);
  EXPECT_EQ(partial.windows.size(), 2u);
  EXPECT_EQ(partial.recentNames.size(), 2u);
  EXPECT_TRUE(partial.equations.empty());
}

TEST(WorkspaceFile, IsNamedAfterTheProject) {
  EXPECT_EQ(WorkspacePathOf("/p/x.cbp"), "/p/x.opt");
  EXPECT_EQ(WorkspacePathOf("/p/project"), "/p/pro.opt");  // the last four characters anyway
}

}  // namespace
