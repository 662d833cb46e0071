#include "app/ui/FindTextBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Watches the box itself: an editable combo box keeps the focus and hands
// its focus events to its line edit directly, past any filter there.
class SelectOnFocus : public QObject {
 public:
  explicit SelectOnFocus(QComboBox* box) : QObject(box), m_pBox(box) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_pBox && event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
        if (QLineEdit* edit = m_pBox->lineEdit()) edit->selectAll();
    }
    return false;
  }

 private:
  QComboBox* m_pBox;
};

}  // namespace

void MakeFindTextBox(QComboBox* box) {
  if (!box || box->findChild<SelectOnFocus*>(QString(), Qt::FindDirectChildrenOnly)) return;
  box->setEditable(true);
  box->installEventFilter(new SelectOnFocus(box));
  if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
}

void FillFindTextBox(QComboBox* box, const QString& text) {
  if (!box) return;
  box->setEditText(text);
  if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
}
