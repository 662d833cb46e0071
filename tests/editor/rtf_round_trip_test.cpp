// What the system writes it reads back the same: the model through the
// writer and the reader, and through a QTextDocument and back.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <string>
#include <vector>

#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"
#include "editor/richtext/RtfTextDocument.h"

namespace {

rtf::CharFormat Font(const char* name, int halfPoints) {
  rtf::CharFormat f;
  f.fontName = name;
  f.sizeHalfPoints = halfPoints;
  return f;
}

// Takes the runs first, since most cases give no format; the model's own order is format, then
// runs.
rtf::Paragraph Para(std::vector<rtf::Run> runs, rtf::ParaFormat format = {}) {
  return rtf::Paragraph{std::move(format), std::move(runs)};
}

// The last field is -1 for plain text; a run that stands for an object holds its index in the
// document's objects there. The default font of 20 half points is the 10 point Arial that the text
// document test sets as its default.
rtf::Run TextRun(const std::u16string& text, rtf::CharFormat format = Font("Arial", 20)) {
  return rtf::Run{text, std::move(format), -1};
}

// Holds a function instead of a document, so each test builds its own copy of the model.
struct Case {
  const char* name;
  std::function<rtf::Document()> make;
};

std::vector<Case> Cases() {
  return {
      {"empty",
       [] {
         rtf::Document d;
         d.defaultFontName = "Arial";
         // An empty text is one paragraph without runs, not a document without paragraphs.
         d.paragraphs.push_back(Para({}));
         return d;
       }},
      {"plain lines with an empty one and escapes",
       [] {
         rtf::Document d;
         d.defaultFontName = "Arial";
         // Braces and the backslash are RTF's own syntax, so they come back as text only if the
         // writer escapes them.
         d.paragraphs = {Para({TextRun(u"x = {1, 2} \\ 3;")}), Para({}), Para({TextRun(u"PRINT x;")})};
         return d;
       }},
      {"character formats",
       [] {
         rtf::Document d;
         d.defaultFontName = "Arial";
         // All the formats are copied while bold is still plain. Setting bold.bold before this
         // line would make every one of them bold.
         rtf::CharFormat bold = Font("Arial", 20), italic = bold, under = bold, super = bold, sub = bold,
                         red = bold, marked = bold, strike = bold;
         bold.bold = true;
         italic.italic = true;
         under.underline = true;
         strike.strike = true;
         super.script = rtf::CharFormat::kSuperscript;
         sub.script = rtf::CharFormat::kSubscript;
         red.hasColor = true;
         red.color = 0xFF0000;
         marked.hasBackground = true;
         marked.background = 0xFFFF80;
         // Neighbouring runs differ in format. Runs of equal format could be joined on the way,
         // and ExpectSame compares the number of runs.
         d.paragraphs = {Para({TextRun(u"b", bold), TextRun(u"i", italic), TextRun(u"u", under), TextRun(u"s", strike),
                               TextRun(u"2", super), TextRun(u"x", sub), TextRun(u"red", red),
                               TextRun(u"mark", marked), TextRun(u" big", Font("Courier New", 36))})};
         return d;
       }},
      {"Chinese text, fonts and a character beyond the BMP",
       [] {
         rtf::Document d;
         d.defaultFontName = "宋体";
         d.defaultCharSet = 134;
         rtf::CharFormat song = Font("宋体", 21);
         song.charSet = 134;
         // The last character takes two UTF-16 units, so both halves must come back, in order,
         // within the same run.
         d.paragraphs = {Para({TextRun(u"消费函数 C = a0 + a1*P 𝑥", song)})};
         return d;
       }},
      {"paragraph formats, tabs, numbering, breaks",
       [] {
         rtf::Document d;
         d.defaultFontName = "Arial";
         rtf::ParaFormat centre;
         centre.alignment = rtf::Alignment::kCenter;
         centre.leftIndent = 720;
         centre.rightIndent = 360;
         centre.firstLineIndent = -360;
         centre.spaceBefore = 120;
         centre.spaceAfter = 240;
         // With the multiple flag set, RTF counts 240 to a single line, so 276 is 1.15 lines.
         centre.lineSpacing = 276;
         centre.lineSpacingMultiple = true;
         rtf::ParaFormat tabs;
         tabs.tabs = {{1440, rtf::TabStop::kLeft, rtf::TabStop::kNone},
                      {2880, rtf::TabStop::kRight, rtf::TabStop::kDots},
                      {4320, rtf::TabStop::kDecimal, rtf::TabStop::kNone}};
         rtf::ParaFormat numbered;
         numbered.numbering = rtf::Numbering::kDecimal;
         rtf::ParaFormat bullet;
         bullet.numbering = rtf::Numbering::kBullet;
         bullet.leftIndent = 360;
         rtf::ParaFormat breakBefore;
         // This break belongs to the paragraph's format, while the form feed in its text is a
         // second one. The two must stay apart on the way through.
         breakBefore.pageBreakBefore = true;
         breakBefore.alignment = rtf::Alignment::kJustify;
         d.paragraphs = {Para({TextRun(u"centre")}, centre),
                         Para({TextRun(u"a\tb\tc\u2028d")}, tabs),
                         Para({TextRun(u"one")}, numbered),
                         Para({TextRun(u"two")}, numbered),
                         Para({TextRun(u"dot")}, bullet),
                         Para({TextRun(u"page\fbreak")}, breakBefore)};
         return d;
       }},
      {"kept objects",
       [] {
         rtf::Document d;
         d.defaultFontName = "Arial";
         rtf::EmbeddedObject object;
         object.group = "{\\object\\objemb\\objw1000\\objh500{\\*\\objclass Other.Thing}{\\*\\objdata 00ff}}";
         object.className = "Other.Thing";
         // The length is given because the first byte is NUL, which would otherwise end the string
         // at once.
         object.data = std::string("\x00\xff", 2);
         object.widthTwips = 1000;
         object.heightTwips = 500;
         d.objects.push_back(object);
         // The middle run is the object's place: U+FFFC as its text and 0 as the index into
         // d.objects.
         d.paragraphs = {Para({TextRun(u"before "), rtf::Run{u"\uFFFC", Font("Arial", 20), 0}, TextRun(u" after")})};
         return d;
       }},
  };
}

// The sizes are asserted before the elements are compared, so no index runs past the shorter side.
// A failed ASSERT leaves only this function; the calling loop goes on. Of the objects only the
// group is compared, not the class name, data or size.
void ExpectSame(const rtf::Document& a, const rtf::Document& b) {
  EXPECT_EQ(a.defaultFontName, b.defaultFontName);
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
    EXPECT_EQ(a.paragraphs[i].format, b.paragraphs[i].format) << "paragraph " << i;
    ASSERT_EQ(a.paragraphs[i].runs.size(), b.paragraphs[i].runs.size()) << "paragraph " << i;
    for (std::size_t k = 0; k < a.paragraphs[i].runs.size(); ++k)
      EXPECT_EQ(a.paragraphs[i].runs[k], b.paragraphs[i].runs[k]) << "paragraph " << i << " run " << k;
  }
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (std::size_t i = 0; i < a.objects.size(); ++i) EXPECT_EQ(a.objects[i].group, b.objects[i].group);
}

}  // namespace

