/*
 * Lets the user drag an icon over the screen, frames the window under the pointer and takes that
 * window's text when the button is let go. The icon turns mouse events into StartDrag, MoveDrag
 * and EndDrag, in that order. MoveDrag keeps the latest window in m_target; EndDrag reads its text
 * into m_strGrabbed, from the program's own widgets or through the accessibility service, and
 * empties m_target. The show and copy buttons work from m_strGrabbed, which stays until the next
 * drag starts.
 */
#include "draw/grabber/CFindWndDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/ui/WaitCursor.h"
#include "draw/grabber/AccessibleText.h"
#include "draw/grabber/OwnWindowText.h"
#include "draw/html/HtmlTextWindow.h"

namespace {

constexpr int kFrameWidth = 3;

// The finder icon: a frame with cross hairs at rest, the empty frame while
// the finder is dragged (it is then under the pointer).
QPixmap FinderPicture(bool withFinder) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(1, 1, 29, 29);
  if (withFinder) {
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPoint(16, 16), 8, 8);
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
  }
  return picture;
}

QCursor FinderCursor() {
  QPixmap picture = FinderPicture(true);
  // The hot spot (16, 16) is the point where the cross hairs meet in the 32 by 32 picture.
  return QCursor(picture, 16, 16);
}

}  // namespace

// A press on the icon starts the drag; the icon holds the pointer until the
// button is let go, wherever the pointer goes.
class FinderIcon : public QLabel {
 public:
  FinderIcon(CFindWndDlg* dialog, QWidget* parent) : QLabel(parent), m_pDialog(dialog) {
    setObjectName("finder");
    setAccessibleName(QString::fromUtf8("查找窗口的图标"));
    setPixmap(FinderPicture(true));
    setFixedSize(34, 34);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // StartDrag sets the dragging flag that the move and release handlers test, so mouse events
    // outside a drag do nothing there.
    m_pDialog->StartDrag();
    grabMouse(FinderCursor());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (m_pDialog->IsDragging()) m_pDialog->MoveDrag(event->globalPosition().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !m_pDialog->IsDragging()) return;
    // The pointer is let go before EndDrag, because reading the text may wait on another program
    // and would otherwise hold the mouse meanwhile.
    releaseMouse();
    m_pDialog->EndDrag();
  }

 private:
  CFindWndDlg* m_pDialog;
};

CFindWndDlg::CFindWndDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CFindWndDlg");
  setWindowTitle(QString::fromUtf8("窗口文字间谍"));
  m_pFinder = new FinderIcon(this, this);
  m_pInfo = new QPlainTextEdit(this);
  m_pInfo->setObjectName("windowInformation");
  m_pInfo->setAccessibleName(QString::fromUtf8("窗口信息"));
  m_pInfo->setReadOnly(true);
  m_pInfo->setMinimumSize(320, 170);
  m_pX = new QLabel("X=", this);
  m_pY = new QLabel("Y=", this);
  m_pNote = new QLabel(this);
  m_pNote->setObjectName("note");
  m_pNote->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  QPushButton* show = buttons->addButton(QString::fromUtf8("显示文字(&S)"), QDialogButtonBox::ActionRole);
  show->setObjectName("showText");
  QPushButton* copy = buttons->addButton(QString::fromUtf8("复制文字(&C)"), QDialogButtonBox::ActionRole);
  copy->setObjectName("copyText");
  // OK and Cancel only hide the dialog; it keeps its text.
  connect(buttons, &QDialogButtonBox::accepted, this, &QWidget::hide);
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
  connect(show, &QPushButton::clicked, this, &CFindWndDlg::OnShowText);
  connect(copy, &QPushButton::clicked, this, &CFindWndDlg::OnCopyText);

  auto* finderRow = new QHBoxLayout;
  finderRow->addWidget(new QLabel(QString::fromUtf8("请拖动图标."), this));
  finderRow->addWidget(m_pFinder);
  finderRow->addSpacing(12);
  auto* position = new QVBoxLayout;
  position->addWidget(m_pX);
  position->addWidget(m_pY);
  finderRow->addLayout(position);
  finderRow->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addLayout(finderRow);
  left->addWidget(m_pInfo, 1);
  left->addWidget(m_pNote);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons);

  // The bars have no parent, since they must lie over windows of other programs; the destructor
  // therefore deletes them. They stay hidden until FrameTarget places them.
  for (QPointer<QWidget>& bar : m_frame) {
    bar = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                   Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    bar->setObjectName("grabberFrame");
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    bar->setPalette(palette);
  }
}

CFindWndDlg::~CFindWndDlg() {
  for (QPointer<QWidget>& bar : m_frame) delete bar;
}

