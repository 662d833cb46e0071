/*
 * Keeps a zoom box and the active drawing in step, in both directions. Choosing from the list,
 * pressing Enter or losing the focus sends the box's text through ApplyZoom to the view;
 * OnUpdateCmdUI copies the view's factor back as a percentage. The view is looked up through
 * activeDrawView at each use and not stored, so ApplyZoom and NotifyView do nothing when there is
 * none.
 */
#include "app/bars/CZoomBar.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QLineEdit>

#include "app/bars/BarViewInterfaces.h"
#include "app/bars/CToolBarComboBox.h"

namespace {
constexpr int kEnterCode = -4;
constexpr int kEscapeCode = -6;

// The leading integer of a text ("150%" -> 150), 0 when there is none.
int LeadingInteger(const QString& text) {
  int value = 0;
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  // The limit keeps the value from overflowing: the loop stops once it reaches 100000, so 999999
  // is the largest result.
  for (; i < text.size() && text[i].isDigit() && value < 100000; ++i) value = value * 10 + text[i].digitValue();
  return value;
}
}  // namespace

CZoomBar::CZoomBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
  m_pZoomBox = new CToolBarComboBox(this);
  m_pZoomBox->setObjectName(QString("zoomBox%1").arg(kZoomBoxId));
  m_pZoomBox->setToolTip(QString::fromUtf8("变焦"));
  m_pZoomBox->setMinimumWidth(15 * QFontMetrics(font()).averageCharWidth());
  m_pZoomBox->lineEdit()->setMaxLength(4);
  for (const char* entry : {"200%", "150%", "100%", "75%", "50%", "25%"}) m_pZoomBox->addItem(entry);
  m_pZoomBox->setCurrentIndex(-1);

  connect(m_pZoomBox, &CToolBarComboBox::droppedDown, this,
          [this] { m_strBeforeDropDown = m_pZoomBox->currentText(); });
  connect(m_pZoomBox, &CToolBarComboBox::closedUp, this, [this] {
    // The row comes from the popup's view; no row means nothing was picked, so the text saved at
    // drop-down returns.
    const int index = m_pZoomBox->view() ? m_pZoomBox->view()->currentIndex().row() : -1;
    if (index < 0) {
      m_pZoomBox->setEditText(m_strBeforeDropDown);
    } else {
      m_pZoomBox->setEditText(m_pZoomBox->itemText(index));
      ApplyZoom(m_pZoomBox->itemText(index));
    }
    NotifyView(kEnterCode);
  });
  connect(m_pZoomBox, &CToolBarComboBox::focusLost, this, [this] {
    if (activeDrawView && activeDrawView()) ApplyZoom(m_pZoomBox->currentText());
  });
  connect(m_pZoomBox, &CToolBarComboBox::enterPressed, this, [this] {
    ApplyZoom(m_pZoomBox->currentText());
    NotifyView(kEnterCode);
  });
  // Nothing is applied; once the focus has left the bar, OnUpdateCmdUI puts the view's zoom back
  // over the typed text.
  connect(m_pZoomBox, &CToolBarComboBox::escapePressed, this, [this] { NotifyView(kEscapeCode); });
}

CZoomBar::~CZoomBar() {
  // The box hides (and says it closed up) while the tool bar's own part is
  // destroyed, after this bar's members: nothing of the bar may answer then.
  m_pZoomBox->disconnect(this);
}

void CZoomBar::OnUpdateCmdUI() {
  ZoomableDrawView* view = activeDrawView ? activeDrawView() : nullptr;
  m_pZoomBox->setEnabled(view != nullptr);
  if (!view) return;
  // The user's typing is left alone.
  QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus)) return;
  const QString text = QString("%1%").arg(static_cast<int>(view->zoomFactor() * 100.0));
  if (m_pZoomBox->currentText() != text) m_pZoomBox->setEditText(text);
}

void CZoomBar::ApplyZoom(const QString& text) {
  ZoomableDrawView* view = activeDrawView ? activeDrawView() : nullptr;
  if (!view) return;
  const int percent = LeadingInteger(text);
  // "150%" sets the factor to 1.5; a text without a leading number keeps the old factor, but
  // ResizeForPages still runs.
  if (percent > 0) view->setZoomFactor(percent * 0.01);
  view->ResizeForPages();
}

void CZoomBar::NotifyView(int code) {
  ZoomableDrawView* view = activeDrawView ? activeDrawView() : nullptr;
  if (!view) return;
  if (auto* widget = dynamic_cast<QWidget*>(view)) widget->setFocus();
  view->NotifyFromBar(this, kZoomBoxId, code);
}
