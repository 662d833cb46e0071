// Files that are no documents, opened in the workbench as a user opens
// them: a FIFO, a link to an endless device and a huge sparse file, named
// as each kind of document. Each is refused with a message naming it; no
// window opens, nothing waits for ever and nothing aborts. A workspace
// beside a project that cannot be read whole is said to be reset.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <functional>

#include "app/docs/CSetDoc.h"
#include "draw/find/CFindInProjectDlg.h"
#include "draw/find/CFindThread.h"
#include "draw/find/FindInFilesService.h"
#include "services/ProjectFiles.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultView.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/saved_documents.h"

namespace {

enum class Hostile { kFifo, kEndlessDevice, kHuge };

class HostileFilesTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    // An open that waits for a writer would hang the test: it ends it.
    ::alarm(120);
  }
  void TearDown() override {
    ::alarm(0);
    boxAnswer = kAnswerNo;
    WorkbenchTest::TearDown();
  }
  QString Make(const QString& name, Hostile form) {
    const QByteArray path = QFile::encodeName(folder + name);
    switch (form) {
      case Hostile::kFifo: EXPECT_EQ(::mkfifo(path.constData(), 0600), 0); break;
      case Hostile::kEndlessDevice: EXPECT_EQ(::symlink("/dev/zero", path.constData()), 0); break;
      case Hostile::kHuge: {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, off_t{3} << 30), 0);  // 3 GB without its bytes
        ::close(fd);
        break;
      }
    }
    return folder + name;
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString Output() const { return frame->OutputEdit(0)->toPlainText(); }

  QTemporaryDir dir;
  QString folder;
};

}  // namespace

TEST_F(HostileFilesTest, EachDocumentKindRefusesAFifoAnEndlessDeviceAndAHugeFile) {
  const char* kinds[] = {"p.cbp", "r.cbr", "d.cbv", "t.rtf", "t.txt", "c.oc2", "x.reg"};
  const struct {
    Hostile form;
    const char* prefix;
  } forms[] = {{Hostile::kFifo, "fifo"}, {Hostile::kEndlessDevice, "zero"}, {Hostile::kHuge, "huge"}};
  for (const auto& form : forms) {
    for (const char* kind : kinds) {
      const QString name = QString("%1_%2").arg(form.prefix, kind);
      const QString path = Make(name, form.form);
      boxes.clear();
      const QString before = Output();
      app->OpenDocumentFile(path);
      QTest::qWait(1);
      QStringList open;
      for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) open << window->windowTitle();
      EXPECT_TRUE(open.isEmpty()) << name.toStdString() << ": " << open.join("|").toStdString();
      EXPECT_FALSE(app->GetProjectDoc()->IsProjectOpen()) << name.toStdString();
      // The refusal names the file, in a message box or in the output bar.
      const QString said = boxes.join("\n") + Output().mid(before.size());
      EXPECT_TRUE(said.contains(name)) << name.toStdString() << ": " << said.toStdString();
      for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
    }
  }
}

