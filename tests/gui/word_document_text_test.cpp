#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <string>
#include <zlib.h>

#include "app/application/WordDocumentText.h"
#include "app/ui/MessageBox.h"

namespace {

void Put16(std::string& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, unsigned long v) {
  Put16(b, v & 0xFFFF);
  Put16(b, (v >> 16) & 0xFFFF);
}

// A zip package of one member, stored (method 0) or deflated (method 8).
std::string ZipOf(const std::string& name, const std::string& content, bool compressed) {
  std::string packed = content;
  if (compressed) {
    packed.assign(compressBound(content.size()) + 16, '\0');
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    s.avail_in = static_cast<uInt>(content.size());
    s.next_out = reinterpret_cast<Bytef*>(packed.data());
    s.avail_out = static_cast<uInt>(packed.size());
    deflate(&s, Z_FINISH);
    packed.resize(s.total_out);
    deflateEnd(&s);
  }
  const unsigned method = compressed ? 8 : 0;
  std::string zip;
  Put32(zip, 0x04034b50);
  Put16(zip, 20); Put16(zip, 0); Put16(zip, method); Put16(zip, 0); Put16(zip, 0);
  Put32(zip, 0); Put32(zip, packed.size()); Put32(zip, content.size());
  Put16(zip, name.size()); Put16(zip, 0);
  zip += name;
  zip += packed;
  const std::size_t directory = zip.size();
  Put32(zip, 0x02014b50);
  Put16(zip, 20); Put16(zip, 20); Put16(zip, 0); Put16(zip, method); Put16(zip, 0); Put16(zip, 0);
  Put32(zip, 0); Put32(zip, packed.size()); Put32(zip, content.size());
  Put16(zip, name.size()); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0);
  Put32(zip, 0); Put32(zip, 0);
  zip += name;
  const std::size_t directorySize = zip.size() - directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0); Put16(zip, 0); Put16(zip, 1); Put16(zip, 1);
  Put32(zip, directorySize); Put32(zip, directory); Put16(zip, 0);
  return zip;
}

const std::string kBody =
    "<?xml version=\"1.0\"?><w:document><w:body>"
    "<w:p><w:r><w:t>GDP &amp; CONS</w:t></w:r><w:r><w:tab/><w:t xml:space=\"preserve\"> 1990</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>&#x6570;&#25454;</w:t></w:r></w:p><w:p/></w:body></w:document>";

TEST(WordDocumentText, ReadsTheParagraphsOfStoredAndDeflatedPackages) {
  for (bool compressed : {false, true}) {
    std::string text, reason;
    ASSERT_TRUE(ReadDocxText(ZipOf("word/document.xml", kBody, compressed), text, reason)) << reason;
    EXPECT_EQ(text, "GDP & CONS\t 1990\r\xe6\x95\xb0\xe6\x8d\xae\r\r");
  }
}

TEST(WordDocumentText, DamagedPackagesAreRefusedAtEveryCut) {
  const std::string zip = ZipOf("word/document.xml", kBody, true);
  std::string text, reason;
  for (std::size_t cut = 0; cut < zip.size(); ++cut)
    EXPECT_FALSE(ReadDocxText(zip.substr(0, cut), text, reason)) << cut;
  EXPECT_FALSE(ReadDocxText(ZipOf("word/other.xml", kBody, false), text, reason));
  // A member claiming a size its bytes do not hold.
  std::string lying = ZipOf("word/document.xml", kBody, true);
  const std::size_t directory = lying.find("PK\x01\x02");
  ASSERT_NE(directory, std::string::npos);
  lying[directory + 20 + 3] = '\x7f';  // packed size of the member: 2 GB
  EXPECT_FALSE(ReadDocxText(lying, text, reason));
  EXPECT_EQ(reason, "truncated zip member");
  std::string huge = ZipOf("word/document.xml", kBody, true);
  huge[directory + 24 + 3] = '\x7f';  // unpacked size: 2 GB
  EXPECT_FALSE(ReadDocxText(huge, text, reason));
  EXPECT_EQ(reason, "document too large");
}

TEST(WordDocumentText, UnreadableDocumentsAreReportedInTheOutputWindow) {
  QTemporaryDir dir;
  const QString doc = dir.filePath("old.doc");
  QFile(doc).open(QIODevice::WriteOnly);
  QPlainTextEdit output;
  EXPECT_TRUE(GetWordDocumentText(doc, &output).isEmpty());
  EXPECT_EQ(output.toPlainText(), "  Can't not start Word " + doc + "\n");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  const QString docx = dir.filePath("new.docx");
  QFile file(docx);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::string zip = ZipOf("word/document.xml", kBody, true);
  file.write(zip.data(), static_cast<qint64>(zip.size()));
  file.close();
  EXPECT_TRUE(GetWordDocumentText(docx, &output).startsWith("GDP & CONS"));
}

TEST(WordDocumentText, AFifoOrADeviceNamedAsADocumentIsRefusedWithoutOpeningIt) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.docx"), zero = dir.filePath("zero.docx"), gone = dir.filePath("gone.docx");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
  // An open that waits for a writer would hang the test: it ends it.
  ::alarm(60);
  for (const QString& path : {fifo, zero, gone}) {
    QPlainTextEdit output;
    EXPECT_TRUE(GetWordDocumentText(path, &output).isEmpty()) << path.toStdString();
    EXPECT_EQ(output.toPlainText(), "  Can't open " + path + "\n\n") << path.toStdString();
    std::string text, reason;
    EXPECT_FALSE(ReadDocxFile(QFile::encodeName(path).toStdString(), text, reason)) << path.toStdString();
    EXPECT_FALSE(reason.empty()) << path.toStdString();
  }
  ::alarm(0);
}

TEST(WordDocumentText, DefaultProgramMessagesAndOpenWindows) {
  QStringList shown;
  MessageBoxHook saved = SetMessageBoxHook([&](const QString& text, int) {
    shown << text;
    return 1;
  });
  OpenWithDefaultProgram("", "the chart");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].endsWith("\r\nthe chart"));
  OpenWithDefaultProgram("/no/such/file.xls", "");
  EXPECT_EQ(shown.size(), 2);
  // A window already showing the path comes to the front instead.
  QWidget window;
  window.setWindowTitle("/work/a.xls");
  window.show();
  OpenWithDefaultProgram("/work/a.xls", "");
  EXPECT_EQ(shown.size(), 2);
  SetMessageBoxHook(saved);
}

}  // namespace
