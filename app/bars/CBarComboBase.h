#pragma once
// The combo boxes of the tool bars share this base: the text of the chosen
// entry or of the edit field, choosing an entry by its text, the text
// limit, and the keys inside a bar. Enter and Escape are reported to the
// bar; in the format bar Tab moves to the bar's next combo and Up or Down
// open the list.
#include <QComboBox>

class CBarComboBase : public QComboBox {
  Q_OBJECT
 public:
  // How the combo treats keys: as the address and zoom bars want (Enter
  // and Escape reported, everything else the combo's own) or as the
  // format bar wants (also Tab to the next combo, Up and Down open the
  // list).
  enum KeyMode { kPlainKeys, kFormatBarKeys };

  explicit CBarComboBase(QWidget* parent = nullptr);

  // The chosen entry's text, or the edit field's when none is chosen.
  QString GetCurrentText() const;
  // Chooses the first entry equal to text (exact) or beginning with it
  // (without regard to case); with none, no entry is chosen and the text
  // goes into the edit field.
  void SetCurrentText(const QString& text, bool exact);
  bool LimitText(int length);
  int textLimit() const { return m_nTextLimit; }

  void setKeyMode(KeyMode mode) { m_keyMode = mode; }

  void showPopup() override;
  void hidePopup() override;

 signals:
  void enterPressed();
  void escapePressed();
  void droppedDown();
  void closedUp();
  void focusGained();
  void focusLost();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  KeyMode m_keyMode = kPlainKeys;
  int m_nTextLimit = 0;
};
