/*
 * Runs the mini-information commands: it switches the tip settings, looks for a name under the
 * pointer, and shows a variable or copied cells in a floating frame. ShowTipAtCursor stores the
 * name it finds and starts a one-shot timer; the timeout, the hook keys and the button commands
 * lead to ShowMiniInfo, which makes the frame on first use and has PlaceInfoFrame put it near the
 * pointer. The tip flags live in the application object. The two hook flags share one event filter
 * on qApp, which has to stay installed while either is set.
 */
#include "app/frame/CMiniInfo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include "app/application/CCorbellineApp.h"
#include "app/logic/CopiedCells.h"
#include "app/shell/InfoTipSource.h"
#include "app/shell/NameAtCursor.h"
#include "app/shell/DataWindowPanes.h"
#include "app/shell/InfoFrameWindow.h"
#include "services/UiEvaluation.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

enum : int {
  kMiniInfoButtonFirst = 1031,
  kMiniInfoButtonLast = 1036,
  kSwitchDefinitionTips = 32968,
  kSwitchGraphTips = 32969,
  kSwitchDataTips = 32970,
  kDefinitionTipNow = 10105,
  kDataTipsOnOff = 10106,
  kDataTipNow = 10109,
  kGraphTipNow = 11002,
  kQuickExcelTable = 33025,
  kHookOnOff = 33031,
};
constexpr int kHookExplanation = 63115;

// A found scalar whose name reads as a number is the evaluation of a number
// text, not a name the user pointed at.
bool NameLooksLikeNumber(const std::string& name) {
  // The first character alone decides: "3.5", ".5" and "-x" count as numbers, "x1" does not.
  // front() needs a character, so the empty test comes first.
  if (name.empty()) return false;
  const char c = name.front();
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
}

}  // namespace

CMiniInfo::CMiniInfo(CCorbellineApp& app, QWidget* mainFrame) : m_app(app), m_pMainFrame(mainFrame) {
  m_tipTimer.setSingleShot(true);
  // The pending kind and name are read when the timer fires, so the latest request wins. Tip kinds
  // 0, 1 and 2 become frame kinds 3, 4 and 5.
  connect(&m_tipTimer, &QTimer::timeout, this,
          [this] { ShowMiniInfo(1, 3 + m_nPendingTipKind, m_strPendingTipName, true); });
  beep = [] { QApplication::beep(); };
}

CMiniInfo::~CMiniInfo() {
  // Qt keeps a filter object once per watched object, so one removal serves both hooks. A widget
  // already destroyed elsewhere reads as null through its QPointer, and deleting null does
  // nothing.
  if (m_bHooked || m_bExcelTableHooked) qApp->removeEventFilter(this);
  delete m_pInfoWidget;
  delete m_pExcelTableDlg;
}

bool CMiniInfo::updateCommand(int id, CommandState& state) {
  switch (id) {
    case kSwitchDataTips:
    case kDataTipsOnOff:
      state.checkable = true;
      state.checked = m_app.m_bTipData != 0;
      return true;
    case kSwitchGraphTips:
      state.checkable = true;
      state.checked = m_app.m_bTipGraph != 0;
      return true;
    case kSwitchDefinitionTips:
      state.checkable = true;
      state.checked = m_app.m_bTipDefine != 0;
      return true;
    case kHookOnOff:
      state.checkable = true;
      state.checked = m_bHooked;
      return true;
    case kQuickExcelTable:
      state.checkable = true;
      state.checked = m_pExcelTableDlg && m_pExcelTableDlg->isVisible();
      // Off only in a workbench built without the data-file windows.
      state.enabled = m_pExcelTableDlg || makeExcelTableDialog || QuickTableDialogMakerCall();
      return true;
    case kDataTipNow:
    case kGraphTipNow:
    case kDefinitionTipNow:
      return true;
    default:
      return id >= kMiniInfoButtonFirst && id <= kMiniInfoButtonLast;
  }
}

bool CMiniInfo::handleCommand(int id) {
  switch (id) {
    case kSwitchDataTips:
    case kSwitchGraphTips:
    case kSwitchDefinitionTips:
      SwitchTips(id);
      return true;
    case kDataTipsOnOff:
      m_app.m_bTipData = !m_app.m_bTipData;
      return true;
    case kDataTipNow:
    case kGraphTipNow:
    case kDefinitionTipNow: {
      m_app.m_nMiniInfoState = 1;
      // Exactly one flag is set afterwards, whatever was set before; SwitchTips differs in that
      // choosing the same setting again turns it off.
      m_app.m_bTipData = id == kDataTipNow;
      m_app.m_bTipGraph = id == kGraphTipNow;
      m_app.m_bTipDefine = id == kDefinitionTipNow;
      ShowTipAtCursor(id == kDataTipNow ? 0 : id == kGraphTipNow ? 1 : 2);
      return true;
    }
    case kHookOnOff:
      ToggleHook();
      return true;
    case kQuickExcelTable:
      ToggleExcelTable();
      return true;
    default:
      if (id >= kMiniInfoButtonFirst && id <= kMiniInfoButtonLast) {
        // Ids 1031 to 1036 become kinds 0 to 5. Id 1034 gives kind 3, while 1031 to 1033 give
        // kinds for which ShowMiniInfo returns without showing the frame.
        ShowMiniInfo(1, id - kMiniInfoButtonFirst);
        return true;
      }
      return false;
  }
}

