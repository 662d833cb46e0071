/*
 * Checks how a sizing dock bar loads, changes and stores its sizes and how it reports to the
 * window that holds it. A small main window stands in for the workbench and records the command
 * ids the bar sends. The sizes come from an in-memory profile passed to LoadSizes, and the bar
 * writes back to that same profile later, on release of a drag or in its destructor. The profile
 * must therefore outlive the bar, which is why each test declares it before the frame.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/bars/CSizingDockBar.h"
#include "app/commands/CommandTarget.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"

namespace {

// QMainWindow gives the bar an area to dock in, and CommandTarget lets it deliver commands.
// Returning true marks each id as handled.
class Frame : public QMainWindow, public CommandTarget {
 public:
  bool handleCommand(int id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<int> commands;
};

TEST(SizingDockBar, TabControlsCloseButtonAndSizes) {
  MemoryProfile profile;
  // Below the smallest width the bar accepts: the stored 5 is raised to 20 on loading, and the
  // destructor later writes 20 back.
  profile.WriteProfileInt("10018", "WidthLeft", 5);
  Frame frame;
  {
    auto* left = new CSizingDockBar(10018, "Project", &frame);
    frame.addDockWidget(Qt::LeftDockWidgetArea, left);
    left->LoadSizes(profile);
    ASSERT_NE(left->tabControl(), nullptr);
    EXPECT_EQ(left->tabControl()->objectName(), "leftTabs61469");
    EXPECT_EQ(left->sizes().width, 20);
    EXPECT_EQ(left->sizes().height, 300);
    left->closeButton()->click();
    EXPECT_EQ(frame.commands, std::vector<int>{10018});
    delete left;  // the destructor writes the sizes
  }
  EXPECT_EQ(profile.GetProfileInt("10018", "WidthLeft", 0), 20);
  EXPECT_EQ(profile.GetProfileInt("10018", "WidthRight", 0), 300);

  QStringList shown;
  // The hook catches the message raised for an id the bar does not know. It refers to the local
  // list, so the earlier hook is put back as soon as the bar is built.
  MessageBoxHook saved = SetMessageBoxHook([&](const QString& text, int) {
    shown << text;
    return 1;
  });
  CSizingDockBar other(59392, "x", &frame);
  SetMessageBoxHook(saved);
  EXPECT_EQ(shown, QStringList{"bar id not fitted"});
  EXPECT_EQ(other.tabControl(), nullptr);
}

TEST(SizingDockBar, DraggingTheRightEdgeAppliesOnReleaseAndEscapeCancels) {
  MemoryProfile profile;
  Frame frame;
  frame.resize(800, 600);
  auto* left = new CSizingDockBar(10018, "Project", &frame);
  frame.addDockWidget(Qt::LeftDockWidgetArea, left);
  left->LoadSizes(profile);
  frame.show();
  QApplication::processEvents();

  // With a central widget the dock no longer has the whole window to itself. The width is read
  // only after the events are processed, when the new layout holds.
  frame.setCentralWidget(new QWidget);
  QApplication::processEvents();
  const int w = left->width();
  const int before = left->sizes().width;
  // Two pixels inside the right border is close enough to count as the sizing edge.
  QTest::mouseMove(left, QPoint(w - 2, 50));
  EXPECT_EQ(left->hoverEdge(), SizingEdge::Right);
  QTest::mousePress(left, Qt::LeftButton, {}, QPoint(w - 2, 50));
  ASSERT_TRUE(left->isTracking());
  // Escape ends the drag with no command sent and the old width kept.
  QTest::keyClick(left, Qt::Key_Escape);
  EXPECT_FALSE(left->isTracking());
  EXPECT_TRUE(frame.commands.empty());
  EXPECT_EQ(left->sizes().width, before);

  QTest::mouseMove(left, QPoint(w - 2, 50));
  left->StartTracking(SizingEdge::Right, QPoint());
  const QPoint origin = left->mapToGlobal(QPoint(0, 0));
  // The event carries the held left button and a global position that matches the local one. The
  // point lies 150 pixels from the bar's left border, so the tracked width becomes 150.
  QMouseEvent move(QEvent::MouseMove, QPointF(150, 50), QPointF(origin.x() + 150, origin.y() + 50),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(left, &move);
  EXPECT_EQ(left->trackedRect().width(), 150);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 50),
                      QPointF(origin.x() + 150, origin.y() + 50), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Only the release applies the drag: the size becomes 150, goes to the profile at once and
  // command 10022 reaches the frame.
  QApplication::sendEvent(left, &release);
  EXPECT_FALSE(left->isTracking());
  EXPECT_EQ(left->sizes().width, 150);
  EXPECT_EQ(profile.GetProfileInt("10018", "WidthLeft", 0), 150);
  EXPECT_EQ(frame.commands, std::vector<int>{10022});
}

}  // namespace
