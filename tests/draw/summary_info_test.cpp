// The summary information: the set a new drawing writes, the padding of
// texts, the editing clock, and damaged streams whose unreadable
// properties are dropped with a note while the rest is read.
#include <gtest/gtest.h>

#include "draw/logic/SummaryInfo.h"

namespace {

// Reads four bytes at the offset, lowest byte first. The cast keeps bytes from 0x80 up from being
// sign-extended into the result; the caller must make sure that at + 4 does not pass the end.
std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// The offset of property id in the stream's first section.
std::size_t PropertyOffset(const std::string& s, std::uint32_t id) {
  // The word at 44 places the section. There a size and a count come first, then pairs of id and
  // offset, eight bytes each, with offsets relative to the section's start.
  const std::size_t section = U32(s, 44);
  const std::uint32_t count = U32(s, section + 4);
  for (std::uint32_t i = 0; i < count; ++i)
    if (U32(s, section + 8 + 8 * i) == id) return section + U32(s, section + 12 + 8 * i);
  // 0 means the id is absent; no property can start there, since the stream's header does.
  return 0;
}

TEST(SummaryInfo, AFreshSetHasNineteenPropertiesEndingInTheDictionary) {
  CDocSummaryInfo summary;
  const std::string s = summary.Save();
  EXPECT_EQ(U32(s, 24), 1u) << "one section";
  const std::size_t section = U32(s, 44);
  // The header takes 28 bytes and the section's list entry 20 (a 16-byte id and the offset).
  EXPECT_EQ(section, 48u);
  EXPECT_EQ(U32(s, section), s.size() - section) << "the section's size";
  const std::uint32_t count = U32(s, section + 4);
  ASSERT_EQ(count, 19u);
  EXPECT_EQ(U32(s, section + 8 + 8 * 18), 0u) << "the dictionary comes last";
  const std::size_t dictionary = PropertyOffset(s, 0);
  // One entry for id 0 whose name has length 1, the closing zero alone: 12 + 1 = 13 bytes, with
  // which the stream ends unpadded.
  EXPECT_EQ(U32(s, dictionary), 1u);
  EXPECT_EQ(U32(s, dictionary + 4), 0u);
  EXPECT_EQ(U32(s, dictionary + 8), 1u);
  EXPECT_EQ(s[dictionary + 12], '\0');
  EXPECT_EQ(dictionary + 13, s.size());
}

TEST(SummaryInfo, TextsAreCountedAndPadded) {
  CDocSummaryInfo summary;
  summary.SetText(CDocSummaryInfo::kTitle, "abc");
  summary.SetText(CDocSummaryInfo::kSubject, "abcd");
  const std::string s = summary.Save();
  const std::size_t title = PropertyOffset(s, CDocSummaryInfo::kTitle);
  EXPECT_EQ(U32(s, title), 30u);
  // The count includes the closing zero, so three letters give 4.
  EXPECT_EQ(U32(s, title + 4), 4u);
  EXPECT_EQ(s.substr(title + 8, 4), std::string("abc\0", 4));
  EXPECT_EQ(PropertyOffset(s, CDocSummaryInfo::kSubject), title + 12) << "no padding after four bytes";
  const std::size_t subject = title + 12;
  // The count stays 5 although the bytes are filled with zeros to 8; padding is never counted.
  EXPECT_EQ(U32(s, subject + 4), 5u);
  EXPECT_EQ(s.substr(subject + 8, 8), std::string("abcd\0\0\0\0", 8));
}

TEST(SummaryInfo, RoundTripAndClocks) {
  CDocSummaryInfo summary;
  summary.SetText(CDocSummaryInfo::kAuthor, "作者");
  summary.SetPageCountProperty(4);
  summary.IncrementRevision();
  summary.IncrementRevision();
  summary.SetTime(CDocSummaryInfo::kCreated, 133000000000000000ull);
  CDocSummaryInfo read;
  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(read.Load(summary.Save(), error, notes)) << error;
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(read.GetText(CDocSummaryInfo::kAuthor), "作者");
  EXPECT_EQ(read.GetText(CDocSummaryInfo::kRevision), "2");
  EXPECT_EQ(read.GetNumber(CDocSummaryInfo::kPageCount), 4u);
  EXPECT_EQ(read.GetTime(CDocSummaryInfo::kCreated), 133000000000000000ull);
  // 90 seconds of editing since opening, none stored: one minute.
  read.SetEditStart(1000);
  // Times count in units of 100 ns: 900000000 of them are 90 seconds, and the part minute is
  // dropped.
  EXPECT_EQ(read.GetEditTimeTextAt(1000 + 900000000ull), "1 min");
}

TEST(SummaryInfo, UnreadablePropertiesAreDroppedWithANote) {
  CDocSummaryInfo summary;
  summary.SetText(CDocSummaryInfo::kTitle, "Plan");
  summary.SetText(CDocSummaryInfo::kAuthor, "me");
  summary.SetText(CDocSummaryInfo::kSubject, "s");
  const std::string good = summary.Save();
  // The title's type made unknown, the author's count made huge, the
  // subject a vector of four billion elements of no size (once a hang).
  std::string bad = good;
  const std::size_t title = PropertyOffset(bad, CDocSummaryInfo::kTitle);
  bad[title] = 9;
  const std::size_t author = PropertyOffset(bad, CDocSummaryInfo::kAuthor);
  // The count's highest byte: 3 for "me" and its zero becomes 0x7f000003, far beyond the stream's
  // end.
  bad[author + 7] = 0x7f;
  const std::size_t subject = PropertyOffset(bad, CDocSummaryInfo::kSubject);
  // With the next line the type word becomes 0x1000, the vector flag over element type 0. As such
  // elements take no bytes, the stream's length alone does not bound a loop over them.
  bad[subject] = 0;
  bad[subject + 1] = 0x10;
  for (int k = 4; k < 8; ++k) bad[subject + k] = '\xff';
  CDocSummaryInfo read;
  std::string error;
  std::vector<std::string> notes;
  // Damage inside single values is no failure of Load: it returns true and leaves one note for
  // each property dropped.
  ASSERT_TRUE(read.Load(bad, error, notes)) << error;
  EXPECT_EQ(notes.size(), 3u);
  EXPECT_EQ(read.Section()->FindProperty(CDocSummaryInfo::kTitle), nullptr);
  EXPECT_EQ(read.Section()->FindProperty(CDocSummaryInfo::kSubject), nullptr);
  EXPECT_EQ(read.Section()->FindProperty(CDocSummaryInfo::kAuthor), nullptr);
  EXPECT_EQ(read.GetText(CDocSummaryInfo::kRevision), "0") << "the others are read";
  // Headers that do not fit: the values held stay.
  CDocSummaryInfo kept;
  kept.SetText(CDocSummaryInfo::kTitle, "kept");
  // 20 bytes end before the section count at 24, 60 end inside the first id and offset pair (56 to
  // 63), and 28 bytes of 0xff have no room for a section list.
  for (const std::string& damaged : {good.substr(0, 20), good.substr(0, 60), std::string(28, '\xff')}) {
    EXPECT_FALSE(kept.Load(damaged, error, notes));
    // The same object goes through all three failures, so a Load that cleared values before
    // refusing would show here.
    EXPECT_EQ(kept.GetText(CDocSummaryInfo::kTitle), "kept");
  }
}

TEST(SummaryInfo, ValueKinds) {
  CPropValue value;
  EXPECT_FALSE(value.Set(1, nullptr, 13)) << "an unknown type";
  const std::uint16_t word = 7;
  ASSERT_TRUE(value.Set(1, &word, 2));
  std::uint32_t size = 0;
  EXPECT_EQ(*static_cast<const std::uint16_t*>(value.Get(size)), 7);
  EXPECT_EQ(size, 2u);
  ASSERT_TRUE(value.Set(2, u"wide", 31));
  value.Get(size);
  EXPECT_EQ(size, 10u) << "five characters, the zero included";
  std::size_t length = 0;
  // The count says 16 bytes but only two follow it, so no length may be given. The explicit 6
  // keeps the zeros in the string.
  EXPECT_FALSE(PropertyBlockLength(30, std::string("\x10\0\0\0ab", 6), length));
}

}  // namespace
