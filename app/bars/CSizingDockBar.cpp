/*
 * Lets the user resize a dock bar by dragging a rubber-band outline, and changes the size only
 * when the drag ends. Mouse moves keep the hover edge current while the bar is docked; a left
 * press on that edge, or on a floating bar's border, creates a tracker, whose existence is the
 * tracking state. Release, right click and Escape all leave through EndTracking, which frees the
 * mouse and keyboard. The sizes in m_sizes are loaded and saved through the profile given to
 * LoadSizes.
 */
#include "app/bars/CSizingDockBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/commands/CommandTarget.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"

namespace {

int TabControlId(int barId) {
  switch (barId) {
    case 10018: return 61469;
    case 10020: return 61472;
    default: return 0;
  }
}

// Right and bottom are exclusive, one past the last pixel, so they come from the width and height:
// a bar at x 100 that is 200 wide gives 300, where QRect::right() would give 299.
EdgeRect ToEdgeRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

CSizingDockBar::CSizingDockBar(int barId, const QString& title, QWidget* frame)
    : QDockWidget(title, frame), m_nBarId(barId), m_pFrame(frame) {
  setObjectName(QString("bar%1").arg(barId));
  // Without mouse tracking Qt reports moves only while a button is down, and the hover edge would
  // be unknown at the press. The holder covers the bar, so it needs tracking too.
  setMouseTracking(true);
  auto* holder = new QWidget(this);
  holder->setMouseTracking(true);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, kEdgeMargin, kEdgeMargin);
  // An id of 0 means no tab control; m_pTabControl then stays null, and so does what tabControl()
  // returns.
  if (const int tabId = TabControlId(barId)) {
    m_pTabControl = new QTabWidget(holder);
    m_pTabControl->setObjectName(QString(barId == 10018 ? "leftTabs%1" : "outputTabs%1").arg(tabId));
    m_pTabControl->setTabPosition(QTabWidget::South);
    layout->addWidget(m_pTabControl);
  } else {
    ShowMessageBox(QStringLiteral("bar id not fitted"));
  }
  setWidget(holder);

  // The bar's title line: the close button in its top-left corner, then
  // the title. The button sends the bar's own id, the command that shows or
  // hides the bar; dragging the title line docks or floats the bar.
  auto* titleBar = new QWidget(this);
  titleBar->setObjectName(QString("titleBar%1").arg(barId));
  auto* titleLayout = new QHBoxLayout(titleBar);
  titleLayout->setContentsMargins(1, 1, 1, 1);
  titleLayout->setSpacing(4);
  m_pCloseButton = new QToolButton(titleBar);
  m_pCloseButton->setObjectName(QString("closeButton%1").arg(barId));
  m_pCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  m_pCloseButton->setToolTip(title);
  m_pCloseButton->setAutoRaise(true);
  m_pCloseButton->setFixedSize(kCloseButtonSize + 2, kCloseButtonSize + 2);
  m_pCloseButton->setIconSize(QSize(kCloseButtonSize - 2, kCloseButtonSize - 2));
  titleLayout->addWidget(m_pCloseButton);
  auto* titleLabel = new QLabel(title, titleBar);
  titleLayout->addWidget(titleLabel, 1);
  setTitleBarWidget(titleBar);
  connect(m_pCloseButton, &QToolButton::clicked, this, [this] {
    // The cast also yields null when the frame is already gone, since m_pFrame is a QPointer; the
    // bar then hides itself.
    if (auto* target = dynamic_cast<CommandTarget*>(m_pFrame.data()))
      target->handleCommand(m_nBarId);
    else
      hide();
  });
}

CSizingDockBar::~CSizingDockBar() { SaveSizes(); }

void CSizingDockBar::LoadSizes(Profile& profile) {
  // Only the address is kept, and the destructor writes through it, so the profile must outlive
  // the bar.
  m_pProfile = &profile;
  m_sizes.Load(profile, m_nBarId);
}

void CSizingDockBar::SaveSizes() {
  if (m_pProfile) m_sizes.Save(*m_pProfile, m_nBarId);
}

FrameHit CSizingDockBar::FloatingFrameHit(const QPoint& pos) const {
  // At a width of 200, x from 0 to 3 is left and from 196 to 199 is right. Corners are tested
  // before sides, since a corner point meets both conditions.
  const bool left = pos.x() < kEdgeMargin, right = pos.x() >= width() - kEdgeMargin;
  const bool top = pos.y() < kEdgeMargin, bottom = pos.y() >= height() - kEdgeMargin;
  if (top && left) return FrameHit::TopLeft;
  if (top && right) return FrameHit::TopRight;
  if (bottom && left) return FrameHit::BottomLeft;
  if (bottom && right) return FrameHit::BottomRight;
  if (left) return FrameHit::Left;
  if (right) return FrameHit::Right;
  if (top) return FrameHit::Top;
  if (bottom) return FrameHit::Bottom;
  return FrameHit::Other;
}

EdgeRect CSizingDockBar::trackedRect() const { return m_pTracker ? m_pTracker->rect() : EdgeRect{}; }

