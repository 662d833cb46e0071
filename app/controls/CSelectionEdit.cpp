#include "app/controls/CSelectionEdit.h"

#include <QFocusEvent>

#include "app/commands/CommandTarget.h"

CSelectionEdit::CSelectionEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &CSelectionEdit::OnTextChanged);
}

void CSelectionEdit::focusOutEvent(QFocusEvent* event) {
  if (hasSelectedText()) {
    m_nSelStart = selectionStart();
    m_nSelEnd = selectionEnd();
  } else {
    m_nSelStart = m_nSelEnd = cursorPosition();
  }
  QLineEdit::focusOutEvent(event);
}

void CSelectionEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The line edit selects all on a tab focus; the stored selection wins.
  const int length = static_cast<int>(text().size());
  const int start = std::min(m_nSelStart, length);
  const int end = std::min(m_nSelEnd, length);
  if (end > start)
    setSelection(start, end - start);
  else
    setCursorPosition(start);
}

void CSelectionEdit::OnTextChanged() {
  m_nSelStart = m_nSelEnd = 0;
  // The box's parent is the combo box; its parent is the form or frame.
  QWidget* holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
  if (auto* target = dynamic_cast<CommandTarget*>(holder)) target->handleCommand(kTextChangedCommand);
}
