#pragma once
// The child frame of a program window: its placement in the profile
// ("ChildFrameOptions"), its title (the document's title, "*" when it is
// modified), the last activated program window, and the close that asks
// while the window's program runs or waits at a stop point.
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <memory>

class CMathDoc;
class CMathView;

class CMathFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  static constexpr int kWindowKind = 9;
  static constexpr int kProgramFramePane = 8;
  // The frame owns the document; the view is its widget. The view goes
  // before the document.
  CMathFrame(std::unique_ptr<CMathDoc> doc, CMathView* view, QWidget* parent = nullptr);
  ~CMathFrame() override;

  CMathView* View() const { return m_pView; }
  CMathDoc* Doc() const { return m_pDocument.get(); }
  void LoadPlacement();
  void SavePlacement();
  void OnUpdateFrameTitle();

  QRect m_rectPlacement;
  bool m_bMaximized = false;
  int m_nWindowKind = kWindowKind;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void OnActivated();
  std::unique_ptr<CMathDoc> m_pDocument;
  QPointer<CMathView> m_pView;
};