void CSizingDockBar::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  // A docked bar resized by the main window's own separator keeps that size.
  if (!isFloating() && isVisible() && !m_pTracker) {
    if (m_nBarId == 10018) m_sizes.width = std::max(width(), DockBarSizes::kMinimum);
    if (m_nBarId == 10020) m_sizes.height = std::max(height(), DockBarSizes::kMinimum);
  }
}

void CSizingDockBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (m_pTracker) {
    const QPoint global = event->globalPosition().toPoint();
    m_pTracker->MoveTo(global.x(), global.y());
    ShowDragRect();
    return;
  }
  if (isFloating()) {
    m_hoverEdge = SizingEdge::None;
  } else {
    m_hoverEdge = HitSizingEdge(m_nBarId, pos.x(), pos.y(), width(), height());
  }
  switch (m_hoverEdge) {
    case SizingEdge::Right:
    case SizingEdge::Left: setCursor(Qt::SizeHorCursor); break;
    case SizingEdge::Top:
    case SizingEdge::Bottom: setCursor(Qt::SizeVerCursor); break;
    case SizingEdge::None: unsetCursor(); break;
  }
  QDockWidget::mouseMoveEvent(event);
}

void CSizingDockBar::mousePressEvent(QMouseEvent* event) {
  if (m_pTracker && event->button() == Qt::RightButton) {
    EndTracking(false);
    return;
  }
  // The edge comes from the last mouse move, which clears it for a floating bar, so floating
  // presses go on to the border test below.
  if (event->button() == Qt::LeftButton && m_hoverEdge != SizingEdge::None) {
    StartTracking(m_hoverEdge, event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton && isFloating()) {
    // The floating frame's border: the two pane bars track their own edge.
    const QPoint pos = event->position().toPoint();
    const FloatingEdgePress press = PressOnFloatingFrame(FloatingFrameHit(pos), m_nBarId);
    if (press.barTracks) {
      if (press.edge == SizingEdge::Left || press.edge == SizingEdge::Right) setCursor(Qt::SizeHorCursor);
      if (press.edge == SizingEdge::Top || press.edge == SizingEdge::Bottom) setCursor(Qt::SizeVerCursor);
      StartTracking(press.edge, event->globalPosition().toPoint());
      return;
    }
  }
  QDockWidget::mousePressEvent(event);
}

void CSizingDockBar::mouseReleaseEvent(QMouseEvent* event) {
  if (m_pTracker && event->button() == Qt::LeftButton) {
    EndTracking(true);
    return;
  }
  QDockWidget::mouseReleaseEvent(event);
}

void CSizingDockBar::keyPressEvent(QKeyEvent* event) {
  if (m_pTracker && event->key() == Qt::Key_Escape) {
    EndTracking(false);
    return;
  }
  QDockWidget::keyPressEvent(event);
}

void CSizingDockBar::StartTracking(SizingEdge edge, const QPoint&) {
  QRect start(mapToGlobal(QPoint(0, 0)), size());
  // The tracker begins with the bar's own screen rectangle, and while it exists resizeEvent
  // records no sizes. The grabs keep moves, the release and Escape coming when the pointer leaves
  // the bar.
  m_pTracker = std::make_unique<EdgeTracker>(edge, ToEdgeRect(start));
  grabMouse();
  grabKeyboard();
  ShowDragRect();
}

void CSizingDockBar::ShowDragRect() {
  // Having no parent, the rubber band is a window of its own and takes screen coordinates;
  // EndTracking deletes it.
  if (!m_pDragRect) m_pDragRect = new QRubberBand(QRubberBand::Rectangle, nullptr);
  const EdgeRect& r = m_pTracker->rect();
  m_pDragRect->setGeometry(QRect(r.left, r.top, r.width(), r.height()));
  m_pDragRect->show();
}

void CSizingDockBar::EndTracking(bool apply) {
  if (!m_pTracker) return;
  // Copied out first, because the reset below destroys the tracker.
  const EdgeRect dragged = m_pTracker->rect();
  const SizingEdge edge = m_pTracker->edge();
  m_pTracker.reset();
  releaseMouse();
  releaseKeyboard();
  if (m_pDragRect) {
    m_pDragRect->hide();
    delete m_pDragRect;
    m_pDragRect = nullptr;
  }
  m_hoverEdge = SizingEdge::None;
  unsetCursor();
  // The cleanup above runs for a cancelled drag too. A rectangle only 10 pixels wide or high is
  // dropped, one of 11 by 11 is applied.
  if (!apply || dragged.width() <= 10 || dragged.height() <= 10 || !isVisible()) return;
  m_sizes.Apply(edge, dragged);
  // A floating bar takes the size itself, without a layout command; the new sizes reach the
  // profile at the next SaveSizes, at the latest in the destructor.
  if (isFloating()) {
    resize(m_sizes.width, m_sizes.height);
    move(dragged.left - 2, dragged.top);
    return;
  }
  // Saved before the command, because the frame's layout reads the stored sizes.
  SaveSizes();
  SendLayoutCommand();
}

void CSizingDockBar::SendLayoutCommand() {
  if (auto* target = dynamic_cast<CommandTarget*>(m_pFrame.data())) target->handleCommand(kLayoutCommand);
}