QString CFindWndDlg::InformationText() const { return m_pInfo->toPlainText(); }
QString CFindWndDlg::NoteText() const { return m_pNote->text(); }

void CFindWndDlg::StartDrag() {
  // The old text goes first, so that the information shown during the drag does not pair a new
  // window with the text of the last one.
  m_strGrabbed.clear();
  m_pNote->clear();
  m_bDragging = true;
  m_pFinder->setPixmap(FinderPicture(false));
  QCursor::setPos(m_pFinder->mapToGlobal(QPoint(15, 18)));
}

void CFindWndDlg::MoveDrag(QPoint at) {
  m_pX->setText(QString("X=%1").arg(at.x()));
  m_pY->setText(QString("Y=%1").arg(at.y()));
  std::vector<unsigned> ignored;
  // A bar has a native id once it has been created as a window; before the first framing there is
  // none to ignore. The ids are passed on so that the frame is not taken for the window under the
  // pointer.
  for (const QPointer<QWidget>& bar : m_frame)
    if (bar && bar->internalWinId()) ignored.push_back(static_cast<unsigned>(bar->internalWinId()));
  std::optional<X11Window> candidate = X11WindowAt(at, ignored);
  // Over a bar of the frame, or where no window is found, the former target and its frame stay.
  // Letting go there still takes the last window framed.
  if (!candidate) return;
  // Over the grabber's own controls nothing is taken; over its caption and
  // border the grabber itself is.
  if (OwnTopLevelWindow(candidate->window.handle) == this) {
    QWidget* under = QApplication::widgetAt(at);
    if (under && under != this && isAncestorOf(under)) return;
  }
  ShowInformation(candidate->window);
  FrameTarget(candidate->window);
  m_target = candidate;
}

void CFindWndDlg::EndDrag() {
  m_bDragging = false;
  m_pFinder->setPixmap(FinderPicture(true));
  HideFrame();
  // There is no target if the finder met no window it could take; the note and the text then stay
  // empty as StartDrag left them.
  if (m_target) {
    QString why;
    m_strGrabbed = TextOf(*m_target, why);
    if (m_strGrabbed.isEmpty()) m_pNote->setText(QString::fromUtf8("无法读取该窗口的文字") + (why.isEmpty() ? "" : " (" + why + ")"));
    // The information was last shown without a text; it is built again now that m_strGrabbed is
    // filled.
    ShowInformation(m_target->window);
  }
  // The next drag must start without a target, or a release before any window was found would read
  // this one again.
  m_target.reset();
}

QString CFindWndDlg::TextOf(const X11Window& target, QString& why) const {
  // An own window leaves why empty, so if it has no text the note appears without a reason in
  // brackets.
  if (QWidget* own = OwnTopLevelWindow(target.window.handle)) return OwnWindowText(own);
  std::string text, reason;
  if (!AccessibleWindowText(target.processId, target.window.title, text, reason)) {
    why = QString::fromStdString(reason);
    return {};
  }
  return QString::fromStdString(text);
}

void CFindWndDlg::ShowInformation(const GrabbedWindow& window) {
  m_pInfo->setPlainText(QString::fromStdString(WindowInformationText(window, m_strGrabbed.toStdString())));
}

void CFindWndDlg::FrameTarget(const GrabbedWindow& w) {
  // right and bottom lie one past the window, while QRect's corners are inside it. A window from
  // 100 to 300 gives the columns 100 to 299, a width of 200.
  const QRect r(QPoint(w.left, w.top), QPoint(w.right - 1, w.bottom - 1));
  const int t = kFrameWidth;
  // The four bars lie inside the window's edges. With a last row of 249 and a width of 3, the
  // lower bar starts at 249 - 3 + 1 = 247 and covers the rows 247 to 249.
  const QRect bars[4] = {QRect(r.left(), r.top(), r.width(), t), QRect(r.left(), r.bottom() - t + 1, r.width(), t),
                         QRect(r.left(), r.top(), t, r.height()), QRect(r.right() - t + 1, r.top(), t, r.height())};
  for (int i = 0; i < 4; ++i) {
    if (!m_frame[static_cast<std::size_t>(i)]) continue;
    m_frame[static_cast<std::size_t>(i)]->setGeometry(bars[i]);
    m_frame[static_cast<std::size_t>(i)]->show();
    m_frame[static_cast<std::size_t>(i)]->raise();
  }
}

void CFindWndDlg::HideFrame() {
  for (QPointer<QWidget>& bar : m_frame)
    if (bar) bar->hide();
}

void CFindWndDlg::OnShowText() { OpenTextInProgramWindow(m_strGrabbed, QString()); }

void CFindWndDlg::OnCopyText() {
  WaitCursor wait;
  QApplication::clipboard()->setText(m_strGrabbed);
}
