/*
 * Draws and operates the tip window in its two forms, text or chart. Both ways of showing it
 * measure the text, place the window near the given point, lay out chart and bar, and then show
 * it; the layout relies on the window size and the bar flag being set by then. Painting reads the
 * stored lines and the current tip settings. In definition mode a click is translated into the
 * number of a definition block, while keys and mouse releases pass through a filter the window
 * installs on itself. Hiding returns the focus to where it was.
 */
#include "editor/tips/CInfoTipCtrl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "editor/tips/InfoTips.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CTipNavigateDlg.h"

namespace {

constexpr int kMaxTipWidth = 1500;
constexpr int kPadding = 4;
constexpr int kChartWidth = 300;
constexpr int kChartHeight = 200;

QFont TipFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// The lowest byte is red: 0xE1FFFF gives red 255, green 255 and blue 225, a pale yellow.
QColor FromColorRef(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

CInfoTipCtrl::CInfoTipCtrl(bool chart, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_bChart(chart) {
  setObjectName(chart ? QStringLiteral("chartTip") : QStringLiteral("textTip"));
  setAccessibleName(chart ? QStringLiteral("图形提示") : QStringLiteral("数据提示"));
  // The tip appears without taking activation, so typing goes on in the window the user was in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(TipFont());
  setMouseTracking(true);
  m_textBackground = QColor(0xFF, 0xFF, 0xE1);
  // Made for both forms, since the show methods use its buttons without a null check.
  m_pBar = new CTipNavigateDlg(this);
  if (m_bChart) {
    m_pChart = CreateRightGraph(kTipChartId, QRect(0, 0, kChartWidth, kChartHeight), this);
    m_pChart->show();
    if (QPushButton* graph = m_pBar->button(CTipNavigateDlg::kGraph)) graph->setText(QStringLiteral("Data"));
  }
  const GraphOptions& tip = Workbench().Options().m_tipGraph;
  // A stored colour of 0 counts as not set and gives the pale yellow, so black cannot be chosen.
  SetColors(tip.color108 ? tip.color108 : 0xE1FFFF, tip.color112 ? tip.color112 : 0xE1FFFF);
  // As its own filter the window sees its events before its handlers do and can swallow them.
  installEventFilter(this);
}

CInfoTipCtrl::~CInfoTipCtrl() = default;

void CInfoTipCtrl::SetColors(std::uint32_t textBackground, std::uint32_t chartBackground) {
  m_textBackground = FromColorRef(textBackground);
  if (m_pChart) m_pChart->SetColor(chartBackground);
  update();
}

// The widest line sets the width, capped at kMaxTipWidth; the height has no cap. Three lines at a
// spacing of 16 need 3 * 16 + 8 = 56. Empty text still counts as one line.
QSize CInfoTipCtrl::TextSize(const QString& text) const {
  const QFontMetrics fm(font());
  int width = 0;
  const QStringList lines = text.split('\n');
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  return QSize(std::min(width + 2 * kPadding, kMaxTipWidth), static_cast<int>(lines.size()) * fm.lineSpacing() + 2 * kPadding);
}

// Prefers 20 pixels below the point and goes 4 pixels above it when the bottom would be crossed.
// On an area from 0 to 1919, a tip 400 wide at x 1700 would end at 2100 and moves to 1519. The max
// calls keep the left and top edges visible when the tip is larger than the room.
void CInfoTipCtrl::PlaceAt(const QPoint& globalPos, const QSize& size) {
  QScreen* screen = QGuiApplication::screenAt(globalPos);
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  int x = globalPos.x();
  int y = globalPos.y() + 20;
  if (x + size.width() > area.right()) x = std::max(area.left(), area.right() - size.width());
  if (y + size.height() > area.bottom()) y = std::max(area.top(), globalPos.y() - size.height() - 4);
  setGeometry(QRect(QPoint(x, y), size));
}

// Uses the current window size and m_bBarShown, so call it after PlaceAt and after the flag is
// set.
void CInfoTipCtrl::LayoutChildren() {
  const int barHeight = m_bBarShown ? m_pBar->sizeHint().height() : 0;
  if (m_bBarShown) {
    m_pBar->setGeometry(1, height() - barHeight - 2, width() - 3, barHeight);
    m_pBar->show();
  } else {
    m_pBar->hide();
  }
  if (m_pChart) m_pChart->setGeometry(0, 0, width(), height() - barHeight - (m_bBarShown ? 3 : 0));
}

void CInfoTipCtrl::ShowTipText(const QString& text, const QPoint& globalPos, bool withBar, bool pages) {
  m_strText = text;
  // Lines are split at '\n' alone; a '\r' left behind would be measured and drawn.
  m_strText.remove('\r');
  while (m_strText.endsWith('\n')) m_strText.chop(1);
  m_lines = m_strText.split('\n');
  // paintEvent draws the text lines only while no chart is visible.
  if (m_pChart) m_pChart->hide();
  m_bBarShown = withBar;
  m_bMorePages = pages;
  m_pBar->button(CTipNavigateDlg::kPrev)->setEnabled(pages);
  m_pBar->button(CTipNavigateDlg::kNext)->setEnabled(pages);
  QSize size = TextSize(m_strText);
  if (withBar) size = QSize(std::max(size.width(), m_pBar->sizeHint().width() + 4), size.height() + m_pBar->sizeHint().height() + 6);
  // Takes the live pointer, which need not be globalPos; InfoTips places the next tip from it when
  // paging or switching.
  m_ptCursor = QCursor::pos();
  PlaceAt(globalPos, size);
  LayoutChildren();
  show();
  raise();
  update();
}

void CInfoTipCtrl::ShowTipChart(const QString& placeholder, const QPoint& globalPos, bool regression) {
  m_strText.clear();
  m_lines.clear();
  m_bBarShown = true;
  QString text = placeholder;
  text.remove('\r');
  // The placeholder's blanks give the size in characters; the chart is at
  // least as large as the control it was made as.
  QSize size = TextSize(text);
  // Half the text height is used, and the result is at least 300 by 200: a placeholder measuring
  // 250 by 328 gives 300 by 200, one of 600 by 500 gives 600 by 250. The bar's height is added
  // afterwards.
  size = QSize(std::clamp(size.width(), kChartWidth, kMaxTipWidth), std::max(size.height() / 2, kChartHeight));
  size.setHeight(size.height() + m_pBar->sizeHint().height() + 6);
  m_pBar->button(CTipNavigateDlg::kPrev)->setEnabled(regression);
  m_pBar->button(CTipNavigateDlg::kNext)->setEnabled(regression);
  m_ptCursor = QCursor::pos();
  PlaceAt(globalPos, size);
  if (m_pChart) m_pChart->show();
  LayoutChildren();
  show();
  raise();
}

void CInfoTipCtrl::Pop() {
  hide();
  // Cleared here too, because hiding a window that is already hidden raises no hide event.
  m_bShown = false;
}

void CInfoTipCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), m_textBackground);
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const TipSettings settings = InfoTips::Instance().Settings();
  const int barHeight = m_bBarShown ? m_pBar->height() : 0;
  if (!m_pChart || !m_pChart->isVisible()) {
    painter.setPen(Qt::black);
    painter.setFont(font());
    const QFontMetrics fm(font());
    int y = kPadding + fm.ascent();
    for (const QString& line : m_lines) {
      painter.drawText(kPadding, y, line);
      y += fm.lineSpacing();
    }
  }
  // The line above the bar, in the colour of where the variable lives.
  if (m_bBarShown && !settings.tipDefine) {
    static const QColor kPens[] = {QColor(128, 128, 128), QColor(0, 0, 200), QColor(0, 140, 0), QColor(200, 90, 0),
                                   QColor(60, 60, 60)};
    // The clamp keeps an out-of-range kind inside the colour table.
    painter.setPen(QPen(kPens[std::clamp(m_nHouseKind, 0, 4)], 2));
    const int y = height() - barHeight - (m_pChart && m_pChart->isVisible() ? 3 : 6);
    painter.drawLine(1, y, width() - 2, y);
  }
}

