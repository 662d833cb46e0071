// The project document with real files: a project written by a Windows
// machine opens with its data, saves its listing and workspace, closes and
// reopens with what the workspace kept; failed loads leave an empty
// project; files changed by another program are offered for reload.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utime.h>

#include "app/docs/CSetDoc.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/BinaryDataFile.h"
#include "host/ProcessState.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "services/ProjectFiles.h"
#include "tests/support/gui_fixture.h"

namespace {

// Gives each test a temporary project folder with a data subfolder, helpers to fill it, and access
// to the application's own project document. The folder string ends in a slash, so file names are
// appended directly.
class ProjectDocumentTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("data");
    folder = dir.path() + "/";
  }
  void TearDown() override {
    // The simulated failure is static and would carry over to the next test if an assert ended
    // this one early; -1 switches it off.
    AtomicFileWriter::SimulateFailureAfterBytes(-1);
    WorkbenchTest::TearDown();
  }
  // Replaces any earlier content. The file closes when the local QFile is destroyed, so the bytes
  // are on disk before the path is returned.
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return folder + name;
  }
  // A missing file and an empty one both give an empty array, so existence is tested separately
  // where it matters.
  QByteArray Read(const QString& name) {
    QFile file(folder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Builds the variable in a symbol house of its own, so the project gets it only by loading the
  // file.
  QString WriteBinaryScalar(const QString& name, const char* variable, double value) {
    CSymbolHouse house;
    CVariable* v = house.CreateVariable(variable, tok::SCALAR_NAME);
    v->SetScalar(value);
    EXPECT_EQ(SaveBinaryDataFile((folder + name).toStdString(), {v}, 0), 1);
    return folder + name;
  }
  // Moves the file's write time by seconds.
  void Touch(const QString& path, qint64 seconds) {
    // Counts from the file's present write time, not from the clock: -3600 gives a stamp one hour
    // before the last write. Fractions of a second are dropped.
    const qint64 now = QFileInfo(path).lastModified().toSecsSinceEpoch() + seconds;
    utimbuf times{static_cast<time_t>(now), static_cast<time_t>(now)};
    ASSERT_EQ(utime(path.toLocal8Bit().constData(), &times), 0);
  }
  CSetDoc& project() { return *app->GetProjectDoc(); }
  // A missing variable reads as -1, so the values used in these tests are positive.
  double Scalar(const char* name) {
    CVariable* v = project().GetDataHouse().FindVariable(name);
    return v ? v->GetScalar() : -1;
  }
  // Backslashes, CRLF line ends and the spaces after gdp.txt are deliberate: opening has to cope
  // with them, and a save writes the same list differently.
  QByteArray WindowsListing() {
    return "[Data File]\r\n"
           "data\\gdp.txt  \r\n"
           "prices.cbd\r\n"
           "\r\n"
           "[Program File]\r\n"
           "model.txt\r\n"
           "\r\n"
           "[Result File]\r\n"
           "out\\r.cbr\r\n"
           "\r\n";
  }
  // The result file out\r.cbr is listed but not created; the project still opens, so a result need
  // not exist.
  void WriteWindowsProject() {
    Write("data/gdp.txt", "GDP = 104.5;\r\n");
    WriteBinaryScalar("prices.cbd", "P", 2.5);
    Write("model.txt", "y = GDP * P;\n");
    Write("p.cbp", WindowsListing());
  }

  QTemporaryDir dir;
  QString folder;
};

TEST_F(ProjectDocumentTest, OpensSavesClosesAndReopensWithItsWorkspace) {
  WriteWindowsProject();
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  EXPECT_EQ(Scalar("GDP"), 104.5);
  EXPECT_EQ(Scalar("P"), 2.5);
  // Entries come back as full paths: the folder is put in front, backslashes become slashes and
  // trailing spaces go, so "data\gdp.txt  " turns into folder + "data/gdp.txt".
  EXPECT_EQ(project().FileList(1), (QStringList{folder + "data/gdp.txt", folder + "prices.cbd"}));
  EXPECT_EQ(project().FileList(2), QStringList{folder + "model.txt"});
  EXPECT_EQ(project().FileList(3), QStringList{folder + "out/r.cbr"});
  EXPECT_FALSE(project().IsModified());
  EXPECT_EQ(project().GetTitle(), "p.cbp");
  EXPECT_EQ(app->RecentList(0)->operator[](0), (folder + "p.cbp").toStdString());

  // What the workspace keeps.
  project().m_mapBookmarks[folder + "model.txt"] = {4, 9};
  project().m_mapStopLines[folder + "model.txt"] = {2};
  project().m_mapResultMarks[folder + "out/r.cbr"] = {1};
  project().m_arrRecentNames = QStringList{"GDP", "P"};
  project().m_arrEquations = QStringList{"ols y c gdp"};
  // The report formats live in the process state rather than in the document, yet they are kept
  // with the project's workspace.
  Process().reportFormats = {{0, "1990,2000"}};

  ASSERT_TRUE(project().DoSave(folder + "p.cbp"));
  // Paths are saved relative to the project: a file in a subfolder gets "./" in front, one beside
  // the project is a bare name. Line ends stay CRLF.
  EXPECT_EQ(Read("p.cbp"), QByteArray("[Data File]\r\n./data/gdp.txt\r\nprices.cbd\r\n\r\n[Program File]\r\n"
                                      "model.txt\r\n\r\n[Result File]\r\n./out/r.cbr\r\n\r\n"));
  ASSERT_TRUE(app->CloseProject());
  EXPECT_FALSE(project().IsProjectOpen());
  EXPECT_EQ(project().GetDataHouse().FindVariable("GDP"), nullptr);
  EXPECT_TRUE(project().m_mapBookmarks.isEmpty());
  // The workspace goes to a file named after the project, p.opt for p.cbp; the reopening below
  // depends on it.
  ASSERT_TRUE(QFileInfo::exists(folder + "p.opt"));

  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  EXPECT_EQ(Scalar("GDP"), 104.5);
  EXPECT_EQ(project().m_mapBookmarks.value(folder + "model.txt"), (QVector<quint16>{4, 9}));
  EXPECT_EQ(project().m_mapStopLines.value(folder + "model.txt"), QVector<quint16>{2});
  EXPECT_EQ(project().m_mapResultMarks.value(folder + "out/r.cbr"), QVector<quint16>{1});
  EXPECT_EQ(project().m_arrRecentNames, (QStringList{"GDP", "P"}));
  EXPECT_EQ(project().m_arrEquations, QStringList{"ols y c gdp"});
  EXPECT_EQ(Process().reportFormats, (std::map<int, std::string>{{0, "1990,2000"}}));
}

TEST_F(ProjectDocumentTest, TheArchiveFormOpensToo) {
  Write("data/gdp.txt", "GDP = 1;\n");
  // The three lists are data, program and result files, in the order of list numbers 1, 2 and 3.
  Write("old.cbp", QByteArray::fromStdString(WriteProjectArchive({{"data\\gdp.txt"}, {"m.txt"}, {}})));
  ASSERT_TRUE(project().OnOpenDocument(folder + "old.cbp"));
  EXPECT_EQ(Scalar("GDP"), 1);
  EXPECT_EQ(project().FileList(2), QStringList{folder + "m.txt"});

  // The literal is split because a hex escape takes every hex digit that follows, and a and b are
  // hex digits. The length of 3 covers the byte 5 and the two letters.
  Write("bad.cbp", QByteArray("\x05" "ab", 3));
  boxes.clear();
  EXPECT_FALSE(project().OnOpenDocument(folder + "bad.cbp"));
  EXPECT_FALSE(boxes.isEmpty());
  // A file that does not read as a project leaves the open one as it was.
  EXPECT_TRUE(project().IsProjectOpen());
  EXPECT_EQ(project().GetPathName(), folder + "old.cbp");
  EXPECT_EQ(Scalar("GDP"), 1);
}

TEST_F(ProjectDocumentTest, AFailedLoadLeavesTheProjectEmpty) {
  // One listing that must fail to load, with the entry that the error message has to name as it is
  // written there.
  struct Case {
    const char* name;
    QByteArray listing;
    const char* failing;
  };
  Write("good.txt", "A = 1;\n");
  Write("bad.txt", "PRINT A;\n");  // not data: never run
  // Each listing starts with good.txt, which can be loaded, so the failure comes at the second
  // entry and the variable A must not remain.
  const Case cases[] = {
      {"missing", "[Data File]\r\ngood.txt\r\nmissing.cbd\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n", "missing.cbd"},
      {"not data", "[Data File]\r\ngood.txt\r\nbad.txt\r\n\r\n", "bad.txt"},
      {"another machine", "[Data File]\r\ngood.txt\r\nX:\\work\\d.cbd\r\n\r\n", "X:\\work\\d.cbd"},
  };
  boxAnswer = 6;  // the files outside the folder may load
  for (const Case& c : cases) {
    Write("p.cbp", c.listing);
    boxes.clear();
    EXPECT_FALSE(project().OnOpenDocument(folder + "p.cbp")) << c.name;
    EXPECT_FALSE(project().IsProjectOpen()) << c.name;
    EXPECT_EQ(project().GetDataHouse().FindVariable("A"), nullptr) << c.name;
    EXPECT_TRUE(project().FileList(1).isEmpty()) << c.name;
    ASSERT_FALSE(boxes.isEmpty()) << c.name;
    // Only the last box is checked, because a question about files outside the folder can come
    // before the error.
    EXPECT_TRUE(boxes.last().contains(c.failing)) << c.name << ": " << boxes.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "p.opt")) << c.name;
  }
}