// Toggles the chosen setting and clears the other two, so at most one is on afterwards. Stopping
// the timer drops a tip that was requested under the earlier setting.
void CMiniInfo::SwitchTips(int id) {
  m_app.m_nMiniInfoState = 1;
  m_app.m_bTipShowing = false;  // both tips pop down
  m_tipTimer.stop();
  if (id == kSwitchDataTips) {
    m_app.m_bTipGraph = 0;
    m_app.m_bTipDefine = 0;
    m_bTip2Active = false;
    m_bTip1Active = true;
    m_app.m_bTipData = !m_app.m_bTipData;
  } else if (id == kSwitchGraphTips) {
    m_app.m_bTipGraph = !m_app.m_bTipGraph;
    m_app.m_bTipDefine = 0;
    m_app.m_bTipData = 0;
    m_bTip2Active = true;
    m_bTip1Active = false;
  } else {
    m_app.m_bTipGraph = 0;
    m_app.m_bTipDefine = !m_app.m_bTipDefine;
    m_app.m_bTipData = 0;
    m_bTip2Active = false;
    m_bTip1Active = true;
  }
  m_nTipDelay = 2;
}

void CMiniInfo::ShowTipAtCursor(int kind) {
  QWidget* frame = m_pMainFrame;
  QWidget* under = frame ? QApplication::widgetAt(QCursor::pos()) : nullptr;
  // A widget is not its own ancestor for isAncestorOf, hence the extra comparison with the frame.
  // Widgets of other top-level windows are ignored, which ends in the beep.
  if (under && !frame->isAncestorOf(under) && under != frame) under = nullptr;
  // The pointer over a view's viewport is over the view, when the view
  // fills tips itself (the rich-text views).
  if (auto* area = under ? qobject_cast<QAbstractScrollArea*>(under->parentWidget()) : nullptr;
      area && area->viewport() == under && dynamic_cast<InfoTipSource*>(area))
    under = area;
  if (under) {
    // The window under the pointer, then its descendants in order.
    QList<QWidget*> visit{under};
    visit.append(under->findChildren<QWidget*>());
    for (QWidget* window : visit) {
      if (!window->isVisible()) continue;
      if (auto* source = dynamic_cast<InfoTipSource*>(window)) {
        // A window that makes its own tips ends the search at once, without the delay and without
        // the pending name.
        source->ShowInfoTip(kind);
        return;
      }
      const QString name = GetNameAtCursor(window, nullptr).trimmed();
      if (!name.isEmpty()) {
        m_nPendingTipKind = kind;
        m_strPendingTipName = name;
        // Starting a running timer restarts it, so a second request within the delay replaces the
        // first. A delay of 2 gives 2000 ms.
        m_tipTimer.start(m_nTipDelay * 1000);
        return;
      }
    }
  }
  if (beep) beep();
}

void CMiniInfo::ToggleHook() {
  if (m_bHooked) {
    m_bHooked = false;
    // The quick-table key may still need the shared filter, so it goes only when both hooks are
    // off.
    if (!m_bExcelTableHooked) qApp->removeEventFilter(this);
    return;
  }
  ShowMessageBox(Str(kHookExplanation), kIconInformation);
  qApp->installEventFilter(this);
  m_bHooked = true;
  if (m_pMainFrame) m_pMainFrame->showMinimized();
  // Kind -2 skips the filling steps of ShowMiniInfo: the frame is made if needed and placed with
  // what it already holds.
  ShowMiniInfo(1, -2);
}

bool CMiniInfo::SetExcelTableHook(bool on) {
  if (on == m_bExcelTableHooked) return true;
  m_bExcelTableHooked = on;
  if (on)
    qApp->installEventFilter(this);
  else if (!m_bHooked)
    qApp->removeEventFilter(this);
  return true;
}

