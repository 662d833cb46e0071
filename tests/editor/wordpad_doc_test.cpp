// The rich-text document: files open and save by their kind, plain text
// keeps its encoding choice and line ends, saves are atomic, and failures
// say what happened and change nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "app/ui/MessageBox.h"
#include "datafile/AtomicFileWriter.h"
#include "editor/logic/PlainTextFile.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/office_convert.h"

namespace {

// Each test gets an empty temporary directory and a message box hook that records the text instead
// of showing a box. A test writes a file as raw bytes, opens it through a document with a view
// attached, edits through the view, saves, and compares the bytes on disk. The messages are part
// of the expected result, so tests check their number as well as their words.
class WordPadDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The hook holds a pointer to the fixture, so it must be taken out in TearDown before the
    // fixture is destroyed. It answers 1 to whatever is asked.
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previousHook);
    // The simulated failure is set through a static call and outlives a test. Resetting it here
    // covers a test that a failed ASSERT leaves before its own reset.
    AtomicFileWriter::SimulateFailureAfterBytes(-1);
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A failed ASSERT here returns from Write alone, so the test goes on without the file. The local
  // QFile closes on return, which flushes the bytes before a document opens the file.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty, the same as a file of no bytes. A test that needs
  // the file to be absent must ask QFile::exists as well.
  QByteArray Read(const QString& name) {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  FakeWorkbench workbench;
  QTemporaryDir dir;
  // Messages pile up over a whole test. Clear the list before provoking a second failure, or the
  // checks for exactly one message count the earlier ones too.
  QStringList messages;
  MessageBoxHook previousHook;
};

// A save prompt that answers with a chosen name.
class SaveNameWorkbench : public FakeWorkbench {
 public:
  QString chosen;
  bool PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs, const QString& proposal,
                         bool replace) override {
    // Only a request for a new name is answered here. An empty chosen name returns false, which
    // counts as a cancelled prompt, and type is left as the caller set it.
    if (!saveAs) return FakeWorkbench::PromptForSaveName(doc, type, name, saveAs, proposal, replace);
    name = chosen;
    return !name.isEmpty();
  }
};

}  // namespace

TEST(PlainTextFile, EncodingsAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    LineEnding ending;
    bool bom;
    bool gb;
  };
  // The decoded text holds a bare LF whatever the file used. D0 cannot continue the UTF-8 sequence
  // that D6 begins, so the third case has to fall back to GB18030. The last case has no line end
  // to detect and shows the default, CR LF.
  const Case cases[] = {
      {"UTF-8, CR LF", "a\r\n\xE4\xB8\xAD\r\nb", "a\n中\nb", LineEnding::kCrLf, false, false},
      {"UTF-8 with a mark, LF", "\xEF\xBB\xBFx\ny", "x\ny", LineEnding::kLf, true, false},
      {"GB18030, CR", "\xD6\xD0\r\xCE\xC4", "中\n文", LineEnding::kCr, false, true},
      {"one line", "PRINT 1;", "PRINT 1;", LineEnding::kCrLf, false, false},
  };
  for (const Case& c : cases) {
    const PlainTextFile file = DecodePlainTextFile(c.bytes);
    EXPECT_EQ(file.text, c.text) << c.name;
    EXPECT_EQ(file.lineEnding, c.ending) << c.name;
    EXPECT_EQ(file.byteOrderMark, c.bom) << c.name;
    EXPECT_EQ(file.fromGb18030, c.gb) << c.name;
    // The GB18030 case is left out because this call does not pass the fourth argument that asks
    // for that encoding. The others must come back byte for byte, mark included.
    if (!c.gb) EXPECT_EQ(EncodePlainTextFile(file.text, file.lineEnding, file.byteOrderMark), c.bytes) << c.name;
  }
}

