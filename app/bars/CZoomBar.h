#pragma once
// The drawing tool bar (5068): the drawing tools and the zoom box (11029)
// that shows and sets the zoom factor of the active drawing.
#include <QString>
#include <QToolBar>
#include <functional>

class CToolBarComboBox;
class ZoomableDrawView;

class CZoomBar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int kZoomBoxId = 11029;

  CZoomBar(const QString& title, QWidget* parent);
  ~CZoomBar() override;

  CToolBarComboBox* zoomBox() const { return m_pZoomBox; }
  // Finds the active drawing view (null: none); set by the main frame.
  std::function<ZoomableDrawView*()> activeDrawView;

  // The frame's periodic update: the box is enabled exactly when a drawing
  // is active and, unless the user is typing in it, shows its zoom.
  void OnUpdateCmdUI();
  // Sets the active drawing's zoom from a text such as "150%".
  void ApplyZoom(const QString& text);
  // Gives the active drawing the focus and a notification from the bar.
  void NotifyView(int code);

 private:
  CToolBarComboBox* m_pZoomBox = nullptr;
  QString m_strBeforeDropDown;
};
