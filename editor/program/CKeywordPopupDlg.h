#pragma once
// The keyword popup: one caption-less window for the whole application
// that lists the language's key words and built-in names, follows the word
// before the caret of the program view that showed it, and replaces that
// word by the chosen entry (Enter or a double-click).
//
// The popup is a child of the main window (a frameless tool window when
// there is none, as in window tests); it is made on its first use and
// lives until the main window goes.
#include <QFrame>
#include <QPointer>
#include <QStringList>

class CMathView;
class QKeyEvent;
class QListWidget;

class CKeywordPopupDlg : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kListId = 61485;
  // The popup, made when missing.
  static CKeywordPopupDlg& Instance();
  // The popup when it was made, else null.
  static CKeywordPopupDlg* Existing();

  // Fills the list from the key-word house (sorted without case).
  void FillFromNameMap();
  // Shows the popup at the caret of view and selects the word's entry.
  void ShowFor(CMathView* view);
  // Selects the entry for a word (see MatchingKeywordIndex); an entry
  // beyond every one leaves the selection as it was.
  void SelectMatching(const QString& word);
  // Accepts the selected entry: it replaces the word before the target
  // view's caret; the popup hides in any case.
  void OnOK();
  // A navigation key for the list (Page Up/Down, Home, End, Up, Down).
  void PassKey(QKeyEvent* event);

  CMathView* TargetView() const { return m_pTargetView; }
  QListWidget* List() const { return m_pList; }
  QStringList Entries() const { return m_entries; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  explicit CKeywordPopupDlg(QWidget* parent);
  QListWidget* m_pList = nullptr;
  QPointer<CMathView> m_pTargetView;
  QStringList m_entries;
};