TEST_F(WordPadDocTest, RichTextOpensSavesAndReopensTheSame) {
  // The \' pairs are code page 936 bytes, two to a character: c4 a3 and d0 cd are the two
  // characters of the centred first paragraph. The closing \par must not add an empty third line
  // to the text.
  Write("model.rtf",
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "\\pard\\qc\\f0\\fs24\\b \\'c4\\'a3\\'d0\\'cd\\b0\\par\\pard\\li720 C = a0;\\par}");
  CWordPadDoc doc;
  CWordPadView view(&doc);
  ASSERT_TRUE(doc.OnOpenDocument(Path("model.rtf")));
  EXPECT_EQ(doc.m_nFileKind, 4);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(view.GetPlainText(), QString::fromUtf8("模型\nC = a0;"));
  EXPECT_EQ(doc.textDocument()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  view.SetSel(0, 0);
  view.ReplaceSel("* ");
  EXPECT_TRUE(doc.IsModified());
  // The second argument tells a real save from a copy. With true the document takes the path and
  // becomes unmodified; with false it keeps the path it had.
  ASSERT_TRUE(doc.DoSave(Path("model.rtf"), true));
  EXPECT_FALSE(doc.IsModified());
  const QByteArray saved = Read("model.rtf");
  EXPECT_TRUE(saved.startsWith("{\\rtf1")) << "rich text stays rich text";
  // 27169 is 0x6A21, the code of the first Chinese character. The question mark is what a reader
  // without Unicode support shows in its place.
  EXPECT_TRUE(saved.contains("\\u27169?")) << "Chinese is written as \\uN";

  CWordPadDoc again;
  CWordPadView againView(&again);
  ASSERT_TRUE(again.OnOpenDocument(Path("model.rtf")));
  EXPECT_EQ(againView.GetPlainText(), QString::fromUtf8("* 模型\nC = a0;"));
  ASSERT_TRUE(again.DoSave(Path("copy.rtf"), false));
  // Nothing was edited since reopening, so reading and writing again must give the same bytes. Any
  // attribute lost or added on the way would show here.
  EXPECT_EQ(Read("copy.rtf"), saved) << "what the system wrote reopens identical";
  EXPECT_EQ(again.GetPathName(), Path("model.rtf")) << "a copy does not rename the document";
}

TEST_F(WordPadDocTest, PlainTextKeepsItsLineEndsAndProgramFilesBecomePlainText) {
  Write("prog.cbm", "x = 1;\nPRINT x;\n");
  CWordPadDoc doc;
  CWordPadView view(&doc);
  ASSERT_TRUE(doc.OnOpenDocument(Path("prog.cbm")));
  EXPECT_EQ(doc.m_nFileKind, 5) << "every kind but rich text is held as plain text";
  // Two line ends make three lines, because the last one opens an empty line after it.
  EXPECT_EQ(view.GetLineCount(), 3);
  ASSERT_TRUE(doc.DoSave(Path("prog.cbm"), true));
  EXPECT_EQ(Read("prog.cbm"), QByteArray("x = 1;\nPRINT x;\n"));

  Write("gb.txt", "\xD6\xD0\xCE\xC4\r\n");
  CWordPadDoc gb;
  CWordPadView gbView(&gb);
  ASSERT_TRUE(gb.OnOpenDocument(Path("gb.txt")));
  EXPECT_EQ(gbView.GetPlainText(), QString::fromUtf8("中文\n"));
  gbView.SetSel(0, 0);
  // The caret stays behind the inserted character, so the private-use character further down goes
  // in at that place and not at the start.
  gbView.ReplaceSel(QString::fromUtf8("国"));
  ASSERT_TRUE(gb.DoSave(Path("gb.txt"), true));
  EXPECT_EQ(Read("gb.txt"), QByteArray("\xB9\xFA\xD6\xD0\xCE\xC4\r\n")) << "saved as GB18030, CR LF kept";
  ASSERT_TRUE(gb.DoSave(Path("gb-copy.txt"), false));
  EXPECT_EQ(Read("gb-copy.txt"), Read("gb.txt")) << "a copy keeps the encoding too";
  // A character GB18030 has no bytes for (a private-use one) is refused
  // by name, and the file stays as it was.
  const QByteArray before = Read("gb.txt");
  // The edit itself is accepted; only the save that would have to encode the character is refused.
  // The single message also shows that the two saves before it were silent.
  gbView.ReplaceSel(QString(QChar(0xE78D)));
  EXPECT_FALSE(gb.DoSave(Path("gb.txt"), true));
  EXPECT_EQ(Read("gb.txt"), before);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("GB18030") && messages[0].contains(QChar(0xE78D))) << messages[0].toStdString();
}

