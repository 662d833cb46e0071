#pragma once
// The picture button of many dialogs: a frame with a dark shadow strip
// right and below, and the picture at 2,2 in its own size. The button is
// 8 pixels wider and higher than its picture.
#include <QAbstractButton>
#include <QPixmap>

class CPictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CPictureButton(QWidget* parent = nullptr);

  // Takes the picture and sizes the button to it (position kept).
  void LoadPicture(const QPixmap& picture);
  const QPixmap& picture() const { return m_picture; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_picture;
};
