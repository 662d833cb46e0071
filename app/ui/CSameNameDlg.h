#pragma once
// The question asked when a loaded variable meets one of the same name
// (dialog 5169): the caller's message and six answers, three for this
// conflict and three for every further conflict of the same load, plus
// Cancel. The dialog opens where the user last left it (profile section
// "QuestionDialog", entries "WindowLeft" and "WindowTop", 200 each by
// default). The result is the answer's id (host/HostTypes.h kSameName...).
#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>

class CPictureButton;
class Profile;
class QLabel;
class QPushButton;

class CSameNameDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDefaultPosition = 200;

  // profile keeps the position and must outlive the dialog; messageFont is
  // the font of the mini data tip (the default font when it has none).
  CSameNameDlg(Profile& profile, QWidget* parent = nullptr, const QFont& messageFont = QFont());

  // Set before exec().
  QString m_strMessage;

  int exec() override;
  // Escape and the close box answer Cancel (2).
  void reject() override;

  QLabel* messageLabel() const { return m_pMessage; }
  QPushButton* answerButton(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Sets the message, the label as wide as its longest line (within the
  // screen) so that the old and new sources can be read side by side.
  void ShowMessage();

  Profile& m_profile;
  QLabel* m_pMessage = nullptr;
  CPictureButton* m_pPicture = nullptr;
  bool m_bPlaced = false;
};

// Asks the same-name question with the dialog over the main window; while
// a hook is set (tests), the hook answers instead. Returns the answer id.
using SameNameHook = std::function<int(const QString& message)>;
SameNameHook SetSameNameHook(SameNameHook hook);
int AskSameNameQuestion(Profile& profile, const QString& message, const QFont& messageFont = QFont());
