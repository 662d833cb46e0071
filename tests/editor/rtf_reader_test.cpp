// The RTF reader: what files of other writers hold comes into the model
// with its text, character and paragraph formats; objects are kept whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller still gets the document, so a test that indexes paragraphs should check their number
// first.
rtf::Document Read(const std::string& text) {
  rtf::Document doc;
  const rtf::ReadResult result = rtf::ReadRtf(text, doc);
  EXPECT_TRUE(result.ok()) << rtf::ReadErrorName(result.error) << " at " << result.offset;
  return doc;
}

// Binary mode keeps the line ends and the bytes as they are on disk. A file that cannot be opened
// gives an empty string, which the reader then refuses as not RTF.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(CB_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Joins the runs, so that a comparison of text does not depend on where the reader splits it by
// format.
std::u16string Text(const rtf::Paragraph& p) {
  std::u16string text;
  for (const rtf::Run& r : p.runs) text += r.text;
  return text;
}

// The run holding the first occurrence of a text (the run of exactly that
// text when exact).
const rtf::Run* RunWith(const rtf::Document& doc, const std::u16string& text, bool exact = false) {
  // Each run is searched by itself: a text split over two runs is not found and gives null. The
  // pointer refers into doc and is good only as long as doc lives and its runs are not changed.
  for (const rtf::Paragraph& p : doc.paragraphs)
    for (const rtf::Run& r : p.runs)
      if (exact ? r.text == text : r.text.find(text) != std::u16string::npos) return &r;
  return nullptr;
}

}  // namespace

TEST(RtfReader, ChineseTextFromCodePageBytesAndUnicodeEscapes) {
  // 宋体 in the font table and 中文 in the text as GBK bytes; 模型 as \u
  // escapes with one fallback byte each (\uc1), 数据 with two (\uc2).
  const rtf::Document doc = Read(
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
      "\\pard\\f0 \\'d6\\'d0\\'ce\\'c4 \\u27169?\\u22411?{\\uc2\\u25968\\'ca\\'fd\\u25454\\'be\\'dd}\\par}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  EXPECT_EQ(Text(doc.paragraphs[0]), u"中文 模型数据");
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.fontName, "宋体");
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.charSet, 134);
}

TEST(RtfReader, CharacterFormats) {
  const rtf::Document doc = Read(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
      "\\pard\\f1\\fs28 big {\\b bold} {\\i italic} {\\ul under}\\ulnone  {\\strike gone} x{\\super 2} y{\\sub j} "
      "{\\cf1 red} {\\cf2\\highlight1 navy}\\par}");
  // The run also holds the blank after the word, so the search is for a part of the run, not for
  // the exact text.
  const rtf::Run* big = RunWith(doc, u"big");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->format.fontName, "Times New Roman");
  // 0x10 is the Windows roman font family, which comes from \froman in the font table.
  EXPECT_EQ(big->format.pitchAndFamily, 0x10);
  // \fs counts half points, so 28 is a 14 point font.
  EXPECT_EQ(big->format.sizeHalfPoints, 28);
  EXPECT_TRUE(RunWith(doc, u"bold")->format.bold);
  EXPECT_TRUE(RunWith(doc, u"italic")->format.italic);
  EXPECT_TRUE(RunWith(doc, u"under")->format.underline);
  EXPECT_TRUE(RunWith(doc, u"gone")->format.strike);
  EXPECT_EQ(RunWith(doc, u"2")->format.script, rtf::CharFormat::kSuperscript);
  EXPECT_EQ(RunWith(doc, u"j")->format.script, rtf::CharFormat::kSubscript);
  const rtf::Run* red = RunWith(doc, u"red");
  EXPECT_TRUE(red->format.hasColor);
  // The colour table opens with an empty entry 0, the automatic colour, so \cf1 is the red one.
  // Colours are kept as 0xRRGGBB: red 255, green 0, blue 0 gives 0xFF0000.
  EXPECT_EQ(red->format.color, 0xFF0000u);
  const rtf::Run* navy = RunWith(doc, u"navy");
  EXPECT_EQ(navy->format.color, 0x000080u);
  EXPECT_TRUE(navy->format.hasBackground);
  // \highlight uses the same table as \cf, so index 1 is red here as well.
  EXPECT_EQ(navy->format.background, 0xFF0000u);
  EXPECT_FALSE(big->format.hasColor) << "no \\cf is the automatic colour";
}

