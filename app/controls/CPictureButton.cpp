#include "app/controls/CPictureButton.h"

#include <QPainter>

CPictureButton::CPictureButton(QWidget* parent) : QAbstractButton(parent) {}

void CPictureButton::LoadPicture(const QPixmap& picture) {
  m_picture = picture;
  resize(m_picture.width() + 8, m_picture.height() + 8);
  update();
}

QSize CPictureButton::sizeHint() const { return {m_picture.width() + 8, m_picture.height() + 8}; }

void CPictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.setPen(Qt::black);
  painter.setBrush(palette().button());
  painter.drawRect(0, 0, w - 5, h - 5);  // outline from 0,0 to w-4,h-4
  painter.fillRect(w - 4, 4, 4, h - 4, Qt::darkGray);
  painter.fillRect(4, h - 4, w - 4, 4, Qt::darkGray);
  painter.drawPixmap(2, 2, m_picture);
}
