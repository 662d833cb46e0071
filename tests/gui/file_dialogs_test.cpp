// The open dialog's open-as buttons and the data save dialog's workbook
// controls, driven offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ui/CDataFileDlg.h"
#include "app/ui/CFileDlg.h"
#include "datafile/workbook/WorkbookKit.h"

namespace {

// The order matters: the first four entries belong to the four open-as radios, and an open kind is
// an index into both. The .txt extension stands under Data and Program alike, so it does not
// settle a kind by itself.
const QStringList kOpenFilters = {"Project (*.cbp)", "Data (*.xls *.cbd *.txt)", "Program (*.cbm *.txt *.rtf)",
                                  "Result (*.cbr)", "Drawing (*.cbv)", "Web page (*.htm)", "All Files (*)"};

// A copy of the radios' state, so that what was seen while the dialog was up can be compared after
// it has closed.
struct RadioStates {
  std::array<bool, 4> enabled, checked;
};

RadioStates Radios(CFileDlg& dialog) {
  RadioStates states{};
  for (int i = 0; i < 4; ++i) {
    states.enabled[static_cast<std::size_t>(i)] = dialog.radio(i)->isEnabled();
    states.checked[static_cast<std::size_t>(i)] = dialog.radio(i)->isChecked();
  }
  return states;
}

// DoModal blocks until the dialog closes, so the typing is done by a zero timer armed beforehand,
// which fires inside the dialog's own event loop. The snapshots are checked afterwards.
TEST(OpenFileDialog, RemembersTheOpenAsChoice) {
  int openKind = 2;
  CFileDlg dialog(true, QString(), QString(), kOpenFilters, openKind);
  EXPECT_EQ(dialog.radio(0)->text(), QString::fromUtf8("工程文件"));
  EXPECT_EQ(dialog.radio(3)->text(), QString::fromUtf8("结果文件"));
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
  QString shownFilter;
  RadioStates atOpen{}, afterXls{}, afterTxt{};
  QTimer::singleShot(0, &dialog, [&] {
    shownFilter = dialog.selectedNameFilter();
    atOpen = Radios(dialog);
    auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    QTest::keyClicks(nameEdit, "gdp.xls");
    afterXls = Radios(dialog);
    // keyClicks inserts at the caret, so without clearing the second name would be added to
    // gdp.xls.
    nameEdit->clear();
    QTest::keyClicks(nameEdit, "notes.txt");
    afterTxt = Radios(dialog);
    dialog.reject();
  });
  dialog.DoModal();
  EXPECT_EQ(shownFilter, kOpenFilters[2]);
  EXPECT_EQ(atOpen.enabled, (std::array<bool, 4>{{false, false, true, false}}));
  EXPECT_EQ(atOpen.checked, (std::array<bool, 4>{{false, false, true, false}}));
  EXPECT_EQ(afterXls.enabled, (std::array<bool, 4>{{false, true, false, false}}));
  EXPECT_EQ(afterXls.checked, (std::array<bool, 4>{{false, true, false, false}}));
  EXPECT_EQ(afterTxt.enabled, (std::array<bool, 4>{{true, true, true, true}}));
  // A .txt name enables every radio, and the check is still on Data, where gdp.xls had put it.
  EXPECT_EQ(afterTxt.checked, (std::array<bool, 4>{{false, true, false, false}}));
  // The radio checked at closing is remembered, also after Cancel.
  EXPECT_EQ(openKind, 1);
}

TEST(OpenFileDialog, ATypedNameOfAnExistingFileCanBeOpenedUnderAnyFilter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("prog.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x = 1;\n");
  file.close();
  int openKind = 0;  // the project filter, which hides prog.txt
  CFileDlg dialog(true, QString(), QString(), kOpenFilters, openKind);
  dialog.setDirectory(dir.path());
  // Both flags start as the opposite of what is expected, so the checks fail if the timer's code
  // never gets to set them.
  bool typedMissing = true, typedExisting = false;
  QStringList chosen;
  QTimer::singleShot(0, &dialog, [&] {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    QTest::keyClicks(name, "nothere.txt");
    // Lets events still queued after the typing be handled before the button's state is read.
    QApplication::processEvents();
    typedMissing = open->isEnabled();
    name->clear();
    QTest::keyClicks(name, "prog.txt");
    QApplication::processEvents();
    typedExisting = open->isEnabled();
    QTest::mouseClick(open, Qt::LeftButton);
    // If the click did not close the dialog, rejecting it ends DoModal, so the test fails on the
    // result instead of hanging.
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_FALSE(typedMissing);
  EXPECT_TRUE(typedExisting);
  EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath("prog.txt")});
}

// Follows the link between type list and radios in both directions. OnTypeChange counts types from
// 1, so 4 is the radio with index 3, and 7, All Files, lies beyond the four kinds. A radio click
// selects its filter and updates openKind at once.
TEST(OpenFileDialog, TypeChangesAndRadioClicks) {
  int openKind = -1;
  CFileDlg dialog(true, QString(), QString(), kOpenFilters, openKind);
  // Without a remembered kind the project radio is checked and alone.
  EXPECT_TRUE(dialog.radio(0)->isChecked());
  EXPECT_EQ(openKind, 0);
  dialog.OnTypeChange(4);
  EXPECT_TRUE(dialog.radio(3)->isChecked());
  EXPECT_FALSE(dialog.radio(0)->isEnabled());
  dialog.OnTypeChange(7);  // past the kinds: every radio, the check kept
  EXPECT_TRUE(dialog.radio(0)->isEnabled());
  EXPECT_TRUE(dialog.radio(3)->isChecked());
  dialog.radio(1)->click();
  EXPECT_EQ(dialog.selectedNameFilter(), kOpenFilters[1]);
  EXPECT_EQ(openKind, 1);
  dialog.done(QDialog::Rejected);
  EXPECT_EQ(openKind, 1);
}

// Gives each test its own folder with three.xls, a book of three sheets that all hold a text in
// A1, so the first free sheet is the fourth.
class DataFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const std::string book = QDir(dir.path()).filePath("three.xls").toStdString();
    ASSERT_TRUE(XlsCreateBook(book, 8, 3));
    for (int sheet = 0; sheet < 3; ++sheet) {
      // XlsPutStr takes no sheet, so the sheet to write to has to be chosen before each call;
      // sheets count from 0 here.
      XlsSheetNo(sheet);
      XlsPutStr("GDP", "A1");
    }
    // The book is closed before a dialog looks at it, since the dialogs probe the file in the
    // folder.
    ASSERT_TRUE(XlsCloseBook(1));
  }
  // Sets the name in one step instead of key by key, so the dialog never gets to see a half-typed
  // name.
  void Type(CDataFileDlg& dialog, const QString& name) {
    auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText(name);
  }
  QStringList Entries(CDataFileDlg& dialog) {
    QStringList entries;
    for (int i = 0; i < dialog.sheetCombo()->count(); ++i) entries << dialog.sheetCombo()->itemText(i);
    return entries;
  }
  QTemporaryDir dir;
};

