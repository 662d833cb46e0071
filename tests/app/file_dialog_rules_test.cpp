// The rules of the open dialog's open-as buttons, the data save dialog's
// file kinds and the recent-projects entries.
#include <gtest/gtest.h>

#include "app/logic/FileDialogRules.h"
#include "app/logic/RecentProjectEntries.h"

namespace {

// Filter positions count from 1; 0 and 7 lie outside the known ones and give -1, meaning no kind
// is implied. Only the last path component is searched for an extension, so "dir.cbp/x" gives -1,
// and ".xlsx" is not taken for ".xls".
TEST(OpenKind, FromTheFilterAndTheTypedName) {
  const std::pair<int, int> filters[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 2}, {7, -1}};
  for (const auto& [index, kind] : filters) EXPECT_EQ(OpenKindForFilterIndex(index), kind) << index;
  const std::pair<const char*, int> names[] = {
      {"a.cbp", 0},  {"A.CBP", 0}, {"data.xls", 1}, {"draw.cbv", 2}, {"page.HTM", 2}, {"page.mht", 2},
      {"p.html", 2}, {"a.txt", -1}, {"a.rtf", -1},  {"plain", -1},   {"dir.cbp/x", -1}, {"a.xlsx", -1}};
  for (const auto& [name, kind] : names) EXPECT_EQ(OpenKindForFileName(name), kind) << name;
}

// The result is the checked button, or -1 when there is none. The steps reuse one radios value:
// the check on button 1 survives the call with -1 because the first call put it there.
TEST(OpenKind, RadiosNarrowToOneKindOrOpenAll) {
  OpenKindRadios radios;
  radios.checked = {{false, false, true, false}};
  EXPECT_EQ(SetOpenKindRadios(radios, 1), 1);  // ".xls": data alone
  EXPECT_EQ(radios.enabled, (std::array<bool, 4>{{false, true, false, false}}));
  EXPECT_EQ(radios.checked, (std::array<bool, 4>{{false, true, false, false}}));
  EXPECT_EQ(SetOpenKindRadios(radios, -1), 1);  // ".txt": all four, the check kept
  EXPECT_EQ(radios.enabled, (std::array<bool, 4>{{true, true, true, true}}));
  EXPECT_EQ(radios.checked, (std::array<bool, 4>{{false, true, false, false}}));
  radios.checked = {{false, false, false, false}};
  EXPECT_EQ(SetOpenKindRadios(radios, 7), -1);
}

// Filters 1 to 4 map to kinds 10 to 13, and positions outside them fall back to 10. The probe path
// gains ".xls" unless it already ends so in either case; another extension is kept, giving
// "book.txt.xls".
TEST(DataFileDialogRules, KindsAndProbePaths) {
  const std::pair<int, int> kinds[] = {{0, 10}, {1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 10}};
  for (const auto& [index, kind] : kinds) EXPECT_EQ(DataFileKindForFilterIndex(index), kind) << index;
  EXPECT_EQ(WorkbookProbePath("/d/book"), "/d/book.xls");
  EXPECT_EQ(WorkbookProbePath("/d/BOOK.XLS"), "/d/BOOK.XLS");
  EXPECT_EQ(WorkbookProbePath("/d/book.txt"), "/d/book.txt.xls");
  EXPECT_EQ(WorkbookProbePath(""), ".xls");
}

// Recent projects come first, then samples with their quotes removed. Empty entries, "\"\""
// included, take no number, and "/P/ONE.CBP" is dropped because it matches a recent path apart
// from case. That leaves 2 + 2 + 7 = 11 entries. Numbers are right-aligned, so "  9)" and " 10)"
// have the same width.
TEST(RecentProjectEntries, NumberingQuotesAndDuplicates) {
  std::vector<std::string> recent = {"/p/one.cbp", "", "/p/two.cbp"};
  std::vector<std::string> samples = {"\"/s/demo.cbp\"", "/P/ONE.CBP", "\"\"", "/s/other.cbp"};
  for (int i = 0; i < 7; ++i) samples.push_back("/s/x" + std::to_string(i) + ".cbp");
  const auto entries = ListRecentProjects(recent, samples);
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[0].text, "  1) one.cbp");
  EXPECT_EQ(entries[1].text, "  2) two.cbp");
  EXPECT_EQ(entries[2].text, "  3) demo.cbp");
  EXPECT_EQ(entries[2].path, "/s/demo.cbp");
  EXPECT_EQ(entries[3].path, "/s/other.cbp");  // the recent project is listed once
  EXPECT_EQ(entries[8].text, "  9) x4.cbp");
  EXPECT_EQ(entries[9].text, " 10) x5.cbp");
  EXPECT_TRUE(ListRecentProjects({}, {}).empty());
}

}  // namespace