TEST(PlainTextFile, Gb18030HoldsWhatItCanAndNamesWhatItCannot) {
  // The last four bytes are one character beyond U+FFFF, which GB18030 can hold in its four-byte
  // form, so nothing is reported.
  EXPECT_EQ(FirstCharacterOutsideGb18030("x = 1; \xE4\xB8\xAD\xF0\x9F\x98\x80"), "");
  // The answer is the offending character alone, as its UTF-8 bytes, without the text around it.
  EXPECT_EQ(FirstCharacterOutsideGb18030("a\xE4\xB8\xAD\xEE\x9E\x8D b"), "\xEE\x9E\x8D");
  EXPECT_EQ(EncodePlainTextFile("\xE4\xB8\xAD\n", LineEnding::kCrLf, false, true), "\xD6\xD0\r\n");
}

TEST_F(WordPadDocTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  Write("keep.txt", "old text");
  CWordPadDoc doc;
  CWordPadView view(&doc);
  ASSERT_TRUE(doc.OnOpenDocument(Path("keep.txt")));
  view.SetWindowText("new text that is longer than the old one");
  // Five bytes is well short of the 40 in the new text, so the write breaks off in the middle and
  // not before it starts.
  AtomicFileWriter::SimulateFailureAfterBytes(5);
  EXPECT_FALSE(doc.DoSave(Path("other.txt"), true));
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  EXPECT_EQ(Read("keep.txt"), QByteArray("old text"));
  // The target did not exist before, so a partly written file left behind would show here.
  EXPECT_FALSE(QFile::exists(Path("other.txt")));
  EXPECT_EQ(doc.GetPathName(), Path("keep.txt")) << "a failed save leaves the path";
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("other.txt"));
}

TEST_F(WordPadDocTest, WordDocumentsAreRefusedWithTheReason) {
  Write("letter.DOC", "not a word document");
  CWordPadDoc doc;
  CWordPadView view(&doc);
  // The content is plain text, so it opens in spite of its name. The save is then refused for the
  // kind of file the name stands for, which is recognised in capitals too.
  ASSERT_TRUE(doc.OnOpenDocument(Path("letter.DOC")));
  EXPECT_FALSE(doc.DoSave(Path("letter.DOC"), true));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(".doc")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QString::fromUtf8("不写"))) << "it says the system does not write them";
  EXPECT_EQ(Read("letter.DOC"), QByteArray("not a word document"));
}