TEST(RtfReader, ParagraphFormatsTabsBreaksAndNumbering) {
  const rtf::Document doc = Read(
      "{\\rtf1\\ansi\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\tx1440\\tqr\\tldot\\tx2880 centred\\par "
      "left\\tab again\\line soft\\page next\\par"
      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta.}}{\\pntext 3.\\tab}numbered\\par}");
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  const rtf::ParaFormat& p = doc.paragraphs[0].format;
  EXPECT_EQ(p.alignment, rtf::Alignment::kCenter);
  EXPECT_EQ(p.leftIndent, 720);
  EXPECT_EQ(p.rightIndent, 360);
  EXPECT_EQ(p.firstLineIndent, -360);
  EXPECT_EQ(p.spaceBefore, 120);
  EXPECT_EQ(p.spaceAfter, 240);
  ASSERT_EQ(p.tabs.size(), 2u);
  EXPECT_EQ(p.tabs[0].position, 1440);
  // \tqr and \tldot come before the \tx they describe, so they belong to the stop at 2880.
  EXPECT_EQ(p.tabs[1].kind, rtf::TabStop::kRight);
  EXPECT_EQ(p.tabs[1].leader, rtf::TabStop::kDots);
  // \line and \page do not end the paragraph. They stay in its text as U+2028 and a form feed,
  // which is why three \par give three paragraphs.
  EXPECT_EQ(Text(doc.paragraphs[1]), u"left\tagain\u2028soft\fnext");
  EXPECT_EQ(doc.paragraphs[1].format, p) << "paragraph formats last until \\pard";
  EXPECT_EQ(Text(doc.paragraphs[2]), u"numbered") << "the number text of other readers is not text";
  EXPECT_EQ(doc.paragraphs[2].format.numbering, rtf::Numbering::kDecimal);
  // The start comes from \pnstart3 in the \pn group, not from the "3." in \pntext, which is
  // dropped.
  EXPECT_EQ(doc.paragraphs[2].format.numberingStart, 3);
}

TEST(RtfReader, ObjectsArePicturesAndGroupsKeptWhole) {
  const std::string object =
      "{\\object\\objemb\\objw2000\\objh1000{\\*\\objclass Some.Chart}{\\*\\objdata 0102ff}"
      "{\\result{\\pict\\wmetafile8\\picw10\\pich10 0a0b}}}";
  const std::string picture = "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 89504e47}";
  const rtf::Document doc = Read("{\\rtf1\\ansi a" + object + "b" + picture + "c\\par}");
  // The picture inside \result belongs to the object's own group and must not be counted as a
  // third object.
  ASSERT_EQ(doc.objects.size(), 2u);
  // The group is kept from its opening to its closing brace, nested groups included, so that it
  // can be written again unchanged.
  EXPECT_EQ(doc.objects[0].group, object);
  EXPECT_EQ(doc.objects[0].className, "Some.Chart");
  // The hex digits 0102ff are decoded to three bytes.
  EXPECT_EQ(doc.objects[0].data, std::string("\x01\x02\xff", 3));
  EXPECT_EQ(doc.objects[0].widthTwips, 2000);
  EXPECT_EQ(doc.objects[1].kind, rtf::EmbeddedObject::kPicture);
  EXPECT_EQ(doc.objects[1].pictureFormat, "png");
  EXPECT_EQ(doc.objects[1].pictureData, "\x89PNG");
  EXPECT_EQ(doc.objects[1].heightTwips, 720);
  // Each object leaves one U+FFFC in the text at the place where it stood.
  EXPECT_EQ(Text(doc.paragraphs[0]), u"a\uFFFCb\uFFFCc");
  // A save writes the groups back byte for byte.
  const std::string written = rtf::WriteRtf(doc);
  EXPECT_NE(written.find(object), std::string::npos);
  EXPECT_NE(written.find(picture), std::string::npos);
}