TEST_F(ProjectDocumentTest, FilesOutsideTheFolderAreListedBeforeTheyLoad) {
  QTemporaryDir other;
  // Temporary folders share a parent, so "..\name\x.txt" leads from the project folder into the
  // other one.
  Write("p.cbp", "[Data File]\r\n..\\" + QFileInfo(other.path()).fileName().toUtf8() + "\\x.txt\r\ninside.txt\r\n\r\n");
  Write("inside.txt", "B = 2;\n");
  QFile outside(other.path() + "/x.txt");
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("X = 3;\n");
  // Closed by hand because the object lives until the end of the test, and the text must be on
  // disk before the project opens.
  outside.close();

  boxAnswer = 7;  // No: nothing loads
  EXPECT_FALSE(project().OnOpenDocument(folder + "p.cbp"));
  // One box only: the question covers the load as a whole, and answering No brings no error after
  // it.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(other.path() + "/x.txt")) << boxes[0].toStdString();
  EXPECT_FALSE(boxes[0].contains("inside.txt"));
  // Refusing stops the files inside the folder as well, so B is not loaded either.
  EXPECT_EQ(project().GetDataHouse().FindVariable("B"), nullptr);

  boxAnswer = 6;
  EXPECT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  EXPECT_EQ(Scalar("X"), 3);
  EXPECT_EQ(Scalar("B"), 2);
}

