// Page margins, recent projects, the item chooser and the chart data page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/logic/LengthUnits.h"
#include "app/logic/Profile.h"
#include "app/logic/RecentFileList.h"
#include "app/ui/CGraphDataPage.h"
#include "app/ui/CPageMarginsDlg.h"
#include "app/ui/CRecentProjectsDlg.h"
#include "app/ui/CSelectItemsDlg.h"
#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"
#include "host/ProcessState.h"

namespace {

// Message boxes are answered by a hook that notes the text and returns 1, so no box opens and
// blocks a test. The hook captures the fixture, so TearDown has to remove it before the fixture is
// destroyed.
class SmallDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }
  QStringList boxes;
};

// Runs a dialog and lets act() drive it once it is shown.
template <class Dialog>
int RunDialog(Dialog& dialog, const std::function<void()>& act) {
  // Queued before exec() so that act runs inside the dialog's own loop; act has to close the
  // dialog for exec() to return.
  QTimer::singleShot(0, &dialog, act);
  return dialog.exec();
}

// Margins are held in 1/1440 inch and edited as text in the chosen unit: 1440 shows as 1", and
// 0.25" is stored as 0.25 * 1440 = 360. The values 31680 and -31680 are 22 inches either way, and
// both are accepted.
TEST_F(SmallDialogTest, PageMarginsInTheCurrentUnit) {
  const LengthUnitTable units = LoadUnitNames();
  const int inches = 0;
  CPageMarginsDlg dialog(units, inches);
  dialog.m_nTopMargin = 1440;
  dialog.m_nRightMargin = 720;
  dialog.m_nLeftMargin = 31680;
  // kNoValue leaves the edit empty, and an empty edit does not pass accept().
  dialog.m_nBottomMargin = CPageMarginsDlg::kNoValue;
  QString shownTop, shownBottom;
  const int result = RunDialog(dialog, [&] {
    // The shown texts are copied first, because the steps below overwrite the bottom edit.
    shownTop = dialog.edit(5128)->text();
    shownBottom = dialog.edit(5114)->text();
    dialog.accept();  // the empty bottom edit is refused
    EXPECT_TRUE(dialog.isVisible());
    // With the bottom edit now valid, the next accept() gets as far as the right edit and fails
    // there with the other message. Each refusal shows one box and leaves the dialog open.
    dialog.edit(5114)->setText("-22\"");
    dialog.edit(5126)->setText("abc");
    dialog.accept();  // not a measurement
    EXPECT_TRUE(dialog.isVisible());
    dialog.edit(5126)->setText("0.25\"");
    dialog.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(shownTop, "1\"");
  EXPECT_TRUE(shownBottom.isEmpty());
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].startsWith("Please enter a measurement between"));
  EXPECT_EQ(boxes[1], "This is not a valid measurement.");
  EXPECT_EQ(dialog.m_nTopMargin, 1440);
  EXPECT_EQ(dialog.m_nRightMargin, 360);
  EXPECT_EQ(dialog.m_nLeftMargin, 31680);
  EXPECT_EQ(dialog.m_nBottomMargin, -31680);
}

TEST_F(SmallDialogTest, RecentProjectsAndSamples) {
  MemoryProfile profile;
  profile.WriteProfileString("Recent Sample File List", "File1", "\"/samples/demo.cbp\"");
  // Differs from a recent project added below only in case, so it is taken as the same file and
  // not listed again: two recent projects and one sample give three rows.
  profile.WriteProfileString("Recent Sample File List", "File2", "/WORK/ONE.cbp");
  CRecentFileList recent(0, "Recent Set File List", "File%d", 10);
  // The latest addition goes to the front, so one.cbp, added second, becomes row 1) and two.cbp
  // row 2). The samples follow, with the quotes around the stored path removed.
  recent.Add("/work/two.cbp");
  recent.Add("/work/one.cbp");
  CRecentProjectsDlg dialog(recent, profile);
  QListWidget* list = dialog.list();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "  1) one.cbp");
  EXPECT_EQ(list->item(2)->text(), "  3) demo.cbp");
  EXPECT_EQ(dialog.m_arrPaths[2], "/samples/demo.cbp");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(dialog.prompt()->text(), QString::fromUtf8("请选择项目文件..."));
  const int result = RunDialog(dialog, [&] {
    list->setCurrentRow(2);
    EXPECT_EQ(dialog.prompt()->text(), "/samples/demo.cbp");
    // OK needs a selected row as long as the list has any; choosing row 1 enables it again and
    // yields the second path.
    list->clearSelection();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    list->setCurrentRow(1);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.m_strChosenPath, "/work/two.cbp");

  // With both lists empty OK still ends the dialog, with no path.
  MemoryProfile empty;
  CRecentFileList none(0, "Recent Set File List", "File%d", 10);
  CRecentProjectsDlg bare(none, empty);
  EXPECT_EQ(bare.list()->count(), 0);
  EXPECT_TRUE(bare.okButton()->isEnabled());
  EXPECT_EQ(RunDialog(bare, [&] { QTest::mouseClick(bare.okButton(), Qt::LeftButton); }), QDialog::Accepted);
  EXPECT_TRUE(bare.m_strChosenPath.isEmpty());
}