TEST(RtfReader, SkipsWhatIsNoText) {
  // Style sheet, info, header, field instructions, a \upr's ANSI copy, the
  // non-shape picture and unknown \* groups leave no text; field results,
  // table cells and the \ud copy do.
  const rtf::Document doc = Read(
      "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header head}"
      "{\\*\\unknownthing junk}{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}} "
      "{\\upr{ansi}{\\*\\ud{uni}}} {\\nonshppict{\\pict 00}}\\par"
      "\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}");
  // The first paragraph ends at \par, the second is the table row.
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  EXPECT_EQ(Text(doc.paragraphs[0]), u"link uni ");
  // Each \cell becomes a tab, so the row also ends with one.
  EXPECT_EQ(Text(doc.paragraphs[1]), u"a\tb\t");
  EXPECT_TRUE(doc.objects.empty());
  EXPECT_FALSE(doc.notes.empty()) << "tables read as tabbed lines are noted";
}

TEST(RtfReader, LibreOfficeWriterFile) {
  const rtf::Document doc = Read(ReadFixture("libreoffice_writer.rtf"));
  const rtf::Run* title = RunWith(doc, u"Corbelline");
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->format.bold);
  const rtf::Run* chinese = RunWith(doc, u"中文");
  ASSERT_TRUE(chinese);
  // An exact match is needed, because "red" is also a part of words such as "Centred".
  const rtf::Run* red = RunWith(doc, u"red", true);
  ASSERT_TRUE(red);
  EXPECT_TRUE(red->format.hasColor);
  EXPECT_EQ(red->format.color, 0xFF0000u);
  EXPECT_TRUE(RunWith(doc, u"italic", true)->format.italic);
  // The flags are gathered over all paragraphs, so the test does not depend on where in the
  // fixture each format stands.
  bool centred = false, numbered = false, tabbed = false;
  for (const rtf::Paragraph& p : doc.paragraphs) {
    centred = centred || (p.format.alignment == rtf::Alignment::kCenter && Text(p).find(u"Centred") != std::u16string::npos);
    numbered = numbered || (p.format.numbering == rtf::Numbering::kDecimal && Text(p).find(u"First") != std::u16string::npos);
    tabbed = tabbed || !p.format.tabs.empty();
  }
  EXPECT_TRUE(centred);
  EXPECT_TRUE(numbered);
  EXPECT_TRUE(tabbed);
}

TEST(RtfReader, WordPadStyleFile) {
  const rtf::Document doc = Read(ReadFixture("wordpad_style.rtf"));
  // Stops the test here if the file was not read, before paragraphs[0] is used.
  ASSERT_GE(doc.paragraphs.size(), 4u);
  EXPECT_EQ(Text(doc.paragraphs[0]), u"Model KLEIN");
  // runs[0] relies on the text check above: a paragraph with text has at least one run.
  EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.sizeHalfPoints, 28);
  const rtf::Run* chinese = RunWith(doc, u"消费函数");
  ASSERT_TRUE(chinese);
  EXPECT_EQ(chinese->format.fontName, "宋体");
  const rtf::Run* blue = RunWith(doc, u"C = a0");
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->format.color, 0x0000FFu);
  bool bullet = false;
  // One bulleted paragraph anywhere in the file is enough.
  for (const rtf::Paragraph& p : doc.paragraphs) bullet = bullet || p.format.numbering == rtf::Numbering::kBullet;
  EXPECT_TRUE(bullet);
}
