// Rich text the system writes, saved again by the word processor users
// have: the program text comes back as it was written, runs of blanks
// included, so the program still compiles to the same statements.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "services/ProgramText.h"
#include "services/rtf/RtfWriter.h"
#include "tests/support/office_convert.h"

namespace {

TEST(RtfOutsideProgram, TheWordProcessorKeepsTheBlanksOfAProgram) {
  if (office::Program().isEmpty()) GTEST_SKIP() << "no office suite";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  rtf::Document doc;
  rtf::CharFormat format;
  // The program window's font: the word processor changes blanks in
  // Chinese text unless the file names its generator.
  format.fontName = "\xE5\xAE\x8B\xE4\xBD\x93";
  format.charSet = 134;
  for (const char16_t* line : {u"x  =  3;", u"    y = x  *  2;", u"PRINT  y;  \u4E2D"})
    doc.paragraphs.push_back(rtf::Paragraph{{}, {rtf::Run{line, format, -1}}});
  const std::string ours = rtf::WriteRtf(doc);
  QDir(dir.path()).mkdir("ours");
  QFile file(dir.filePath("ours/prog.rtf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ours.data(), static_cast<qint64>(ours.size()));
  file.close();
  QString why;
  ASSERT_TRUE(office::Convert({file.fileName()}, "rtf", dir.path(), why)) << why.toStdString();
  QFile resaved(dir.filePath("prog.rtf"));
  ASSERT_TRUE(resaved.open(QIODevice::ReadOnly));
  const QByteArray bytes = resaved.readAll();
  std::string text, reason;
  ASSERT_TRUE(ProgramTextOfFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), text,
                                reason))
      << reason;
  EXPECT_EQ(text, "x  =  3;\r\n    y = x  *  2;\r\nPRINT  y;  \xE4\xB8\xAD");
}

}  // namespace
