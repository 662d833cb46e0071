// Compound files: trees of storages and streams written and read back, the
// workbook writer's files read by the general reader, and damaged files
// refused with a reason instead of read past their bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "datafile/compound/CompoundFile.h"
#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/LittleEndianBytes.h"

namespace {

std::string Bytes(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
  return s;
}

CompoundEntry SampleTree() {
  CompoundEntry root;
  root.classId[0] = 0x42;
  root.SetStream(u"Contents", Bytes(10000, 'a'));        // regular sectors
  root.SetStream(u"\u0005SummaryInformation", Bytes(300, 's'));  // mini stream
  root.SetStream(u"Empty", "");
  CompoundEntry& item = root.SetStorage(u"Embedding 1");
  item.classId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  item.stateBits = 7;
  item.createdTime = 0x01D0000012345678ull;
  item.SetStream(u"\u0001Ole", Bytes(20, 'o'));
  item.SetStream(u"CONTENTS", Bytes(4096, 'c'));          // exactly the cutoff
  item.SetStream(u"Small", Bytes(4095, 'x'));             // just below it
  CompoundEntry& inner = item.SetStorage(u"Inner");
  inner.SetStream(u"deep", "deep bytes");
  return root;
}

void ExpectSameTree(const CompoundEntry& a, const CompoundEntry& b) {
  EXPECT_TRUE(a.name == b.name);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.classId, b.classId);
  EXPECT_EQ(a.stateBits, b.stateBits);
  EXPECT_EQ(a.createdTime, b.createdTime);
  EXPECT_EQ(a.modifiedTime, b.modifiedTime);
  ASSERT_EQ(a.children.size(), b.children.size());
  for (const CompoundEntry& child : a.children) {
    const CompoundEntry* other = b.Find(child.name);
    ASSERT_NE(other, nullptr);
    ExpectSameTree(child, *other);
  }
}

TEST(CompoundFile, TreeSurvivesWritingAndReading) {
  const CompoundEntry tree = SampleTree();
  const std::string file = EncodeCompoundFile(tree);
  ASSERT_TRUE(IsCompoundFile(file));
  EXPECT_EQ(file.size() % 512, 0u);
  CompoundEntry back;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, back, error)) << error;
  ExpectSameTree(tree, back);
  // Encoding the tree read gives the same file again.
  EXPECT_EQ(EncodeCompoundFile(back), file);
}

TEST(CompoundFile, ManyEntriesAndAStreamNeedingAllocationListSectors) {
  CompoundEntry root;
  for (int i = 0; i < 200; ++i) {
    std::u16string name = u"s";
    for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
    root.SetStream(name, Bytes(static_cast<std::size_t>(i * 37), static_cast<char>(i)));
  }
  // More than 109 allocation-table sectors: the table continues in list sectors.
  root.SetStream(u"big", Bytes(8 * 1024 * 1024, 'b'));
  const std::string file = EncodeCompoundFile(root);
  EXPECT_NE(le::Get32(file, 68), 0xFFFFFFFEu);  // the header names a list sector
  CompoundEntry back;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, back, error)) << error;
  ExpectSameTree(root, back);
}

TEST(CompoundFile, NamesCompareWithoutCaseShorterFirst) {
  EXPECT_LT(CompareCompoundNames(u"zz", u"aaa"), 0);
  EXPECT_EQ(CompareCompoundNames(u"Contents", u"CONTENTS"), 0);
  EXPECT_LT(CompareCompoundNames(u"abc", u"ABD"), 0);
  CompoundEntry root;
  root.SetStream(u"Contents", "1");
  root.SetStream(u"CONTENTS", "2");  // replaces the first
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.Find(u"contents")->data, "2");
  EXPECT_TRUE(root.Remove(u"CONTENTS"));
  EXPECT_FALSE(root.Remove(u"CONTENTS"));
}

