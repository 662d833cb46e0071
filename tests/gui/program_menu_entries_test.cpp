// Commands of a program window as a user reaches them from the menus:
// Ctrl+H and the Edit menu's entry open the find dialog in its replace
// mode, and replace all changes every occurrence and says how many; the
// File menu's print setup opens the page setup; the Edit menu opens the
// date-and-time and the tab-stop dialogs; the simulation help lists the
// models and cases of the open programs.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "app/docs/CSetDoc.h"
#include "editor/program/CSimuHelpDlg.h"
#include "editor/richtext/CFindReplaceDlg.h"

namespace {

class ProgramMenuEntriesTest : public ResultRunTest {
 protected:
  void TearDown() override {
    if (CFindReplaceDlg* dialog = CFindReplaceDlg::Current()) dialog->close();
    ResultRunTest::TearDown();
  }
  // The entry of a command in a menu of the menu bar ("编辑", "文件").
  QAction* MenuEntry(const char* menuName, int id) {
    for (QAction* menu : frame->menuBar()->actions()) {
      if (!menu->menu() || !menu->text().startsWith(QString::fromUtf8(menuName))) continue;
      for (QAction* entry : menu->menu()->actions())
        if (entry->data().toInt() == id) return entry;
    }
    return nullptr;
  }
  void ReplaceAll(CFindReplaceDlg* dialog, const QString& find, const QString& by) {
    dialog->findBox()->lineEdit()->selectAll();
    QTest::keyClicks(dialog->findBox()->lineEdit(), find);
    QTest::keyClicks(dialog->replaceBox()->lineEdit(), by);
    QTest::mouseClick(dialog->findChild<QPushButton*>("replaceAll"), Qt::LeftButton);
  }

  // Chooses the entry (as a click does, after the menu's update) and
  // returns the class of the modal dialog it opened, which is closed.
  QString ModalDialogOf(QAction* entry) {
    QString opened;
    QTimer::singleShot(200, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        SaveShot(modal, "program_menu_dialog");
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      }
    });
    for (QAction* menu : frame->menuBar()->actions())
      if (menu->menu() && menu->menu()->actions().contains(entry)) emit menu->menu()->aboutToShow();
    EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    entry->trigger();
    QTest::qWait(250);
    return opened;
  }
};

TEST_F(ProgramMenuEntriesTest, CtrlHAndTheEditMenuOpenReplaceOnTheProgram) {
  CMathView* view = OpenProgramFile(*app, folder.filePath("replace.txt"), "x = 1;\ny = x + x;\n");
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_H, Qt::ControlModifier);
  CFindReplaceDlg* dialog = CFindReplaceDlg::Current();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_NE(dialog->replaceBox(), nullptr) << "the replace mode, not find only";
  SaveShot(dialog, "program_replace_dialog");
  ReplaceAll(dialog, "x", "z");
  EXPECT_EQ(view->GetPlainText(), "z = 1;\ny = z + z;\n");
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.back().contains("Replaced Number= 3")) << boxes.back().toStdString();
  dialog->close();
  QTest::qWait(10);

  // The same through the Edit menu's entry, which names its key.
  QApplication::setActiveWindow(frame);
  view->setFocus();
  // The entries follow the focus once the events of its change have run
  // (before, Replace may still be greyed from while the dialog had it).
  QApplication::processEvents();
  QAction* entry = MenuEntry("编辑", 57636);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+H"));
  entry->trigger();
  dialog = CFindReplaceDlg::Current();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->replaceBox(), nullptr);
  ReplaceAll(dialog, "z", "w");
  EXPECT_EQ(view->GetPlainText(), "w = 1;\ny = w + w;\n");
}

}  // namespace

TEST_F(ProgramMenuEntriesTest, PrintSetupDateAndTimeAndTabsOpenTheirDialogs) {
  CMathView* view = OpenProgramFile(*app, folder.filePath("entries.txt"), "x = 1;\n");
  ASSERT_NE(view, nullptr);
  QAction* printSetup = MenuEntry("文件", 57606);
  QAction* dateTime = MenuEntry("编辑", 5047);
  QAction* tabs = MenuEntry("编辑", 5045);
  ASSERT_TRUE(printSetup && dateTime && tabs);
  // Qt always has its PDF printer, so the page setup of the printer opens.
  EXPECT_EQ(ModalDialogOf(printSetup), "QPageSetupDialog");
  EXPECT_EQ(ModalDialogOf(dateTime), "CDateTimeDlg");
  EXPECT_EQ(ModalDialogOf(tabs), "CTabStopsDlg");
}

TEST_F(ProgramMenuEntriesTest, TheSimulationHelpListsTheModelAndCaseOfTheOpenProgram) {
  const QString path = folder.filePath("klein.txt");
  app->GetProjectDoc()->UpdateFileList(path, 2, true);
  // A model and a case run and read after their definitions, as programs
  // do: the parse of the later statements leaves the names' kinds unset.
  CMathView* view = OpenProgramFile(*app, path,
                                    "MATRIX C, P, W, I, G;\n"
                                    "MODEL klein\n  C = 16 + 0.2 * P + 0.8 * W;\n  LET P = C + I + G - W;\nEND MODEL;\n"
                                    "SUB high\n  [1941] G = 10;\nEND SUB;\n"
                                    "RUN klein([1921 To 1941], CBS_FINAL);\nPRINT C @ klein[high];\n");
  ASSERT_NE(view, nullptr);
  QStringList models, cases;
  QTimer::singleShot(300, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CSimuHelpDlg*>(widget); dialog && dialog->isVisible()) {
        for (int i = 0; i < dialog->m_pModel->count(); ++i) models << dialog->m_pModel->itemText(i);
        for (int i = 0; i < dialog->m_pScenario->count(); ++i) cases << dialog->m_pScenario->itemText(i);
        SaveShot(dialog, "simulation_help_lists");
        dialog->reject();
      }
  });
  QAction* entry = MenuEntry("帮助", 32962);
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  QTest::qWait(350);
  EXPECT_TRUE(models.join('|').contains("klein", Qt::CaseInsensitive)) << models.join('|').toStdString();
  EXPECT_TRUE(cases.join('|').contains("high", Qt::CaseInsensitive)) << cases.join('|').toStdString();
}