TEST_F(ProjectDocumentTest, OpeningReportsSuccessOnlyWhenItOpened) {
  WriteWindowsProject();
  // The two ints merely supply non-null addresses that make a program look stopped. This works
  // only while opening tests these pointers and does not read through them.
  int node = 0, environment = 0;
  Process().stoppedNode = reinterpret_cast<ProgramNode*>(&node);
  Process().stoppedEnvironment = reinterpret_cast<CEnvironmentCore*>(&environment);
  EXPECT_FALSE(project().OnOpenDocument(folder + "p.cbp"));
  // Cleared at once, as the process state outlasts the test and the opens below must fail for
  // their own reasons.
  Process().stoppedNode = nullptr;
  Process().stoppedEnvironment = nullptr;
  EXPECT_FALSE(project().IsProjectOpen());

  boxes.clear();
  EXPECT_FALSE(project().OnOpenDocument(folder + "nothing.cbp"));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("nothing.cbp"));
  // No x.cbd was written, yet the message is about the format, so the extension is judged before
  // the file is looked for.
  EXPECT_FALSE(project().OnOpenDocument(folder + "x.cbd"));
  EXPECT_EQ(boxes.last(), "File format not supported!");
}

TEST_F(ProjectDocumentTest, AFailedSaveKeepsTheEarlierFile) {
  WriteWindowsProject();
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  // Adds a program file to the list, which gives the save something new to write; new.txt itself
  // need not exist.
  project().UpdateFileList(folder + "new.txt", 2, true);
  EXPECT_TRUE(project().IsModified());
  // Writing breaks off after 10 bytes, part of the way through the listing, for both saves below.
  AtomicFileWriter::SimulateFailureAfterBytes(10);
  boxes.clear();
  EXPECT_FALSE(project().DoSave(folder + "p.cbp"));
  EXPECT_FALSE(project().DoSave(folder + "copy.cbp", false));
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  // The listing is unchanged byte for byte, trailing spaces included, which even a complete save
  // would have rewritten.
  EXPECT_EQ(Read("p.cbp"), WindowsListing());
  EXPECT_FALSE(QFileInfo::exists(folder + "copy.cbp"));
  EXPECT_EQ(boxes.size(), 2);
  // A failed save keeps the modified mark and the old path, so the user can try again; only the
  // successful one below moves the project to copy.cbp.
  EXPECT_TRUE(project().IsModified());
  EXPECT_EQ(project().GetPathName(), folder + "p.cbp");

  ASSERT_TRUE(project().DoSave(folder + "copy.cbp", false));
  EXPECT_EQ(project().GetPathName(), folder + "copy.cbp");
  EXPECT_TRUE(Read("copy.cbp").contains("new.txt"));
}

