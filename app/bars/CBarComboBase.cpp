/*
 * Gives editable tool bar combos shared handling of text lookup, keys, focus and the drop-down
 * list. Enter and Escape become signals instead of reaching QComboBox, and opening and closing the
 * list are signalled too, so a bar can fill a list just in time and react when it shuts. The key
 * mode decides whether Tab and the arrow keys also get special treatment.
 */
#include "app/bars/CBarComboBase.h"

#include <QKeyEvent>
#include <QLineEdit>

CBarComboBase::CBarComboBase(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

QString CBarComboBase::GetCurrentText() const {
  if (!isEditable()) return currentText();
  // An entry counts as chosen only while the edit field still shows it.
  const int index = currentIndex();
  if (index >= 0 && itemText(index) == lineEdit()->text()) return itemText(index);
  return lineEdit()->text();
}

void CBarComboBase::SetCurrentText(const QString& text, bool exact) {
  int found = -1;
  for (int i = 0; i < count() && found < 0; ++i) {
    const QString entry = itemText(i);
    if (exact ? entry == text : entry.startsWith(text, Qt::CaseInsensitive)) found = i;
  }
  if (found >= 0) {
    setCurrentIndex(found);
    if (isEditable()) lineEdit()->setText(itemText(found));
    return;
  }
  // The choice is dropped first because that empties the edit field; the text has to be written
  // afterwards.
  setCurrentIndex(-1);
  if (isEditable()) lineEdit()->setText(text);
}

bool CBarComboBase::LimitText(int length) {
  if (!isEditable() || length < 0) return false;
  // A limit of 0 lifts the restriction: the field accepts 32767 characters while textLimit()
  // reports 0.
  lineEdit()->setMaxLength(length > 0 ? length : 32767);
  m_nTextLimit = length;
  return true;
}

void CBarComboBase::showPopup() {
  // Emitted before the list opens, so entries added by a connected slot are in place when the
  // popup appears.
  emit droppedDown();
  QComboBox::showPopup();
}

void CBarComboBase::hidePopup() {
  QComboBox::hidePopup();
  emit closedUp();
}

void CBarComboBase::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    emit enterPressed();
    return;
  }
  if (key == Qt::Key_Escape) {
    emit escapePressed();
    return;
  }
  if (m_keyMode == kFormatBarKeys) {
    const bool modified = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !modified) {
      showPopup();
      return;
    }
  }
  QComboBox::keyPressEvent(event);
}

void CBarComboBase::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  emit focusGained();
}

void CBarComboBase::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Focus that moves into the combo's own list is not lost.
  if (event->reason() == Qt::PopupFocusReason) return;
  emit focusLost();
}

bool CBarComboBase::focusNextPrevChild(bool next) {
  if (m_keyMode != kFormatBarKeys) return QComboBox::focusNextPrevChild(next);
  QWidget* bar = parentWidget();
  if (!bar) return false;
  // Tab moves to the next (Shift+Tab the previous) combo of the same bar,
  // round the end.
  QList<CBarComboBase*> combos = bar->findChildren<CBarComboBase*>(Qt::FindDirectChildrenOnly);
  combos.removeIf([](CBarComboBase* c) { return !c->isVisible() || !c->isEnabled(); });
  const qsizetype at = combos.indexOf(this);
  if (at < 0 || combos.size() < 2) return true;
  // Going back by size - 1 keeps the remainder non-negative: with 3 combos and this one at 0, (0 +
  // 2) % 3 gives the last.
  const qsizetype step = next ? 1 : combos.size() - 1;
  combos[(at + step) % combos.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}
