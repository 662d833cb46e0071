#pragma once
// The edit part of the name and equation boxes: it keeps its selection
// while it has no focus, so moving away and back restores what the user had
// selected, and it tells the form holding its combo box about every change
// of its text (command 1092).
#include <QLineEdit>

class CSelectionEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kTextChangedCommand = 1092;

  explicit CSelectionEdit(QWidget* parent = nullptr);

  int storedSelectionStart() const { return m_nSelStart; }
  int storedSelectionEnd() const { return m_nSelEnd; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnTextChanged();

  int m_nSelStart = 0;
  int m_nSelEnd = 0;
};