TEST_F(ProjectDocumentTest, ChangedFilesAreOfferedForReload) {
  WriteWindowsProject();
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  const QString gdp = folder + "data/gdp.txt";
  EXPECT_FALSE(project().HasFileChanged(1, gdp));

  // Changed to an earlier time is a change too.
  Write("data/gdp.txt", "GDP = 200;\n");
  // The stamp is now about an hour older than the one recorded at opening, so the check must
  // compare for difference, not for a newer time.
  Touch(gdp, -3600);
  boxes.clear();
  boxAnswer = 7;  // No: kept, not asked again
  project().CheckAllFiles();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], gdp + " might have been modified.\n\nDo you want to reload it?");
  EXPECT_EQ(Scalar("GDP"), 104.5);
  // After No the new time counts as known, so the box count stays at 1.
  project().CheckAllFiles();
  EXPECT_EQ(boxes.size(), 1);

  // Ten seconds later than the stamp that was declined, so the file counts as changed once more.
  Touch(gdp, 10);
  boxAnswer = 6;  // Yes: loaded again
  project().CheckAllFiles();
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_EQ(Scalar("GDP"), 200);
  // Reloading does not list the file a second time.
  EXPECT_EQ(project().FileList(1).size(), 2);

  // A reload that fails keeps the variables the file gave.
  Write("data/gdp.txt", "PRINT 1;\n");
  Touch(gdp, 20);
  // The answer is still Yes, so the reload is tried and fails on a file that is not data; GDP
  // keeps 200.
  project().CheckAllFiles();
  EXPECT_EQ(Scalar("GDP"), 200);
  EXPECT_FALSE(project().IsModified());

  // A file that cannot be written is never reported.
  const QString prices = folder + "prices.cbd";
  // The owner may still set the file's times without write permission, so Touch works on it.
  QFile::setPermissions(prices, QFileDevice::ReadOwner);
  Touch(prices, 30);
  // Counted afresh, since the failed reload above may have added boxes of its own.
  const int before = static_cast<int>(boxes.size());
  if (!QFileInfo(prices).isWritable()) {  // not so for the super-user
    project().CheckAllFiles();
    EXPECT_EQ(static_cast<int>(boxes.size()), before);
  }
  QFile::setPermissions(prices, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ProjectDocumentTest, FileListsKeepEachPathOnce) {
  const QString data = Write("d.txt", "A = 1;\n");
  project().UpdateFileList(data, 1, true);
  EXPECT_TRUE(project().IsModified());
  // Cleared so that the next call shows whether adding a known path marks the project as modified.
  project().SetModifiedFlag(false);
  project().UpdateFileList(data, 1, true);  // again: no change, times renewed
  EXPECT_FALSE(project().IsModified());
  EXPECT_EQ(project().FileList(1).size(), 1);
  EXPECT_NE(project().FindFileTime(1, data), nullptr);
  // Removing the path drops its recorded time together with the list entry.
  project().UpdateFileList(data, 1, false);
  EXPECT_TRUE(project().FileList(1).isEmpty());
  EXPECT_EQ(project().FindFileTime(1, data), nullptr);
}

TEST_F(ProjectDocumentTest, SummaryCutsLongLists) {
  // Uncut, these 200 paths of about 40 characters would need some 8,700 characters with their line
  // breaks and indents.
  for (int i = 0; i < 200; ++i)
    project().UpdateFileList(QString("/elsewhere/a/long/folder/name/data%1.cbd").arg(i), 1, true);
  project().UpdateFileList("/elsewhere/m.txt", 2, true);
  const QString data = project().GetSummaryText(1);
  // The heading gives the full count of 200 even though the list below it is cut.
  EXPECT_TRUE(data.startsWith(QString::fromUtf8("数据文件 (200)"))) << data.left(40).toStdString();
  EXPECT_TRUE(data.endsWith("\n   ---------  "));
  // List number 0 asks for all three lists in one text, and an empty one still gets its heading
  // with a count of 0.
  const QString all = project().GetSummaryText(0);
  EXPECT_TRUE(all.contains(QString::fromUtf8("程序文件 (1)\n  /elsewhere/m.txt")));
  EXPECT_TRUE(all.contains(QString::fromUtf8("结果文件 (0)")));
  EXPECT_LT(all.size(), 1400);
}

}  // namespace

namespace {

TEST_F(ProjectDocumentTest, ProjectWindowPicture) {
  const QString target = qEnvironmentVariable("CB_SCREENSHOT");
  // Runs only on request; the skip returns from the test before anything is written or opened.
  if (target.isEmpty()) GTEST_SKIP() << "set CB_SCREENSHOT=file.png to save a picture";
  WriteWindowsProject();
  ASSERT_TRUE(app->GetProjectDoc()->OnOpenDocument(folder + "p.cbp"));
  frame->resize(1100, 700);
  // Lets the resize and the pending layout and paint events take effect before the window is
  // grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->grab().save(target));
}

}  // namespace
