#include "app/bars/CToolBarComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

CToolBarComboBox::CToolBarComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

void CToolBarComboBox::showPopup() {
  emit droppedDown();
  QComboBox::showPopup();
}

void CToolBarComboBox::hidePopup() {
  QComboBox::hidePopup();
  emit closedUp();
}

void CToolBarComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit enterPressed();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    emit escapePressed();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void CToolBarComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  emit focusLost();
}
