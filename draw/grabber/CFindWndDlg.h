#pragma once
// The window-text grabber "窗口文字间谍": a modeless dialog whose finder icon
// the user drags over any window of the screen, of this program or of
// another. While the finder moves, the window under it is framed and its
// handle, class, title and rectangle are shown; when the finder is let go
// the window's text is taken (through the accessible tree of the window),
// to be shown in a new program window or copied to the clipboard. X11 only.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "draw/grabber/X11Windows.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class FinderIcon;

class CFindWndDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFindWndDlg(QWidget* parent);
  ~CFindWndDlg() override;

  // The text taken from the last window (empty until a drag ended on one
  // that gave a text).
  const QString& GrabbedText() const { return m_strGrabbed; }
  QString InformationText() const;
  QString NoteText() const;

  void OnShowText();  // button 3: a new program window with the text
  void OnCopyText();  // button 4: the text onto the clipboard

  // The drag of the finder icon, in screen points.
  void StartDrag();
  void MoveDrag(QPoint screenPoint);
  void EndDrag();
  bool IsDragging() const { return m_bDragging; }

 private:
  void ShowInformation(const GrabbedWindow& window);
  void FrameTarget(const GrabbedWindow& window);
  void HideFrame();
  QString TextOf(const X11Window& target, QString& why) const;

  QString m_strGrabbed;
  bool m_bDragging = false;
  std::optional<X11Window> m_target;
  FinderIcon* m_pFinder = nullptr;
  QPlainTextEdit* m_pInfo = nullptr;
  QLabel* m_pX = nullptr;
  QLabel* m_pY = nullptr;
  QLabel* m_pNote = nullptr;
  // The frame around the window under the finder: four black bars of
  // their own, above every window and passed through by the pointer.
  std::array<QPointer<QWidget>, 4> m_frame;
};
