/*
 * Offers the known names in a small list beside the caret while the program view keeps the
 * keyboard focus. ShowFor fills the list on first use, places the popup, remembers the view and
 * selects the entry for the current word; OnOK writes the chosen entry back into that view. Keys
 * that reach the list go through eventFilter, which keeps the navigation keys and sends ordinary
 * typing on to the view. Rows of the list and m_entries must stay in the same order, because
 * matching works on one and selects in the other.
 */
#include "editor/program/CKeywordPopupDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/Workbench.h"
#include "app/logic/AppOptionsStore.h"
#include "editor/logic/KeywordMatch.h"
#include "editor/program/CMathView.h"
#include "editor/tips/InfoTips.h"
#include "lang/KeyWords.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The QPointer turns null by itself when the main window deletes the popup, so Instance then makes
// a new one and Existing returns null, not a dangling pointer.
QPointer<CKeywordPopupDlg>& Popup() {
  static QPointer<CKeywordPopupDlg> popup;
  return popup;
}

// 263 by 112 dialog units.
constexpr int kWidth = 395;
constexpr int kHeight = 182;

}  // namespace

CKeywordPopupDlg& CKeywordPopupDlg::Instance() {
  if (!Popup()) Popup() = new CKeywordPopupDlg(Workbench().MainWindow());
  return *Popup();
}

CKeywordPopupDlg* CKeywordPopupDlg::Existing() { return Popup(); }

CKeywordPopupDlg::CKeywordPopupDlg(QWidget* parent) : QFrame(parent) {
  setObjectName("CKeywordPopupDlg");
  if (!parent) {
    // Without a main window: a frameless window that leaves the focus where it is.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  setFrameStyle(QFrame::Box | QFrame::Plain);
  resize(kWidth, kHeight);
  m_pList = new QListWidget(this);
  m_pList->setObjectName(QString("list%1").arg(kListId));
  m_pList->setAccessibleName(QString::fromUtf8("关键词"));
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The filter sees the list's events first; without it the list would use up typed letters for
  // its own search.
  m_pList->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_pList);
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  // An explicit hide keeps Qt from showing this child together with its parent.
  hide();
}

void CKeywordPopupDlg::FillFromNameMap() {
  m_entries.clear();
  for (const auto& [key, variable] : KeyWordHouse().m_mapVariables)
    if (variable) m_entries << QString::fromStdString(variable->GetName());
  // Sorted without case, but removeDuplicates compares with case, so names that differ only in
  // case both stay.
  std::sort(m_entries.begin(), m_entries.end(), [](const QString& a, const QString& b) {
    return CompareKeywordsNoCase(a.toStdU16String(), b.toStdU16String()) < 0;
  });
  m_entries.removeDuplicates();
  m_pList->clear();
  m_pList->addItems(m_entries);
}

void CKeywordPopupDlg::ShowFor(CMathView* view) {
  if (!view) return;
  // Filled only while empty: names added to the house later show up only after another call of
  // FillFromNameMap.
  if (m_entries.isEmpty()) FillFromNameMap();
  int start = 0, end = 0;
  view->GetSel(start, end);
  const QPoint caret = view->PosFromChar(end);
  const QString word = view->GetWordBeforeCaret();
  QWidget* frame = parentWidget();
  QPoint at;
  if (frame) {
    // Placed in the main window's client area, kept inside it; it opens
    // above the caret when it would stick out at the bottom.
    at = view->viewport()->mapTo(frame, caret);
    // With a frame 1000 wide and the caret at 700, 700 + 395 passes the edge and x becomes 605.
    // With a height of 600 and the caret at 500, y becomes 500 - 182 - 50 = 268.
    if (at.x() + width() > frame->width()) at.setX(frame->width() - width());
    if (at.y() + height() > frame->height()) at.setY(at.y() - height() - 50);
  } else {
    at = view->viewport()->mapToGlobal(caret);
    const QRect screen = view->screen() ? view->screen()->availableGeometry() : QRect();
    if (screen.isValid()) {
      if (at.x() + width() > screen.right()) at.setX(screen.right() - width());
      if (at.y() + height() > screen.bottom()) at.setY(at.y() - height() - 50);
    }
  }
  move(at);
  m_pTargetView = view;
  show();
  raise();
  SelectMatching(word);
  // Focus goes back to the view last, so that typing continues there while the popup stays open.
  view->setFocus();
}

void CKeywordPopupDlg::SelectMatching(const QString& word) {
  std::vector<std::u16string> entries;
  entries.reserve(static_cast<std::size_t>(m_entries.size()));
  for (const QString& entry : m_entries) entries.push_back(entry.toStdU16String());
  // The index found in m_entries is used directly as the list row.
  const int index = MatchingKeywordIndex(entries, word.toStdU16String());
  if (index < 0) return;
  m_pList->setCurrentRow(index);
  m_pList->scrollToItem(m_pList->item(index));
}

void CKeywordPopupDlg::OnOK() {
  // The target may have been destroyed since the popup was shown; the QPointer is then null and
  // only the hiding remains.
  if (isVisible() && m_pTargetView) {
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (!selected.isEmpty()) m_pTargetView->ReplaceWordBeforeCaret(selected.front()->text());
    m_pTargetView->setFocus();
  }
  hide();
}

// The copy is delivered before sendEvent returns, so it can live on the stack. It passes
// eventFilter on its way, where a key outside the navigation group would be sent to the view
// instead.
void CKeywordPopupDlg::PassKey(QKeyEvent* event) {
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
  QApplication::sendEvent(m_pList, &copy);
}

bool CKeywordPopupDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_pList) return QFrame::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Without a target view every key is swallowed, the navigation keys too.
    if (!m_pTargetView) return true;
    switch (key->key()) {
      case Qt::Key_F1: return true;
      case Qt::Key_F7:
      case Qt::Key_F8: {
        // The information tip of the selected entry, as text (F7) or chart (F8).
        Workbench().Options().m_bTipGraph = key->key() == Qt::Key_F8 ? 1 : 0;
        QListWidgetItem* item = m_pList->currentItem();
        // With no current entry the variable is null and the row rectangle is empty, and ShowNow
        // is still called.
        CVariable* variable = item ? KeyWordHouse().GetVariable(item->text().toStdString()) : nullptr;
        const QRect row = item ? m_pList->visualItemRect(item) : QRect();
        InfoTips::Instance().ShowNow(m_pList, variable, m_pList->viewport()->mapToGlobal(row.bottomLeft()));
        return true;
      }
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_End:
      case Qt::Key_Home:
      case Qt::Key_Up:
      case Qt::Key_Down: return false;
      default: {
        // Every other key is the program view's: typing goes on there.
        CMathView* view = m_pTargetView;
        // Enter comes this way too, as no case here calls OnOK. Moving the focus makes the list
        // lose it, and the check below lets the popup stay because the new focus is the target
        // view.
        view->setFocus();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(view, &copy);
        return true;
      }
    }
  }
  if (event->type() == QEvent::FocusOut) {
    QWidget* focus = QApplication::focusWidget();
    // Hides only when another widget of the application takes the focus. When no widget of it has
    // the focus, as after a switch to another program, the popup stays.
    if (focus && focus != m_pTargetView && !isAncestorOf(focus)) hide();
  }
  return false;
}

void CKeywordPopupDlg::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Gives the focus back however the popup was hidden, but not to a view that is destroyed or
  // itself hidden.
  if (m_pTargetView && m_pTargetView->isVisible()) m_pTargetView->setFocus();
}