// A book that does not exist counts 0 sheets and offers only sheet 1. For three.xls the list runs
// to 4, one past its last sheet, and the new one is preselected at index 3.
TEST_F(DataFileDialogTest, OffersTheFirstFreeSheetOfTheChosenBook) {
  CDataFileDlg dialog(false, true, false, true, 0, 11);
  dialog.setNameFilters({"Excel File (*.xls)"});
  dialog.setDirectory(dir.path());
  EXPECT_TRUE(dialog.transposeBox()->isChecked());
  EXPECT_EQ(dialog.countText()->text(), QString::fromUtf8("表总数=0"));
  EXPECT_EQ(Entries(dialog), QStringList{"1"});
  Type(dialog, "three");  // probed with ".xls" appended
  EXPECT_EQ(dialog.countText()->text(), QString::fromUtf8("表总数=3"));
  EXPECT_EQ(Entries(dialog), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(dialog.sheetCombo()->currentIndex(), 3);
  Type(dialog, "fresh.xls");
  EXPECT_EQ(dialog.m_nSheetCount, 0);
  EXPECT_TRUE(dialog.okAllowed());
  dialog.sheetCombo()->setCurrentIndex(0);
  dialog.done(QDialog::Accepted);
  // The chosen sheet is kept as a list index from 0, so the entry "1" gives 0.
  EXPECT_EQ(dialog.m_nChosenSheet, 0);
  EXPECT_TRUE(dialog.m_bTranspose);
}

TEST_F(DataFileDialogTest, ABookHeldElsewhereCannotBeChosen) {
  CDataFileDlg dialog(false, false, false, true, 0, 11);
  dialog.setNameFilters({"Excel File (*.xls)"});
  dialog.setDirectory(dir.path());
  // An empty file of this name beside the book is enough to mark it as held. It must exist before
  // the name is typed, because typing is what sets off the probe.
  QFile lock(QDir(dir.path()).filePath(".~lock.three.xls#"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  Type(dialog, "three.xls");
  // -1 tells a held book from a missing one, which counts 0 and may be chosen; here the list is
  // empty and OK is refused.
  EXPECT_EQ(dialog.countText()->text(), QString::fromUtf8("表总数=-1"));
  EXPECT_EQ(dialog.sheetCombo()->count(), 0);
  EXPECT_FALSE(dialog.okAllowed());
  // The dialog has to be visible first, or the check after accept() could not show that closing
  // was refused.
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  // Unlocking alone changes nothing: the same path is not probed again.
  lock.remove();
  // Called directly, so the test does not wait for the timer to fire.
  dialog.OnTimer();
  EXPECT_EQ(dialog.m_nSheetCount, -1);
  dialog.reject();
}

// The dialog starts as kind 10 on the first filter; types 2 and 3, counted from 1, become kinds 11
// and 12. Only 11, the workbook, enables the sheet list and the transpose box, and leaving it must
// disable both again.
TEST_F(DataFileDialogTest, OnlyTheWorkbookTypeHasWorkbookControls) {
  CDataFileDlg dialog(false, false, false, false, 0, 10);
  dialog.setNameFilters({"Binary File (*.cbd)", "Excel File (*.xls)", "Text File (*.txt)", "Special Format (*.nbk)"});
  EXPECT_FALSE(dialog.sheetCombo()->isEnabled());
  dialog.OnTypeChange(2);
  EXPECT_EQ(dialog.m_nFileKind, 11);
  EXPECT_TRUE(dialog.sheetCombo()->isEnabled());
  EXPECT_TRUE(dialog.transposeBox()->isEnabled());
  EXPECT_FALSE(dialog.chartBox()->isEnabled());  // charts not allowed here
  dialog.OnTypeChange(3);
  EXPECT_EQ(dialog.m_nFileKind, 12);
  EXPECT_FALSE(dialog.sheetCombo()->isEnabled());
  EXPECT_FALSE(dialog.transposeBox()->isEnabled());
  // With the text type no sheet has to be found, so OK is allowed although no book was probed.
  EXPECT_TRUE(dialog.okAllowed());
}

}  // namespace