TEST(RtfRoundTrip, WriterThenReaderGivesTheSameModel) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const rtf::Document original = c.make();
    const std::string bytes = rtf::WriteRtf(original);
    // The loop variable is unsigned because a plain char may be signed: a byte from 0x80 up would
    // then be negative and pass the check.
    for (unsigned char ch : bytes) ASSERT_LT(ch, 0x80) << "the file is 7-bit: \\uN for the rest";
    rtf::Document back;
    ASSERT_TRUE(rtf::ReadRtf(bytes, back).ok());
    ExpectSame(original, back);
    // Also catches a loss that ExpectSame does not look at, as long as it changes what is written.
    EXPECT_EQ(rtf::WriteRtf(back), bytes) << "a second save writes the same bytes";
  }
}

TEST(RtfRoundTrip, ThroughATextDocument) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const rtf::Document original = c.make();
    QTextDocument doc;
    QFont font("Arial");
    // 10 points are the 20 half points of the Arial runs in the cases. The default font is set
    // before the document is filled.
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    richtext::FillTextDocument(original, doc);
    rtf::Document back = richtext::ModelOfTextDocument(doc);
    // The name of the default font is left out of this comparison: the document above always has
    // Arial, while the Chinese case names another font.
    back.defaultFontName = original.defaultFontName;
    ExpectSame(original, back);
  }
}

TEST(RtfRoundTrip, PartOfADocumentPastesAsItsLines) {
  QTextDocument doc;
  rtf::Document model;
  model.paragraphs = {Para({TextRun(u"first line")}), Para({TextRun(u"second line")})};
  richtext::FillTextDocument(model, doc);
  // "line" of the first paragraph through "second" of the next.
  const rtf::Document part = richtext::ModelOfTextDocument(doc, 6, 17);
  // "first line" takes positions 0 to 9 and the paragraph end position 10, so "second" runs from
  // 11 to 16. The range 6 to 17 therefore includes its start and leaves out its end.
  ASSERT_EQ(part.paragraphs.size(), 2u);
  EXPECT_EQ(part.paragraphs[0].runs[0].text, u"line");
  EXPECT_EQ(part.paragraphs[1].runs[0].text, u"second");
  rtf::Document read;
  // The part goes through the writer and the reader before it is inserted, so its bytes must form
  // a complete RTF document of their own.
  ASSERT_TRUE(rtf::ReadRtf(rtf::WriteRtf(part), read).ok());
  QTextDocument target;
  target.setPlainText("<>");
  QTextCursor cursor(&target);
  // Position 1 is between the two brackets, so the insertion has text on both sides.
  cursor.setPosition(1);
  richtext::InsertModel(read, cursor);
  // The first line joins the text before the cursor and the last line the text after it. Two
  // paragraphs add only one line break, with no empty line at either end.
  EXPECT_EQ(target.toPlainText(), "<line\nsecond>");
}
