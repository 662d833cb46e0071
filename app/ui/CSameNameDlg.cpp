/*
 * Asks what to do about a variable name conflict and returns the id of the button pressed.
 * AskSameNameQuestion lets a set hook answer first; otherwise it builds the dialog, gives it the
 * message and runs it through ExecInFront. Every answer leaves through done() with its id, so
 * exec() returns that id rather than Accepted or Rejected. The window position is read from the
 * profile at the first show and written back as the dialog moves.
 */
#include "app/ui/CSameNameDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/logic/Profile.h"
#include "app/controls/CPictureButton.h"
#include "app/ui/DialogOwner.h"
#include "host/HostTypes.h"

namespace {

constexpr char kSection[] = "QuestionDialog";
constexpr int kMessageWidth = 330;
constexpr int kMessageHeight = 220;

struct AnswerButton {
  int id;
  const char* text;
};

// In the order they stand on the dialog.
constexpr AnswerButton kAnswers[] = {
    {kSameNameReplace, "替换(&O)"},  {kSameNameReplaceAll, "全替换(&W)"},
    {kSameNameJoin, "连接(&C)"},     {kSameNameJoinAll, "全连接(&A)"},
    {kSameNameKeep, "忽略(&S)"},     {kSameNameKeepAll, "全忽略(&K)"},
    {kSameNameCancel, "取消(&N)"},
};

// The function-local static is created on first use and starts empty, which tests as false and
// means that the dialog is asked.
SameNameHook& Hook() {
  static SameNameHook hook;
  return hook;
}

}  // namespace

CSameNameDlg::CSameNameDlg(Profile& profile, QWidget* parent, const QFont& messageFont)
    : QDialog(parent), m_profile(profile) {
  setObjectName("CSameNameDlg");
  setWindowTitle("Same Name Variable");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(messageFont);

  m_pPicture = new CPictureButton(this);
  m_pPicture->setObjectName("button5097");
  // Disabled, so the picture button is only looked at and takes neither clicks nor focus.
  m_pPicture->setEnabled(false);
  m_pPicture->LoadPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

  // The message is cut at the control's lower edge: the dialog never grows
  // downwards; it widens for long lines (ShowMessage).
  m_pMessage = new QLabel(this);
  m_pMessage->setObjectName("static5147");
  m_pMessage->setFont(messageFont);
  m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_pMessage->setFixedSize(kMessageWidth, kMessageHeight);
  m_pMessage->setTextFormat(Qt::PlainText);

  auto* buttons = new QVBoxLayout;
  for (const AnswerButton& answer : kAnswers) {
    auto* button = new QPushButton(QString::fromUtf8(answer.text), this);
    button->setObjectName(QString("button%1").arg(answer.id));
    // Without auto-default, a focused button does not become the default, so Enter keeps meaning
    // the Keep answer set below.
    button->setAutoDefault(false);
    if (answer.id == kSameNameKeep) button->setDefault(true);
    const int id = answer.id;
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  auto* layout = new QGridLayout(this);
  layout->addWidget(m_pPicture, 0, 0, Qt::AlignTop);
  layout->addWidget(m_pMessage, 0, 1, Qt::AlignTop);
  layout->addLayout(buttons, 0, 2);
  // Ties the dialog to its layout's size hint: when ShowMessage widens the label the dialog
  // follows, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Looks the button up by the object name given in the constructor; an id without a button gives
// null.
QPushButton* CSameNameDlg::answerButton(int id) const {
  return findChild<QPushButton*>(QString("button%1").arg(id));
}

int CSameNameDlg::exec() {
  ShowMessage();
  return QDialog::exec();
}

void CSameNameDlg::ShowMessage() {
  m_pMessage->setText(m_strMessage);
  // Measured in a rectangle far larger than a message needs, so the result is the unwrapped width
  // of the longest line.
  const QRect lines = m_pMessage->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                                             m_strMessage);
  // The screen's width less the picture and the answers beside the message.
  int room = 1000;
  if (QScreen* screen = this->screen()) room = screen->availableGeometry().width() - 240;
  // On a screen 1920 wide the room is 1680: a 500 pixel line with no margin gives 504, a 2000
  // pixel line gives 1680 and wraps. The inner max keeps the upper bound from falling below
  // kMessageWidth on a small screen, which std::clamp requires.
  const int width = std::clamp(lines.width() + 2 * m_pMessage->margin() + 4, kMessageWidth, std::max(room, kMessageWidth));
  // Beyond the room a line breaks at its spaces.
  m_pMessage->setWordWrap(width < lines.width());
  m_pMessage->setFixedSize(width, kMessageHeight);
}

// QDialog's own reject() would end with 0, which is not the Cancel id callers expect.
void CSameNameDlg::reject() { done(kSameNameCancel); }

void CSameNameDlg::showEvent(QShowEvent* event) {
  // Placed once per dialog object; a later show leaves it where it stands. The message is laid out
  // here too because ExecInFront shows the dialog before it calls exec().
  if (!m_bPlaced) {
    m_bPlaced = true;
    ShowMessage();
    move(m_profile.GetProfileInt(kSection, "WindowLeft", kDefaultPosition),
         m_profile.GetProfileInt(kSection, "WindowTop", kDefaultPosition));
  }
  QDialog::showEvent(event);
}

void CSameNameDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Moves made while hidden or before the stored position was applied must not overwrite that
  // position.
  if (!isVisible() || !m_bPlaced) return;
  // The frame's corner is stored, not the client area's, because move() positions a window by its
  // frame; otherwise the dialog would creep by the title bar's height at each opening.
  const QRect frame = frameGeometry();
  m_profile.WriteProfileInt(kSection, "WindowLeft", frame.left());
  m_profile.WriteProfileInt(kSection, "WindowTop", frame.top());
}

// Returns the former hook so that the caller can put it back; an empty hook brings the dialog
// back.
SameNameHook SetSameNameHook(SameNameHook hook) {
  SameNameHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

int AskSameNameQuestion(Profile& profile, const QString& message, const QFont& messageFont) {
  if (Hook()) return Hook()(message);
  // The question comes above the window that raised it, a window kept on
  // top (the quick table builder) as well.
  CSameNameDlg dialog(profile, DialogOwner(), messageFont);
  dialog.m_strMessage = message;
  return ExecInFront(dialog);
}
