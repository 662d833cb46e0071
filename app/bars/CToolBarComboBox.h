#pragma once
// The combo box of the tool bars (format bar, address bar, zoom bar): its
// edit part reports Enter and Escape to the bar that holds it.
#include <QComboBox>

class CToolBarComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CToolBarComboBox(QWidget* parent = nullptr);

 signals:
  void enterPressed();
  void escapePressed();
  void droppedDown();
  void closedUp();
  void focusLost();

 public:
  void showPopup() override;
  void hidePopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