// The chooser lists the source's items without the closing "all" and "some", so five entries give
// three rows. The selection holds one byte per row; rows beyond its end start unselected, which is
// why {0, 1} marks only the second row.
TEST_F(SmallDialogTest, ItemChooserKeepsSelectionAndOptions) {
  QComboBox source;
  source.addItems({"1990", "1991", "1992", "all", "some"});
  CSelectItemsDlg dialog;
  dialog.m_pSource = &source;
  dialog.m_arrSelection = {0, 1};  // shorter than the items
  dialog.m_bPageBreak = true;
  RunDialog(dialog, [&] {
    ASSERT_EQ(dialog.list()->count(), 3);
    EXPECT_FALSE(dialog.list()->item(0)->isSelected());
    EXPECT_TRUE(dialog.list()->item(1)->isSelected());
    EXPECT_FALSE(dialog.list()->item(2)->isSelected());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("check1130")->isChecked());
    dialog.list()->item(2)->setSelected(true);
    dialog.findChild<QCheckBox*>("check1131")->setChecked(true);
    dialog.accept();
  });
  // Accepting writes the selection back at full length: selecting the third row turns {0, 1} into
  // {0, 1, 1}.
  EXPECT_EQ(dialog.m_arrSelection, (std::vector<std::uint8_t>{0, 1, 1}));
  EXPECT_TRUE(dialog.m_bSeparatorLine);
  EXPECT_TRUE(dialog.m_bPageBreak);

  // When only the two special entries exist there is no row left, and accepting empties the
  // selection even though {1, 1} was passed in.
  QComboBox special;
  special.addItems({"all", "some"});
  CSelectItemsDlg onlySpecial;
  onlySpecial.m_pSource = &special;
  onlySpecial.m_arrSelection = {1, 1};
  RunDialog(onlySpecial, [&] { onlySpecial.accept(); });
  EXPECT_TRUE(onlySpecial.m_arrSelection.empty());
}

TEST_F(SmallDialogTest, ChartDataPage) {
  // The report formats are process-wide state. Emptying them makes the page offer its three
  // defaults, whatever an earlier test left there.
  Process().reportFormats.clear();
  CGraphDataPage page({"GDP", "CONS"});
  page.m_strText = "GDP";
  page.m_strReportFormat = "1990,2000";
  page.m_nRatio = 250;
  page.show();
  auto* variables = page.findChild<QComboBox*>("combo1148");
  auto* formats = page.findChild<QComboBox*>("combo5112");
  auto* edit = page.findChild<QPlainTextEdit*>("edit1081");
  auto* ratio = page.findChild<QLineEdit*>("edit241");
  auto* spin = page.findChild<QSpinBox*>("spin245");
  EXPECT_EQ(variables->itemText(0), "CONS");  // sorted
  EXPECT_EQ(formats->count(), 3);              // the defaults
  EXPECT_EQ(formats->currentText(), "1990,2000");
  EXPECT_EQ(edit->toPlainText(), "GDP");
  EXPECT_EQ(ratio->text(), "250");
  EXPECT_EQ(spin->maximum(), 100);
  // With the text edit empty, the name in the variable box becomes the page's text on apply.
  edit->clear();
  variables->setEditText("CONS");
  // 1000 is the largest ratio that applies, although the spin box stops at 100. With 1001 OnApply
  // returns false and the member keeps its last good value.
  ratio->setText("1000");
  ASSERT_TRUE(page.OnApply());
  EXPECT_EQ(page.m_strText, "CONS");
  EXPECT_EQ(page.m_nRatio, 1000u);
  ratio->setText("1001");
  EXPECT_FALSE(page.OnApply());
  EXPECT_EQ(page.m_nRatio, 1000u);

  // For kind 5 the controls are disabled, and OnApply still succeeds but leaves text, format and
  // ratio as they were set.
  CGraphDataPage fixed({"GDP"});
  fixed.m_nKind = 5;
  fixed.m_strText = "Y = A + B";
  fixed.m_strReportFormat = "1980";
  fixed.m_nRatio = 3;
  fixed.show();
  for (const char* name : {"combo1148", "combo5112", "edit1081", "edit241", "spin245"})
    EXPECT_FALSE(fixed.findChild<QWidget*>(name)->isEnabled()) << name;
  ASSERT_TRUE(fixed.OnApply());
  EXPECT_EQ(fixed.m_strText, "Y = A + B");
  EXPECT_EQ(fixed.m_strReportFormat, "1980");
  EXPECT_EQ(fixed.m_nRatio, 3u);
}

// A window that goes while its question is up (a close or a project change
// arriving in the box's event loop) takes the box with it; the question
// then counts as cancelled and nothing is deleted twice.
TEST_F(SmallDialogTest, AQuestionWhoseWindowGoesCountsAsCancelled) {
  // The recording hook would answer at once, and this test needs a real box with a running event
  // loop.
  SetMessageBoxHook(nullptr);
  auto* window = new QWidget;
  window->show();
  // Fires inside the box's loop, so the window is deleted while ShowMessageBox is still working
  // with it. The pointer must not be used after the call.
  QTimer::singleShot(50, [window] { delete window; });
  QPointer<QWidget> left;
  // A fallback: should the box outlive its window, it is closed after five seconds so that the
  // test ends with a failure and does not hang.
  QTimer::singleShot(5000, [&left] {
    if ((left = QApplication::activeModalWidget())) left->close();
  });
  EXPECT_EQ(ShowMessageBox(QString::fromUtf8("是否保存对 程序文件1 的更改？"), kBoxYesNoCancel, window),
            kAnswerCancel);
  EXPECT_TRUE(left.isNull());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