// Acts only on a left click in definition mode with a known tip name; other presses take the
// default path.
void CInfoTipCtrl::mousePressEvent(QMouseEvent* event) {
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  if (!settings.tipDefine || event->button() != Qt::LeftButton || tips.LastTipName().isEmpty()) {
    QWidget::mousePressEvent(event);
    return;
  }
  // A click on a line of the definitions jumps to the block it belongs to:
  // blocks end with their "--->" line.
  const QString text = Workbench().DefinitionText(tips.LastTipName());
  const QStringList lines = text.split('\n');
  const int n = std::max<int>(1, static_cast<int>(lines.size()));
  // Spreads the window height evenly over the lines. With 10 lines in 200 pixels, a click at y 45
  // gives 45 / 20 = 2.25, so c is 3, counted from 1.
  const double lineHeight = static_cast<double>(height()) / n;
  const int c = static_cast<int>(event->position().y() / lineHeight) + 1;
  int k;
  if (c >= n) {
    // On or past the last line the last block is meant.
    k = static_cast<int>(text.count(QStringLiteral("--->"))) - 1;
  } else {
    k = 0;
    // The closing lines down to the click number the block from 0. For "a", "--->", "b", "--->" a
    // click on "b" has passed one end and gives block 1.
    for (int i = 0; i < c && i < n; ++i) k += static_cast<int>(lines[i].count(QStringLiteral("--->")));
    const QString clicked = lines[c - 1];
    // A closing line has just counted its own block as passed, and a blank line belongs to the
    // block above, so both step back one.
    if (clicked.startsWith(QStringLiteral("--->")) || clicked.trimmed().isEmpty()) --k;
    k = std::max(k, 0);
  }
  Pop();
  Workbench().JumpToDefinition(tips.LastTipName(), std::max(k, 0));
}

void CInfoTipCtrl::mouseMoveEvent(QMouseEvent*) {
  if (InfoTips::Instance().Settings().tipDefine) setCursor(Qt::PointingHandCursor);
}

void CInfoTipCtrl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_bShown = true;
  m_nBarMode = 0;
  // Remembered so that hideEvent can hand the focus back; the QPointer turns null if that widget
  // is deleted meanwhile.
  m_pFocusWindow = QApplication::focusWidget();
}

void CInfoTipCtrl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_bShown = false;
  m_nBarMode = 0;
  // The window that had the focus gets it back, when the tip (its bar)
  // holds it now; a window the user went to since keeps it.
  QWidget* focus = QApplication::focusWidget();
  // No focus widget at all also counts as the tip holding it.
  const bool tipHoldsFocus = !focus || focus == this || isAncestorOf(focus);
  if (tipHoldsFocus && m_pFocusWindow && m_pFocusWindow != this && !isAncestorOf(m_pFocusWindow))
    m_pFocusWindow->setFocus();
  m_pFocusWindow = nullptr;
}

bool CInfoTipCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != this) return QWidget::eventFilter(watched, event);
  const bool define = InfoTips::Instance().Settings().tipDefine;
  switch (event->type()) {
    case QEvent::KeyPress:
      Pop();
      // In definition mode the key stops here; otherwise the tip closes and the key is still
      // handled.
      return define;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Outside definition mode a left release leaves the tip open; another button closes it.
      if (define || mouse->button() != Qt::LeftButton) Pop();
      return define;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}
