// The ruler over a rich-text view: a click on empty ruler space sets a tab
// stop on the paragraphs of the selection, dragging the left indent's box
// moves both indents, and the command shows and hides the ruler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "editor/richtext/CTabRulerBar.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "tests/support/FakeWorkbench.h"

namespace {

class RulerBarTest : public ::testing::Test {
 protected:
  RulerBarTest() : view(&doc) {
    workbench.options.m_nUnits = 0;  // inches
    view.resize(900, 300);
    view.SetWindowText("one\ttwo\r\nthree\r\nfour");
    view.ShowRuler(true);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    ruler = view.ruler();
  }
  // The ruler pixel of a position in twips, on the strip.
  QPoint At(int twips, int row = 4) const {
    return {ruler->originX() + ruler->model().ToPixels(twips), CTabRulerBar::kTopBorder + row};
  }

  FakeWorkbench workbench;
  CWordPadDoc doc;
  CWordPadView view;
  CTabRulerBar* ruler = nullptr;
};

}  // namespace

TEST_F(RulerBarTest, AClickOnEmptySpaceSetsATabStopOnTheSelectedParagraphs) {
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->model().scale.twipsPerUnit, 1440);
  view.SetSel(0, 6);  // the first two paragraphs
  QTest::mouseClick(ruler, Qt::LeftButton, {}, At(1440));
  view.SetSel(0, 0);
  ParaFormatRecord first = view.GetParaFormatSelection();
  ASSERT_TRUE(first.dwMask & ParaFormatRecord::kTabStops);
  ASSERT_EQ(first.cTabCount, 1);
  EXPECT_EQ(first.rgxTabs[0], 1440);
  view.SetSel(5, 5);
  EXPECT_EQ(view.GetParaFormatSelection().cTabCount, 1);
  view.SetSel(12, 12);  // the third paragraph was not selected
  EXPECT_EQ(view.GetParaFormatSelection().cTabCount, 0);
  // The ruler shows the caret's paragraph.
  view.SetSel(0, 0);
  EXPECT_EQ(ruler->model().tab(0) + ruler->model().tab(31), 1440);
}

TEST_F(RulerBarTest, DraggingTheLeftIndentBoxMovesBothIndents) {
  view.SetSel(0, 0);
  ruler->SyncFromView();
  const RulerModel::Box box = ruler->model().MarkBox(RulerModel::kLeftIndentBox);
  const QPoint start(ruler->originX() + box.x + box.width / 2, CTabRulerBar::kTopBorder + box.y + 2);
  QTest::mousePress(ruler, Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, QPointF(At(720, box.y + 2)), ruler->mapToGlobal(QPointF(At(720, box.y + 2))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ruler, &move);
  EXPECT_TRUE(view.viewport()->findChild<QWidget*>("rulerTrackingLine")->isVisible());
  QTest::mouseRelease(ruler, Qt::LeftButton, {}, At(720, box.y + 2));
  EXPECT_FALSE(view.viewport()->findChild<QWidget*>("rulerTrackingLine")->isVisible());
  const ParaFormatRecord pf = view.GetParaFormatSelection();
  EXPECT_EQ(pf.dxStartIndent, 720);
  EXPECT_EQ(pf.dxOffset, 0);
}

TEST_F(RulerBarTest, TheCommandShowsAndHidesTheRuler) {
  CommandState state;
  ASSERT_TRUE(view.updateCommand(CTabRulerBar::kRulerId, state));
  EXPECT_TRUE(state.checked);
  EXPECT_TRUE(view.handleCommand(CTabRulerBar::kRulerId));
  EXPECT_FALSE(view.IsRulerShown());
  EXPECT_EQ(view.ruler(), nullptr);
  view.handleCommand(CTabRulerBar::kRulerId);
  EXPECT_TRUE(view.IsRulerShown());
}

TEST_F(RulerBarTest, ASecondDragOfTheBoxMovesBothMarksAgain) {
  view.SetSel(0, 0);
  ruler->SyncFromView();
  auto dragBoxTo = [this](int twips) {
    const RulerModel::Box box = ruler->model().MarkBox(RulerModel::kLeftIndentBox);
    const QPoint start(ruler->originX() + box.x + box.width / 2, CTabRulerBar::kTopBorder + box.y + 2);
    QTest::mousePress(ruler, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(At(twips, box.y + 2)), ruler->mapToGlobal(QPointF(At(twips, box.y + 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, At(twips, box.y + 2));
  };
  for (int twips : {720, 1440}) {
    dragBoxTo(twips);
    // The marks the ruler shows afterwards, read back from the paragraph.
    EXPECT_EQ(ruler->model().position(RulerModel::kLeftIndentBox), twips);
    EXPECT_EQ(ruler->model().position(RulerModel::kFirstLineIndent), twips) << "the first line moved along";
    const ParaFormatRecord pf = view.GetParaFormatSelection();
    EXPECT_EQ(pf.dxStartIndent, twips);
    EXPECT_EQ(pf.dxOffset, 0);
  }
}
