// Files that are not what they claim: the reader refuses them whole, with
// the reason, and never reads outside the bytes or beyond its limits.
#include <gtest/gtest.h>

#include <string>

#include "services/rtf/RtfReader.h"

namespace {

// Reads into a fresh document and hands back only the error, so a table row can compare it in one
// expression. On a refusal it also checks that no paragraph was left behind, so each refusing case
// tests both the reason and the empty result.
rtf::ReadError ReadError(const std::string& bytes, const rtf::ReadLimits& limits = {}) {
  rtf::Document doc;
  const rtf::ReadResult result = rtf::ReadRtf(bytes, doc, limits);
  if (!result.ok()) {
    EXPECT_TRUE(doc.paragraphs.empty()) << "a refused file leaves nothing half read";
  }
  return result.error;
}

}  // namespace

TEST(RtfHostile, RefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string bytes;
    rtf::ReadError expected;
  };
  // The order of the reader's checks matters here. The 100000 open braces are never closed, yet
  // the expected error is the depth, not the balance. 4294967295 has ten digits and must get as
  // far as the \bin size check, while the eleven digits after \fs are already refused as a control
  // word.
  const Case cases[] = {
      {"not RTF at all", "hello {\\rtf1}", rtf::ReadError::kNotRtf},
      {"empty", "", rtf::ReadError::kNotRtf},
      {"cut off inside the text", "{\\rtf1\\ansi some text\\par more", rtf::ReadError::kUnbalanced},
      {"cut off inside a control word", "{\\rtf1\\ansi text\\", rtf::ReadError::kUnbalanced},
      {"cut off inside a hex byte", "{\\rtf1\\ansi \\'4", rtf::ReadError::kUnbalanced},
      {"cut off inside a group", "{\\rtf1{\\fonttbl{\\f0 Arial;}", rtf::ReadError::kUnbalanced},
      {"groups nested without end", "{\\rtf1" + std::string(100000, '{'), rtf::ReadError::kTooDeep},
      {"a control word longer than RTF allows", "{\\rtf1\\" + std::string(40, 'a') + " x}",
       rtf::ReadError::kBadControlWord},
      {"a number longer than RTF allows", "{\\rtf1\\fs12345678901 x}", rtf::ReadError::kBadControlWord},
      {"\\bin beyond the end", "{\\rtf1{\\pict\\bin999999 abc}}", rtf::ReadError::kBadBinary},
      {"\\bin of a negative size", "{\\rtf1{\\pict\\bin-5 abc}}", rtf::ReadError::kBadBinary},
      {"\\bin of four gigabytes", "{\\rtf1{\\pict\\bin4294967295 abc}}", rtf::ReadError::kBadBinary},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes), c.expected) << c.name;
}

TEST(RtfHostile, ObjectsAboveTheLimitAreRefused) {
  rtf::ReadLimits limits;
  limits.maxObjectBytes = 16;
  // Two hex digits make a byte, so these 34 digits are 17 bytes, one above the limit of 16.
  const std::string hex(2 * 17, 'a');
  EXPECT_EQ(ReadError("{\\rtf1{\\pict\\pngblip " + hex + "}}", limits), rtf::ReadError::kObjectTooLarge);
  EXPECT_EQ(ReadError("{\\rtf1{\\object{\\*\\objdata " + hex + "}}}", limits), rtf::ReadError::kObjectTooLarge);
  EXPECT_EQ(ReadError("{\\rtf1{\\pict\\bin17 " + std::string(17, 'x') + "}}", limits),
            rtf::ReadError::kObjectTooLarge);
  // Exactly 16 bytes pass: the limit itself is still allowed.
  EXPECT_EQ(ReadError("{\\rtf1{\\pict\\bin16 " + std::string(16, 'x') + "}}", limits), rtf::ReadError::kNone);
}

TEST(RtfHostile, DeepButBoundedGroupsAndOddInputRead) {
  // Depth below the limit, text after the document, NUL bytes, braces in
  // \bin data (which must not count as groups) and unknown words all read.
  const std::string deep = "{\\rtf1" + std::string(200, '{') + "deep" + std::string(200, '}') + "}";
  EXPECT_EQ(ReadError(deep), rtf::ReadError::kNone);
  rtf::Document doc;
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL, where a plain C string would end. \bin4 takes the
  // four bytes "}}{{" as data, the next brace closes the picture, and the one after c closes the
  // document.
  ASSERT_TRUE(rtf::ReadRtf("{\\rtf1 a\0b{\\pict\\bin4 }}{{}\\zzz c}trailing junk {"s, doc).ok());
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  std::u16string text;
  for (const rtf::Run& r : doc.paragraphs[0].runs) text += r.text;
  EXPECT_EQ(text, u"ab\uFFFCc");
}

TEST(RtfHostile, UnknownCodePagesAndBadBytesAreNotedNotDropped) {
  rtf::Document doc;
  ASSERT_TRUE(rtf::ReadRtf("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9\\par}", doc).ok());
  std::u16string text;
  for (const rtf::Run& r : doc.paragraphs[0].runs) text += r.text;
  // With no known table for the code page, the byte E9 becomes one U+FFFD instead of vanishing,
  // and the note tells of it.
  EXPECT_EQ(text, u"caf\uFFFD");
  EXPECT_FALSE(doc.notes.empty());
}
