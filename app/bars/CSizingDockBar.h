#pragma once
// The dockable bar of the left browser panes (10018, tab control 61469) and
// of the output panes (10020, tab control 61472): a tab control filling the
// bar, a small close button in its corner, and an inner edge the user drags
// to resize it. Width and height are kept per bar in the profile; after a
// drag the bar asks the main frame to lay the bars out again (command
// 10022), which reads those sizes.
#include <QDockWidget>
#include <QPointer>
#include <memory>

#include "app/logic/SizingEdges.h"

class Profile;
class QRubberBand;
class QTabWidget;
class QToolButton;

class CSizingDockBar : public QDockWidget {
  Q_OBJECT
 public:
  static constexpr int kLayoutCommand = 10022;
  static constexpr int kCloseButtonSize = 12;
  // A margin of the bar's own around its tab control, where the edges can
  // be taken with the mouse.
  static constexpr int kEdgeMargin = 4;

  // frame: the main frame, which takes the layout command (a CommandTarget).
  CSizingDockBar(int barId, const QString& title, QWidget* frame);
  ~CSizingDockBar() override;

  int barId() const { return m_nBarId; }
  QTabWidget* tabControl() const { return m_pTabControl; }
  QToolButton* closeButton() const { return m_pCloseButton; }

  // Sizes from the profile (the frame calls this right after creation);
  // they are written back by SaveSizes and the destructor.
  void LoadSizes(Profile& profile);
  void SaveSizes();
  const DockBarSizes& sizes() const { return m_sizes; }

  // The edge the mouse is over (None while floating or not tracking).
  SizingEdge hoverEdge() const { return m_hoverEdge; }
  bool isTracking() const { return m_pTracker != nullptr; }
  // The drag rectangle while tracking (screen coordinates).
  EdgeRect trackedRect() const;

  // Starts the edge drag from a floating frame's border (see
  // PressOnFloatingFrame); a corner tracks without an edge.
  void StartTracking(SizingEdge edge, const QPoint& globalPos);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where a point of a floating bar lies on its frame's border.
  FrameHit FloatingFrameHit(const QPoint& pos) const;
  void EndTracking(bool apply);
  void ShowDragRect();
  void SendLayoutCommand();

  int m_nBarId;
  QPointer<QWidget> m_pFrame;
  QTabWidget* m_pTabControl = nullptr;
  QToolButton* m_pCloseButton = nullptr;
  Profile* m_pProfile = nullptr;
  DockBarSizes m_sizes;
  SizingEdge m_hoverEdge = SizingEdge::None;
  std::unique_ptr<EdgeTracker> m_pTracker;
  QRubberBand* m_pDragRect = nullptr;
};
