// Small controls and the tree property sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "app/commands/CommandTarget.h"
#include "app/logic/Profile.h"
#include "app/controls/CPictureButton.h"
#include "app/controls/CSelectionEdit.h"
#include "app/controls/CSubclassComboBox.h"
#include "app/controls/CTreePropertySheet.h"
#include "app/ui/FindTextBox.h"

namespace {

// A form that counts the commands its boxes send.
class CountingForm : public QWidget, public CommandTarget {
 public:
  bool handleCommand(int id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<int> commands;
};

TEST(SelectionEdit, KeepsItsSelectionAcrossFocusChanges) {
  CountingForm form;
  auto* box = new CSubclassComboBox(&form);
  auto* other = new QLineEdit(&form);
  other->move(0, 40);
  form.show();
  QApplication::setActiveWindow(&form);
  box->setEditText("GDP + CONS");
  EXPECT_EQ(form.commands, std::vector<int>{1092});  // the edit's own change

  CSelectionEdit* edit = box->editPart();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->setSelection(2, 3);
  other->setFocus();
  EXPECT_EQ(edit->storedSelectionStart(), 2);
  EXPECT_EQ(edit->storedSelectionEnd(), 5);
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(edit->selectionStart(), 2);
  EXPECT_EQ(edit->selectedText(), "P +");

  // Typing sends one command per change and forgets the selection.
  form.commands.clear();
  edit->setCursorPosition(0);
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(form.commands, (std::vector<int>{1092, 1092}));
  other->setFocus();
  edit->setFocus();
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(box->listPart(), box->view());
}

// A plain combo box (which holds its item model as a child) becomes a find
// box once, however often it is made one: editable, its text selected when
// the focus comes by the keyboard.
TEST(FindTextBox, APlainComboBoxSelectsItsTextWhenTabbedInto) {
  QWidget form;
  auto* other = new QLineEdit(&form);
  auto* box = new QComboBox(&form);
  box->move(0, 40);
  MakeFindTextBox(box);
  MakeFindTextBox(box);
  ASSERT_TRUE(box->isEditable());
  form.show();
  QApplication::setActiveWindow(&form);
  box->setEditText("rate");
  box->lineEdit()->deselect();
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Tab);
  ASSERT_TRUE(box->hasFocus());
  EXPECT_EQ(box->lineEdit()->selectedText(), "rate");
  EXPECT_EQ(box->findChildren<QObject*>("selectOnFocus", Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(PictureButton, IsEightPixelsLargerThanItsPicture) {
  CPictureButton button;
  button.move(30, 40);
  QPixmap picture(20, 10);
  picture.fill(Qt::red);
  button.LoadPicture(picture);
  EXPECT_EQ(button.size(), QSize(28, 18));
  EXPECT_EQ(button.pos(), QPoint(30, 40));
  QImage image = button.grab().toImage();
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(26, 10), QColor(Qt::darkGray));
}

// Five pages: General, Data (opening a level with Files and Numbers under
// it, closed after Numbers), Charts.
std::unique_ptr<CTreePropertySheet> MakeSheet(Profile& profile) {
  auto sheet = std::make_unique<CTreePropertySheet>(profile, 150, "选项", nullptr);
  const char* titles[] = {"General", "Data", "Files", "Numbers", "Charts"};
  const int flags[] = {CTreePropertySheet::kSameLevel,
                       CTreePropertySheet::kOpenLevel | CTreePropertySheet::kExpanded,
                       CTreePropertySheet::kSameLevel, CTreePropertySheet::kCloseLevel,
                       CTreePropertySheet::kSameLevel};
  for (int i = 0; i < 5; ++i) sheet->AddTreePage(flags[i], new QLabel(titles[i]), titles[i]);
  return sheet;
}

TEST(TreePropertySheet, RemembersTheChosenPage) {
  MemoryProfile profile;
  {
    auto sheet = MakeSheet(profile);
    sheet->InitDialog();
    EXPECT_EQ(sheet->activePage(), 0);
    EXPECT_EQ(sheet->activeTitle(), "General");
    QTreeWidget* tree = sheet->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* data = tree->topLevelItem(1);
    ASSERT_EQ(data->childCount(), 2);
    EXPECT_TRUE(data->isExpanded());
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Charts");
    tree->setCurrentItem(tree->topLevelItem(2));
    EXPECT_EQ(sheet->activePage(), 4);
    EXPECT_EQ(sheet->activeTitle(), "Charts");
  }
  EXPECT_EQ(profile.GetProfileInt("m_iSelected", "m_iSelected", -1), 4);
  auto again = MakeSheet(profile);
  again->InitDialog();
  EXPECT_EQ(again->activePage(), 4);
  EXPECT_EQ(again->tree()->currentItem()->text(0), "Charts");

  // A remembered page past the last selects nothing; the first page shows.
  profile.WriteProfileInt("m_iSelected", "m_iSelected", 9);
  auto beyond = MakeSheet(profile);
  beyond->InitDialog();
  EXPECT_EQ(beyond->tree()->currentItem(), nullptr);
  EXPECT_EQ(beyond->activePage(), 0);
}

TEST(TreePropertySheet, ArrowKeysKeepTheFocusInTheTree) {
  MemoryProfile profile;
  auto sheet = MakeSheet(profile);
  sheet->InitDialog();
  sheet->show();
  QApplication::setActiveWindow(sheet.get());
  sheet->tree()->setFocus();
  QTest::keyClick(sheet->tree(), Qt::Key_Down);
  EXPECT_EQ(sheet->activePage(), 1);
  EXPECT_TRUE(sheet->tree()->hasFocus());
  QImage band = sheet->grab().toImage();
  EXPECT_FALSE(band.isNull());
}

}  // namespace
