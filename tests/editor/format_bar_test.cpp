// The format bar driving a rich-text view: sizes and faces typed or chosen
// reach the selection, refused sizes say why and change nothing, Escape
// gives the view's format back, Enter in the find and name boxes runs their
// commands, and the time range follows the project's frequency.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/bars/CDataFormatBar.h"
#include "app/bars/CFontNameComboBox.h"
#include "app/bars/CToolBarComboBox.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "matrix/TimePeriod.h"
#include "tests/support/FakeWorkbench.h"

namespace {

class FormatBarTest : public ::testing::Test {
 protected:
  FormatBarTest() {
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
    view = new CWordPadView(&doc, &window);
    FormatBarHost host;
    host.activeTarget = [this]() -> FormatBarTarget* { return view; };
    host.timeEnable = &timeEnable;
    host.timeRange = &range;
    host.barCommand = &barCommand;
    host.projectPeriod = [this](TimePeriod& p) {
      p = project;
      return true;
    };
    host.setProjectFrequency = [this](int f) { project.frequency = f; };
    host.projectHasVariables = [] { return true; };
    host.recentNames = [this] { return recent; };
    host.searchHistory = [this] { return history; };
    host.refreshActiveCharts = [this] { ++refreshes; };
    host.sendCommand = [this](int id) { commands << id; };
    bar = new CDataFormatBar("format", &window, std::move(host));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    layout->addWidget(view);
    window.resize(1400, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    view->SetWindowText("alpha beta gamma");
    view->SetSel(0, 5);
    view->setFocus();
  }
  ~FormatBarTest() override { SetMessageBoxHook(previousHook); }

  // Types text into a combo's edit field (which takes the focus first).
  void TypeInto(QComboBox* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
  }
  CharFormatRecord SelectionFormat() { return view->GetSelectionCharFormat(); }

  FakeWorkbench workbench;
  CWordPadDoc doc;
  QWidget window;  // destroyed before the document its view shows
  CWordPadView* view = nullptr;
  CDataFormatBar* bar = nullptr;
  int timeEnable = 0;
  TimeRange range{{1990, 1, 1995, 4, 4}};
  int barCommand = 0;
  TimePeriod project{1990, 1, 1995, 4, 4};
  QStringList recent{"GDP", "CPI"};
  QStringList history{"beta", "alpha"};
  int refreshes = 0;
  QList<int> commands;
  QStringList messages;
  MessageBoxHook previousHook;
};

}  // namespace

TEST_F(FormatBarTest, ATypedSizeReachesTheSelectionAndTheViewGetsTheFocusBack) {
  TypeInto(bar->sizeBox(), "10.5");
  QTest::keyClick(bar->sizeBox(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(view->hasFocus());
  const CharFormatRecord format = SelectionFormat();
  ASSERT_TRUE(format.dwMask & cfm::kSize);
  EXPECT_EQ(format.yHeight, 210);
  EXPECT_TRUE(messages.isEmpty());
  // The idle update shows the selection's size again.
  bar->OnUpdateCmdUI();
  EXPECT_EQ(bar->sizeBox()->GetCurrentText(), "10.5");
}

TEST_F(FormatBarTest, RefusedSizesSayWhyAndChangeNothing) {
  const int before = SelectionFormat().yHeight;
  const std::pair<const char*, int> cases[] = {{"0.5", 5231}, {"ten", 5233}, {"2000", 5231}};
  for (const auto& [text, message] : cases) {
    messages.clear();
    TypeInto(bar->sizeBox(), text);
    QTest::keyClick(bar->sizeBox(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1) << text;
    EXPECT_EQ(messages[0], Str(message)) << text;
    EXPECT_EQ(SelectionFormat().yHeight, before) << text;
  }
  // An empty size applies nothing and says nothing.
  messages.clear();
  TypeInto(bar->sizeBox(), "");
  bar->sizeBox()->lineEdit()->clear();
  view->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(SelectionFormat().yHeight, before);
}

TEST_F(FormatBarTest, AFaceChosenByItsBeginningIsAppliedAndEscapeRestoresTheViewsFace) {
  // A face whose name has others as its beginning ("DejaVu Sans").
  const QString face = "DejaVu Sans Mono";
  const FontDesc* desc = bar->faceBox()->descriptorOfText(face);
  if (!desc) GTEST_SKIP() << "the DejaVu fonts are not installed";
  TypeInto(bar->faceBox(), "dejavu sans m");
  QTest::keyClick(bar->faceBox(), Qt::Key_Return);
  QApplication::processEvents();
  CharFormatRecord format = SelectionFormat();
  ASSERT_TRUE(format.dwMask & cfm::kFace);
  EXPECT_EQ(QString::fromUtf8(format.szFaceName), QString::fromStdString(desc->name));

  // Escape after typing another face: the box shows the view's face again
  // and the selection keeps it.
  bar->OnUpdateCmdUI();
  TypeInto(bar->faceBox(), "No Such Face");
  QTest::keyClick(bar->faceBox(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(view->hasFocus());
  EXPECT_EQ(bar->faceBox()->GetCurrentText(), face);
  format = SelectionFormat();
  EXPECT_EQ(QString::fromUtf8(format.szFaceName), QString::fromStdString(desc->name));
}

TEST_F(FormatBarTest, EnterInTheFindAndNameBoxesRunsTheirCommands) {
  EXPECT_EQ(bar->findBox()->GetCurrentText(), "beta");  // the history's first text
  TypeInto(bar->findBox(), "gamma");
  QTest::keyClick(bar->findBox(), Qt::Key_Return);
  EXPECT_EQ(commands, QList<int>{CDataFormatBar::kFindNextId});
  EXPECT_EQ(barCommand, 1);
  EXPECT_TRUE(bar->findBox()->hasFocus());  // no return to the view

  commands.clear();
  barCommand = 0;
  TypeInto(bar->recentNamesBox(), "GDP");
  QTest::keyClick(bar->recentNamesBox(), Qt::Key_Return);
  EXPECT_EQ(commands, QList<int>{CDataFormatBar::kShowDataId});
  EXPECT_EQ(barCommand, 1);

  // The view's side of find next: the text is found from the caret on.
  view->SetSel(0, 0);
  EXPECT_TRUE(view->FindNextText("gamma"));
  EXPECT_EQ(view->GetSelText(), "gamma");
}

TEST_F(FormatBarTest, TheTimeRangeFollowsTheProjectAndItsFrequency) {
  bar->OnUpdateCmdUI();
  // Switched off, the combos are disabled and show the project's period.
  EXPECT_FALSE(bar->startBox()->isEnabled());
  EXPECT_EQ(bar->startBox()->lineEdit()->text(), "1990.1");
  EXPECT_EQ(bar->endBox()->lineEdit()->text(), "1995.4");

  QTest::mouseClick(bar->timeRangeCheck(), Qt::LeftButton);
  EXPECT_EQ(timeEnable, 1);
  EXPECT_EQ(refreshes, 1);
  bar->OnUpdateCmdUI();
  EXPECT_TRUE(bar->startBox()->isEnabled());

  bar->FillTimeList(bar->startBox());
  ASSERT_EQ(bar->startBox()->count(), 24);
  EXPECT_EQ(bar->startBox()->itemText(0), "1990.1");
  EXPECT_EQ(bar->startBox()->itemText(23), "1995.4");

  // A typed start point moves the frame's range and redraws the charts.
  TypeInto(bar->startBox(), "1992.3");
  EXPECT_EQ(range[0], 1992);
  EXPECT_EQ(range[1], 3);
  EXPECT_GE(refreshes, 2);

  // Frequency 12 becomes the project's; the frame's range follows it.
  view->setFocus();
  emit bar->frequencyBox()->textActivated("12");
  EXPECT_EQ(project.frequency, 12);
  EXPECT_EQ(range[4], 12);
  bar->OnUpdateCmdUI();
  EXPECT_EQ(bar->frequencyBox()->lineEdit()->text(), "12");
  EXPECT_EQ(bar->startBox()->lineEdit()->text(), "1992.3");
}

TEST(BarComboBoxes, SizeListsOfFaces) {
  CToolBarComboBox box;
  const QStringList families = QFontDatabase::families();
  QString scalable;
  for (const QString& f : families)
    if (QFontDatabase::isSmoothlyScalable(f)) {
      scalable = f;
      break;
    }
  ASSERT_FALSE(scalable.isEmpty());
  box.FillSizeList(scalable);
  ASSERT_EQ(box.count(), 16);
  EXPECT_EQ(box.itemText(0), "8");
  EXPECT_EQ(box.sizeAt(15), 72 * 20);
  box.FillSizeList("");
  EXPECT_EQ(box.count(), 0);
  box.SetSizeTwips(215);
  EXPECT_EQ(box.GetCurrentText(), "11");
  box.SetSizeTwips(-1);
  EXPECT_EQ(box.GetCurrentText(), "");
  EXPECT_EQ(box.lastSizeTwips(), -1);
}