TEST_F(HostileFilesTest, AWorkspaceThatCannotBeReadWholeIsSaidToBeReset) {
  Write("prog.txt", "x = 1;\r\n");
  Workspace sound;
  sound.programs.push_back({"prog.txt", {3, 7}, {}});
  sound.recentNames = {"gdp"};
  const std::string bytes = WriteWorkspace(sound);
  struct Case {
    const char* name;
    std::function<void(const QString& workspace)> make;
    bool said;
  };
  const Case cases[] = {
      {"sound", [&](const QString& w) { Write(w, QByteArray::fromStdString(bytes)); }, false},
      {"missing", [](const QString&) {}, false},
      {"cut", [&](const QString& w) { Write(w, QByteArray::fromStdString(bytes.substr(0, bytes.size() - 3))); }, true},
      {"foreign", [&](const QString& w) { Write(w, "not a workspace at all"); }, true},
      {"fifo", [&](const QString& w) { Make(w, Hostile::kFifo); }, true},
      // A link to a special file (a FIFO here, which stands for a device
      // the test must not risk) is read as nothing and never written over.
      {"link", [&](const QString& w) {
         Make("target.fifo", Hostile::kFifo);
         ASSERT_EQ(::symlink(QFile::encodeName(folder + "target.fifo").constData(), QFile::encodeName(folder + w).constData()), 0);
       }, true},
  };
  for (const Case& c : cases) {
    const QString project = QString("%1.cbp").arg(c.name);
    Write(project, "[Data File]\r\n\r\n[Program File]\r\nprog.txt\r\n\r\n[Result File]\r\n\r\n");
    c.make(QString("%1.opt").arg(c.name));
    const QString before = Output();
    app->OpenDocumentFile(folder + project);
    ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen()) << c.name << boxes.join("|").toStdString();
    const QString said = Output().mid(before.size());
    EXPECT_EQ(said.contains(QString("%1.opt").arg(c.name)), c.said) << c.name << ": " << said.toStdString();
    if (c.said) EXPECT_TRUE(said.contains(QString::fromUtf8("已重置"))) << c.name;
    // The sound workspace gives its marks back.
    if (QString(c.name) == "sound") EXPECT_EQ(app->GetProjectDoc()->m_mapBookmarks.value(folder + "prog.txt").size(), 2);
    app->CloseProject();
  }
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(folder + "fifo.opt").constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(::stat(QFile::encodeName(folder + "target.fifo").constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(HostileFilesTest, ACutListingIsSaidToBeDamagedAndNotWrittenOverUnasked) {
  Write("d.txt", "LOADDATA a\r\n1\r\n2\r\nEND LOADDATA;\r\n");
  Write("p.txt", "x = 1;\r\n");
  Write("q.txt", "y = 2;\r\n");
  // Cut inside the program section: the result section is gone.
  const QByteArray cut = "[Data File]\r\nd.txt\r\n\r\n[Program File]\r\np.txt\r\nq.txt\r\n";
  Write("cut.cbp", cut);
  boxes.clear();
  app->OpenDocumentFile(folder + "cut.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  EXPECT_EQ(app->GetProjectDoc()->FileList(2).size(), 2);
  ASSERT_EQ(boxes.size(), 1) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes[0].contains("cut.cbp") && boxes[0].contains("[Result File]")) << boxes[0].toStdString();

  // Saving asks first; No keeps the file as it was.
  boxes.clear();
  boxAnswer = kAnswerNo;
  EXPECT_FALSE(app->GetProjectDoc()->DoSave(folder + "cut.cbp"));
  ASSERT_EQ(boxes.size(), 1);
  QFile file(folder + "cut.cbp");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), cut);
  file.close();
  // Save As elsewhere needs no question; Yes writes the whole listing.
  boxes.clear();
  EXPECT_TRUE(app->GetProjectDoc()->DoSave(folder + "copy.cbp", false));
  EXPECT_TRUE(boxes.isEmpty());
  boxAnswer = kAnswerYes;
  EXPECT_TRUE(app->GetProjectDoc()->DoSave(folder + "cut.cbp"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("[Result File]"));
}

TEST_F(HostileFilesTest, AResultWhoseSaveWasKilledBetweenItsRenamesOpensWithItsFolderBack) {
  ASSERT_NO_FATAL_FAILURE(SaveResult(*app, folder + "res.cbr", "the run's log"));
  for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
  QTest::qWait(5);
  // The state a kill leaves between "res -> .res.old" and ".res.saving -> res".
  QDir here(folder);
  ASSERT_TRUE(here.rename("res", ".res.old"));
  ASSERT_TRUE(here.mkdir(".res.saving"));
  Write(".res.saving/Summary.rtf", "{\\rtf1 the next save}");

  const QString before = Output();
  boxes.clear();
  auto* opened = qobject_cast<CResultDoc*>(app->OpenDocumentFile(folder + "res.cbr"));
  ASSERT_NE(opened, nullptr) << boxes.join("|").toStdString();
  EXPECT_TRUE(opened->ResultView()->toPlainText().contains("the run's log"));
  const QString said = Output().mid(before.size());
  EXPECT_TRUE(said.contains("res.cbr") && said.contains(QString::fromUtf8("已恢复"))) << said.toStdString();
  EXPECT_TRUE(here.exists("res"));
  EXPECT_FALSE(here.exists(".res.old"));
  EXPECT_FALSE(here.exists(".res.saving"));
}

TEST_F(HostileFilesTest, FindInFilesReportsAFifoAndAnEndlessDeviceAndGoesOn) {
  Write("rates.txt", "rate one\r\n");
  Write("rates.docx", "PK not a package");
  const QStringList hostile = {Make("fifo.txt", Hostile::kFifo), Make("fifo.docx", Hostile::kFifo),
                               Make("zero.txt", Hostile::kEndlessDevice), Make("zero.docx", Hostile::kEndlessDevice)};
  // The project lists them too: its files are searched on the
  // user-interface thread.
  QByteArray listing = "[Data File]\r\n\r\n[Program File]\r\nrates.txt\r\nrates.docx\r\n";
  for (const QString& path : hostile) listing += QFile::encodeName(QFileInfo(path).fileName()) + "\r\n";
  Write("p.cbp", listing + "\r\n[Result File]\r\n\r\n");
  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  frame->show();

  for (int scope : {CFindInProjectDlg::kProjectFiles, CFindInProjectDlg::kFolder}) {
    QPlainTextEdit* pane = frame->OutputEdit(1);
    if (pane) pane->clear();
    bool searched = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CFindInProjectDlg*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      dialog->scopeButton(scope)->click();
      if (scope == CFindInProjectDlg::kFolder) {
        dialog->folderBox()->setEditText(dir.path());
        dialog->fileKindsBox()->setEditText("*.txt;*.docx");
      }
      dialog->textBox()->setEditText("rate");
      QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
      if (scope == CFindInProjectDlg::kFolder)
        EXPECT_TRUE(FindInFilesService::Instance().Thread().WaitUntilDone(20000));
      searched = true;
      if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    // The window manager gives the main window back its activation when a
    // dialog closes.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame->windowHandle(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    poll.stop();
    ASSERT_TRUE(searched) << scope;
    QApplication::processEvents();
    pane = frame->OutputEdit(1);
    ASSERT_NE(pane, nullptr);
    const QString said = pane->toPlainText();
    EXPECT_TRUE(said.contains("File= " + folder + "rates.txt")) << scope << ": " << said.toStdString();
    for (const QString& path : hostile)
      EXPECT_TRUE(said.contains("  Can't open " + path + "\n")) << scope << ": " << said.toStdString();
    EXPECT_TRUE(said.contains("  Can't open " + folder + "rates.docx\n")) << scope << ": " << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("查找到的个数: 1"))) << scope << ": " << said.toStdString();
  }
}
