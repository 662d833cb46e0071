/*
 * Turns a .docx package into plain text in two steps: ZipMember finds and unpacks
 * "word/document.xml", then DocumentXmlText scans its tags in one pass without building a tree.
 * GetWordDocumentText enters through ReadDocxFile, which hands the file's bytes to ReadDocxText.
 * The inner functions pass a failure up as false with a reason; the outermost one shows the user a
 * line with the path instead. No state outlives a call. OpenWithDefaultProgram is independent of
 * the reading.
 */
#include "app/application/WordDocumentText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "host/RegularFile.h"

namespace {

// Documents larger than this are not unpacked: a tip or a view of a
// document's text has no use for more, and a hostile package could claim
// any size.
constexpr std::size_t kMaxDocumentXml = 64u << 20;
constexpr int kReadErrorString = 61531;

// Zip numbers are little-endian: the bytes 50 4b 05 06 give 0x06054b50. Going through unsigned
// char keeps bytes from 0x80 up from being sign-extended into the higher ones. The caller must
// have checked that at + 4 bytes exist.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

// The bytes of one member of a zip package.
bool ZipMember(std::string_view zip, std::string_view wanted, std::string& out, std::string& reason) {
  // The end record sits in the last 22 + 65535 bytes.
  if (zip.size() < 22) return reason = "not a zip package", false;
  std::size_t end = std::string_view::npos;
  const std::size_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
  // Searches backwards, so the last matching record wins. The start is one too high because the
  // condition decrements before the body runs: with 22 bytes, at starts as 1 and the body sees 0.
  for (std::size_t at = zip.size() - 22 + 1; at-- > lowest;)
    if (Le32(zip, at) == 0x06054b50) {
      end = at;
      break;
    }
  if (end == std::string_view::npos) return reason = "not a zip package", false;
  const std::uint16_t entries = Le16(zip, end + 10);
  const std::uint32_t dirSize = Le32(zip, end + 12);
  const std::uint32_t dirOffset = Le32(zip, end + 16);
  // Written as a subtraction because dirOffset + dirSize could wrap in 32 bits and pass the test.
  if (dirOffset > end || dirSize > end - dirOffset) return reason = "damaged zip directory", false;
  std::size_t at = dirOffset;
  for (int i = 0; i < entries; ++i) {
    // The 46 fixed bytes must lie before the end record before any field is read. This also
    // catches an earlier entry whose lengths carried at too far.
    if (at + 46 > end || Le32(zip, at) != 0x02014b50) return reason = "damaged zip directory", false;
    const std::uint16_t method = Le16(zip, at + 10);
    const std::uint32_t packed = Le32(zip, at + 20);
    const std::uint32_t size = Le32(zip, at + 24);
    const std::uint16_t nameLength = Le16(zip, at + 28);
    const std::uint16_t extraLength = Le16(zip, at + 30);
    const std::uint16_t commentLength = Le16(zip, at + 32);
    const std::uint32_t local = Le32(zip, at + 42);
    if (at + 46 + nameLength > end) return reason = "damaged zip directory", false;
    const std::string_view name = zip.substr(at + 46, nameLength);
    // Moves to the next entry before the name is compared, so that continue needs no step of its
    // own.
    at += 46 + std::size_t{nameLength} + extraLength + commentLength;
    if (name != wanted) continue;

    if (local > zip.size() || zip.size() - local < 30 || Le32(zip, local) != 0x04034b50)
      return reason = "damaged zip member", false;
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data's start comes from them. The packed and unpacked sizes are the directory's.
    const std::size_t data = local + 30 + std::size_t{Le16(zip, local + 26)} + Le16(zip, local + 28);
    if (data > zip.size() || packed > zip.size() - data) return reason = "truncated zip member", false;
    // Tested before out is sized, so a claimed size cannot cause a larger allocation.
    if (size > kMaxDocumentXml) return reason = "document too large", false;
    const std::string_view stored = zip.substr(data, packed);
    if (method == 0) {
      if (packed != size) return reason = "damaged zip member", false;
      out.assign(stored);
      return true;
    }
    if (method != 8) return reason = "unknown compression", false;
    out.assign(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate data, which is what a zip member holds: there is no
    // zlib header or checksum around it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return reason = "cannot unpack", false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
    stream.avail_in = static_cast<uInt>(stored.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    // The buffer has exactly the declared size. A longer stream runs out of room before
    // Z_STREAM_END, and a shorter one fails the comparison with produced.
    if (result != Z_STREAM_END || produced != size) return reason = "damaged compressed data", false;
    return true;
  }
  return reason = std::string(wanted) + " not found", false;
}

// Takes what stands between '&' and ';'. Unknown names, code 0 and codes above 0x10FFFF add
// nothing to the text.
void AppendEntity(std::string_view entity, std::string& text) {
  if (entity == "amp") text += '&';
  else if (entity == "lt") text += '<';
  else if (entity == "gt") text += '>';
  else if (entity == "quot") text += '"';
  else if (entity == "apos") text += '\'';
  else if (!entity.empty() && entity[0] == '#') {
    unsigned long code = 0;
    const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
    code = std::strtoul(std::string(entity.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
    if (code == 0 || code > 0x10FFFF) return;
    // As UTF-8.
    if (code < 0x80) text += static_cast<char>(code);
    else if (code < 0x800) {
      // For example "#233" is 0xE9 and becomes the bytes C3 A9.
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      // For example "#x20AC" becomes the bytes E2 82 AC.
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
}

// The text runs of the document body: <w:t> contents, tabs, line breaks,
// and a carriage return after every paragraph.
std::string DocumentXmlText(std::string_view xml) {
  // For example <w:p><w:r><w:t>A &amp; B</w:t><w:tab/></w:r></w:p> gives "A & B", a tab and a
  // carriage return.
  std::string text;
  bool inText = false;
  std::size_t at = 0;
  while (at < xml.size()) {
    if (xml[at] == '<') {
      const std::size_t close = xml.find('>', at);
      // An unclosed tag ends the scan; the text gathered so far is still returned.
      if (close == std::string_view::npos) break;
      std::string_view tag = xml.substr(at + 1, close - at - 1);
      const bool ending = !tag.empty() && tag[0] == '/';
      std::string_view name = tag.substr(ending ? 1 : 0);
      // Cuts attributes and the slash of an empty element, so "w:tab/" compares as "w:tab" while
      // "w:tabs" stays a different name.
      name = name.substr(0, name.find_first_of(" /\t\r\n"));
      // An empty <w:t/> has no end tag to follow, so it must not switch inText on.
      if (name == "w:t") inText = !ending && tag.back() != '/';
      else if (name == "w:tab" && !ending) text += '\t';
      else if ((name == "w:br" || name == "w:cr") && !ending) text += '\n';
      else if (name == "w:p" && (ending || tag.back() == '/')) text += '\r';
      at = close + 1;
      continue;
    }
    const std::size_t next = xml.find('<', at);
    const std::string_view chunk = xml.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (inText) {
      for (std::size_t i = 0; i < chunk.size(); ++i) {
        if (chunk[i] == '&') {
          const std::size_t semi = chunk.find(';', i);
          // An '&' without ';' before the next tag drops the rest of this chunk.
          if (semi == std::string_view::npos) break;
          AppendEntity(chunk.substr(i + 1, semi - i - 1), text);
          // The loop's own increment then steps past the semicolon.
          i = semi;
        } else {
          text += chunk[i];
        }
      }
    }
    at = next == std::string_view::npos ? xml.size() : next;
  }
  return text;
}

void Report(const QString& line, QPlainTextEdit* output) {
  if (output) {
    // The cursor is a copy that is not set back, so the line goes to the end without moving the
    // user's own caret there.
    QTextCursor cursor = output->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line);
  } else {
    ShowMessageBox(line.trimmed());
  }
}

}  // namespace

bool ReadDocxText(std::string_view bytes, std::string& text, std::string& reason) {
  std::string xml;
  if (!ZipMember(bytes, "word/document.xml", xml, reason)) return false;
  text = DocumentXmlText(xml);
  return true;
}

// The text is built as a new string inside the callback, so nothing refers to the file's bytes
// after it returns.
bool ReadDocxFile(const std::string& path, std::string& text, std::string& reason) {
  return DecodeDocumentFile(path, DocumentFile::kRichText, reason,
                            [&](std::string_view bytes) { return ReadDocxText(bytes, text, reason); });
}

QString GetWordDocumentText(const QString& path, QPlainTextEdit* output) {
  WaitCursor wait;
  // The suffix alone decides: "A.DOCX" is read, "a.doc" is reported without being opened.
  if (QFileInfo(path).suffix().compare("docx", Qt::CaseInsensitive) != 0) {
    // Only the word processor reads other formats; it is not started here.
    Report(QString("  Can't not start Word %1\r\n").arg(path), output);
    return {};
  }
  std::string text, reason;
  if (!ReadDocxFile(QFile::encodeName(path).toStdString(), text, reason)) {
    Report(QString("  Can't open %1\r\n\r\n").arg(path), output);
    return {};
  }
  // Decodes UTF-8, the encoding AppendEntity writes. A document without text also gives an empty
  // string, so callers cannot tell it from a failure by the result.
  return QString::fromStdString(text);
}

void OpenWithDefaultProgram(const QString& path, const QString& alternative) {
  if (!path.isEmpty()) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // The title must equal the path character for character; another spelling of the same path
      // goes on to the desktop.
      if (window->isVisible() && window->windowTitle() == path) {
        window->raise();
        window->activateWindow();
        return;
      }
    }
    // A local file that exists, handed to the desktop as a file address:
    // the path never becomes part of a command.
    const QFileInfo info(path);
    if (info.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return;
  }
  // Reached for an empty path, a file that does not exist and one the desktop did not accept.
  ShowMessageBox(Str(kReadErrorString) + "\r\n" + (path.isEmpty() ? alternative : path));
}