bool CMiniInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Held keys pass through; otherwise holding Ctrl+Shift+F8 would flip the table open and shut.
  if (key->isAutoRepeat()) return QObject::eventFilter(watched, event);
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (m_bExcelTableHooked && key->key() == Qt::Key_F8 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    OnHookMessage(kExcelTableMessage, {});
    return true;
  }
  if (m_bHooked && mods == Qt::NoModifier &&
      (key->key() == Qt::Key_F7 || key->key() == Qt::Key_F8 || key->key() == Qt::Key_F9)) {
    // F7, F8 and F9 have consecutive key codes, so they give kinds 3, 4 and 5. F8 is sent as 118 +
    // 4 = 122, and OnHookMessage takes the 118 off again.
    const int kind = 3 + (key->key() - Qt::Key_F7);
    OnHookMessage(kKindOffset + kind, QApplication::clipboard()->text());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void CMiniInfo::OnHookMessage(int identifier, const QString& text) {
  if (identifier == kExcelTableMessage) {
    ToggleExcelTable();
    return;
  }
  ShowMiniInfo(1, identifier - kKindOffset, text, true);
}

void CMiniInfo::ToggleExcelTable() {
  if (m_pExcelTableDlg && m_pExcelTableDlg->isVisible()) {
    m_pExcelTableDlg->hide();
    return;
  }
  if (!m_pExcelTableDlg) {
    // The data-file family registers the dialog's maker.
    if (!makeExcelTableDialog) makeExcelTableDialog = QuickTableDialogMakerCall();
    if (!makeExcelTableDialog) return;
    m_pExcelTableDlg = makeExcelTableDialog();
    if (!m_pExcelTableDlg) return;
  }
  m_pExcelTableDlg->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  m_pExcelTableDlg->show();
  m_pExcelTableDlg->raise();
}

void CMiniInfo::ShowMiniInfo(int show, int kind, const QString& text, bool hasText) {
  if (show == 0) {
    if (m_pInfoWidget) m_pInfoWidget->hide();
    return;
  }
  if (kind >= 0 && kind <= 2) return;
  if (!m_pInfoWidget) {
    m_pInfoFrame = InfoFrameWindow::Make();
    if (!m_pInfoFrame) return;
    m_pInfoWidget = m_pInfoFrame->Widget();
    m_pInfoWidget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const OptionRect& r = m_app.m_rectInfoFrame;
    // The rectangle holds left, top, right and bottom, so 100, 100, 500, 400 gives a 400 by 300
    // frame. An empty or reversed one leaves the default size.
    if (r[2] > r[0] && r[3] > r[1]) m_pInfoWidget->setGeometry(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    // Kind -1 makes the frame and leaves it hidden; this exit applies only to the call that
    // creates it.
    if (kind == -1) return;
  }
  if (kind >= 3 && kind <= 5) m_pInfoFrame->PrepareKind(kind);
  if (kind >= 3 && kind <= 5 && hasText) {
    const QString name = text.trimmed();
    CVariable* variable =
        name.isEmpty() ? nullptr
                       : m_app.uiEvaluation().GetVariableForText(name.toStdString(), m_app.m_nPriorityData, 1);
    // Discarding the number here lets the text go on to ShowCells, so a copied cell "12.5" is
    // shown as a cell.
    if (variable && variable->m_nKind == tok::SCALAR_NAME && NameLooksLikeNumber(variable->GetName()))
      variable = nullptr;
    bool shown = false;
    if (variable) shown = m_pInfoFrame->ShowVariable(*variable);
    // Text that names no variable, or one the frame declines, is read as copied cells. The
    // untrimmed text is passed, since leading or trailing tabs can stand for empty cells.
    if (!shown) shown = m_pInfoFrame->ShowCells(ReadCopiedCells(text.toStdString()));
    if (shown && kind == 5) m_pInfoFrame->ShowDefinitionLine(name);
  }
  PlaceInfoFrame();
}

void CMiniInfo::PlaceInfoFrame() {
  // A frame the user is working in stays where it is instead of jumping to the pointer.
  if (m_pInfoWidget->isVisible() && m_pInfoWidget->isActiveWindow()) return;
  const QPoint pointer = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  int x = pointer.x();
  if (x + m_pInfoWidget->width() > area.right()) x = area.right() - m_pInfoWidget->width();
  int y = pointer.y();
  // The frame goes 20 pixels below the pointer if it fits, else above it. With a bottom of 1079, a
  // height of 300 and the pointer at 900, 1220 is too low, so y becomes 900 - 335 = 565; the
  // screen's top is the limit.
  if (y + 20 + m_pInfoWidget->height() > area.bottom()) {
    y -= m_pInfoWidget->height() + 35;
    if (y <= area.top()) y = area.top();
  } else {
    y += 20;
  }
  m_pInfoWidget->move(x, y);
  m_pInfoWidget->show();
  m_pInfoWidget->raise();
}