// A Word document made by the word processor opens as its text; no save
// writes program text over it or over any file that held no program text
// when it was opened, and its text saves to the new file the user names.
TEST_F(WordPadDocTest, FilesWithoutProgramTextAreNeverWrittenOver) {
  if (office::Program().isEmpty()) GTEST_SKIP() << "no office suite to make the Word document";
  Write("prog.txt", "x = 1;\ny = x * 2;\n");
  QString why;
  ASSERT_TRUE(office::Convert({Path("prog.txt")}, "docx", dir.path(), why)) << why.toStdString();
  const QByteArray original = Read("prog.docx");
  ASSERT_TRUE(original.startsWith("PK"));
  CWordPadDoc doc;
  CWordPadView view(&doc);
  ASSERT_TRUE(doc.OnOpenDocument(Path("prog.docx")));
  // Trimmed because only the program text matters here, not a line end that the conversion may
  // leave at the end.
  EXPECT_EQ(view.GetPlainText().trimmed(), QString("x = 1;\ny = x * 2;"));
  view.SetSel(0, 0);
  view.ReplaceSel("z = 3;\n");
  EXPECT_FALSE(doc.DoFileSave()) << "Ctrl+S asks for a new name; without one nothing is written";
  EXPECT_TRUE(messages.isEmpty());
  {
    // No call hands this object to the document, so constructing it must be enough to make it
    // answer the prompts. The inner block ends it before the later saves.
    SaveNameWorkbench choosing;
    choosing.chosen = Path("prog.docx");
    EXPECT_FALSE(doc.DoFileSave()) << "the Word document itself is refused as the new name";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("prog.docx")) << messages[0].toStdString();
  }
  EXPECT_EQ(Read("prog.docx"), original);
  // A save under a new name lifts the ban: path and kind now belong to the new file, and the next
  // DoFileSave writes it without asking for a name.
  ASSERT_TRUE(doc.DoSave(Path("prog.rtf"), true));
  EXPECT_TRUE(Read("prog.rtf").startsWith("{\\rtf1"));
  EXPECT_EQ(doc.GetPathName(), Path("prog.rtf"));
  EXPECT_EQ(doc.m_nFileKind, 4);
  view.ReplaceSel("w = 4;\n");
  EXPECT_TRUE(doc.DoFileSave()) << "the new file is the document's own";
  EXPECT_EQ(Read("prog.docx"), original);

  // Bytes that are no text, under a program's name, and the same bytes of
  // a Word document under a text file's name.
  messages.clear();
  // The length is given because the bytes contain NULs, at which a plain literal would end.
  Write("data.txt", QByteArray("\x01\0\0\0a\x01\0\0", 8));
  QFile::copy(Path("prog.docx"), Path("renamed.txt"));
  // Both files open, and what they hold decides that they may not be written over, whatever their
  // name says. The fixture's workbench gives no new name, so the save ends quietly.
  for (const char* name : {"data.txt", "renamed.txt"}) {
    CWordPadDoc other;
    CWordPadView otherView(&other);
    const QByteArray before = Read(name);
    ASSERT_TRUE(other.OnOpenDocument(Path(name))) << name;
    otherView.ReplaceSel("x");
    EXPECT_FALSE(other.DoFileSave()) << name;
    EXPECT_EQ(Read(name), before) << name;
  }
  EXPECT_TRUE(messages.isEmpty());

  // The older binary format is refused with the reason.
  messages.clear();
  // The same extension as letter.DOC above, but these bytes carry the signature of the binary
  // format, so already the opening fails. The length keeps the NULs at the end.
  Write("old.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
  CWordPadDoc old;
  CWordPadView oldView(&old);
  EXPECT_FALSE(old.OnOpenDocument(Path("old.doc")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("97-2003")) << messages[0].toStdString();
}

TEST_F(WordPadDocTest, ADamagedRichTextFileOpensNothing) {
  Write("cut.rtf", "{\\rtf1\\ansi half a file\\par {\\b unfinished");
  CWordPadDoc doc;
  CWordPadView view(&doc);
  // Text put in beforehand makes a half-read file visible: had the reader filled the document
  // before it met the missing closing braces, this text would be gone.
  view.SetWindowText("before");
  EXPECT_FALSE(doc.OnOpenDocument(Path("cut.rtf")));
  EXPECT_EQ(view.GetPlainText(), "before") << "nothing half read";
  EXPECT_TRUE(doc.GetPathName().isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("cut.rtf"));
  // Cleared so that the next check counts only the message for the missing file.
  messages.clear();
  EXPECT_FALSE(doc.OnOpenDocument(Path("missing.txt")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("missing.txt"));
}

TEST_F(WordPadDocTest, ALineTooLongToLayOutOpensNothingAndSaysWhichLine) {
  // Ten megabytes of NUL bytes are one line; a window would lay it out for
  // minutes in gigabytes.
  Write("zeros.txt", "x = 1;\n" + QByteArray(10 << 20, '\0'));
  CWordPadDoc doc;
  CWordPadView view(&doc);
  EXPECT_FALSE(doc.OnOpenDocument(Path("zeros.txt")));
  EXPECT_TRUE(view.GetPlainText().isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("zeros.txt") && messages[0].contains(QString::fromUtf8("第 2 行")))
      << messages[0].toStdString();
}