TEST(CompoundFile, ReadsTheWorkbookWritersFiles) {
  for (std::size_t size : {100u, 5000u}) {
    const std::string stream = Bytes(size, 'w');
    CompoundEntry back;
    std::string error;
    ASSERT_TRUE(ReadCompoundFile(EncodeWorkbookStreamFile(stream), back, error)) << error;
    const CompoundEntry* book = back.Find(u"Workbook");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->data, stream);
  }
}

// A file whose last sector is cut short reads as if it ended in zeros.
TEST(CompoundFile, ShortLastSectorReads) {
  CompoundEntry root;
  root.SetStream(u"Contents", "abc");
  std::string file = EncodeCompoundFile(root);
  // The allocation table is the last sector; its unused tail is free marks,
  // which a cut leaves as zeros (free sector 0 chains are never followed).
  file.resize(file.size() - 100);
  CompoundEntry back;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, back, error)) << error;
  EXPECT_EQ(back.Find(u"Contents")->data, "abc");
}

void Patch32(std::string& file, std::size_t at, std::uint32_t v) { le::Patch32(file, at, v); }

// The offset of directory entry n in a file written by EncodeCompoundFile.
std::size_t EntryAt(const std::string& file, int n) {
  return 512 + static_cast<std::size_t>(le::Get32(file, 48)) * 512 + static_cast<std::size_t>(n) * 128;
}

TEST(CompoundFile, DamagedFilesAreRefused) {
  CompoundEntry root;
  root.SetStream(u"Contents", Bytes(6000, 'a'));
  root.SetStream(u"B", Bytes(100, 'b'));
  const std::string good = EncodeCompoundFile(root);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a compound file", [](std::string& f) { f[0] = 'X'; }},
      {"truncated header", [](std::string& f) { f.resize(100); }},
      {"unknown sector size", [](std::string& f) { f[30] = 10; }},
      {"allocation table sector outside", [](std::string& f) { Patch32(f, 76, 100000); }},
      {"allocation table count too large", [](std::string& f) { Patch32(f, 44, 0x7FFFFFFF); }},
      {"directory outside", [](std::string& f) { Patch32(f, 48, 0xFFFFFF00u); }},
      {"stream larger than the file",
       [](std::string& f) { Patch32(f, EntryAt(f, 2) + 120, 0x7FFFFFF0u); }},
      {"stream chain points outside",
       [](std::string& f) { Patch32(f, EntryAt(f, 2) + 116, 50000); }},
      {"directory link outside", [](std::string& f) { Patch32(f, EntryAt(f, 0) + 76, 999); }},
      {"directory entry linked twice: child is itself",
       [](std::string& f) { Patch32(f, EntryAt(f, 1) + 68, 1); }},
      {"name length too long", [](std::string& f) { f[EntryAt(f, 1) + 64] = 66; }},
      {"two streams share sectors",
       [](std::string& f) {
         // Let the mini allocation table's chain start on the first sector of "Contents".
         Patch32(f, 60, 0);
       }},
      {"unknown entry type", [](std::string& f) { f[EntryAt(f, 1) + 66] = 9; }},
  };
  for (const Case& c : cases) {
    std::string file = good;
    c.damage(file);
    CompoundEntry back;
    std::string error;
    EXPECT_FALSE(ReadCompoundFile(file, back, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// An allocation chain that runs in a ring ends as "used twice", not in a
// loop that never ends.
TEST(CompoundFile, ChainInARingIsRefused) {
  CompoundEntry root;
  root.SetStream(u"Contents", Bytes(6000, 'a'));
  std::string file = EncodeCompoundFile(root);
  // "Contents" takes sectors 0..11; let sector 1 lead back to sector 0.
  const std::size_t fatAt = 512 + static_cast<std::size_t>(le::Get32(file, 76)) * 512;
  Patch32(file, fatAt + 4, 0);
  CompoundEntry back;
  std::string error;
  EXPECT_FALSE(ReadCompoundFile(file, back, error));
}

}  // namespace
