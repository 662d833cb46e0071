/*
 * Shows a dialog with the pages of a grid as the grid itself draws them: each time the preview
 * widget asks for its pages, the handler hands its printer to the sheet's PrintTo. The page and
 * zoom buttons run through RunCommand, which asks IsCommandEnabled first, then turns the page or
 * changes m_nPages or m_nZoomState. ApplyLayout carries those two values to the widget, and
 * UpdateActions brings the buttons back in line. The sheet is held by a QPointer, so a preview
 * that outlives it draws nothing instead of using a dead pointer.
 */
#include "windows/grid/CSSPreview.h"

#include <QAction>
#include <QEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "windows/grid/CRightSheet.h"

CSSPreview::CSSPreview(CRightSheet* sheet, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_pSheet(sheet), m_printer(printer), m_pPreview(new QPrintPreviewWidget(&printer, this)) {
  setObjectName(QStringLiteral("gridPreview"));
  setWindowTitle(QString::fromUtf8("打印预览"));
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("previewBar"));
  QAction* print = bar->addAction(QString::fromUtf8("打印(&P)..."));
  m_pNext = bar->addAction(QString::fromUtf8("下一页(&N)"));
  m_pPrev = bar->addAction(QString::fromUtf8("上一页(&V)"));
  m_pOneTwo = bar->addAction(QString::fromUtf8("两页(&T)"));
  m_pZoomIn = bar->addAction(QString::fromUtf8("放大(&I)"));
  m_pZoomOut = bar->addAction(QString::fromUtf8("缩小(&O)"));
  QAction* close = bar->addAction(QString::fromUtf8("关闭(&C)"));
  connect(m_pNext, &QAction::triggered, this, [this]() { RunCommand(kNextPage); });
  connect(m_pPrev, &QAction::triggered, this, [this]() { RunCommand(kPrevPage); });
  connect(m_pOneTwo, &QAction::triggered, this, [this]() { RunCommand(kOneTwoPages); });
  connect(m_pZoomIn, &QAction::triggered, this, [this]() { RunCommand(kZoomIn); });
  connect(m_pZoomOut, &QAction::triggered, this, [this]() { RunCommand(kZoomOut); });
  connect(close, &QAction::triggered, this, &QDialog::reject);
  connect(print, &QAction::triggered, this, [this]() {
    // Printing closes the preview and goes through the grid's own print.
    QPointer<CRightSheet> sheet = m_pSheet;
    // The sheet pointer was copied to a local first, so what follows accept() reads no member of a
    // dialog that is closing.
    accept();
    if (sheet) sheet->Print();
  });
  // Must be connected before updatePreview() below, or the first pages would be asked for with
  // nobody to draw them.
  connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
    if (m_pSheet) m_pSheet->PrintTo(*target);
  });
  // The current page can also change inside the widget, by scrolling for example, so the buttons
  // follow its signal and not just RunCommand.
  connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, [this]() { UpdateActions(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(m_pPreview, 1);
  m_pPreview->installEventFilter(this);
  for (QObject* child : m_pPreview->children()) child->installEventFilter(this);
  resize(900, 700);
  ApplyLayout();
  m_pPreview->updatePreview();
  UpdateActions();
}

int CSSPreview::CurrentPage() const { return m_pPreview->currentPage(); }
int CSSPreview::PageCount() const { return m_pPreview->pageCount(); }

// Zoom state 1 shows the pages at factor 1.0, state 2 fits them into the window. The current page
// is read before the view mode changes and set again at the end, so switching keeps the reader's
// place.
void CSSPreview::ApplyLayout() {
  const int mode = m_nZoomState == 1 ? 1 : 0;
  const int page = m_pPreview->currentPage();
  m_pPreview->setViewMode(m_nPages == 2 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
  if (mode == 0) {
    m_pPreview->setZoomMode(QPrintPreviewWidget::FitInView);
  } else {
    m_pPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_pPreview->setZoomFactor(1.0);
  }
  m_nLayoutMode = mode;
  if (page >= 1) m_pPreview->setCurrentPage(page);
}

// On page 1 of 3 next is on and previous is off; on page 3 it is the reverse.
bool CSSPreview::IsCommandEnabled(int id) const {
  switch (id) {
    case kZoomIn: return m_nZoomState == 2;
    case kZoomOut: return m_nZoomState == 1;
    case kNextPage: return m_pPreview->currentPage() < m_pPreview->pageCount();
    case kPrevPage: return m_pPreview->currentPage() > 1;
    default: return true;
  }
}

void CSSPreview::RunCommand(int id) {
  // This check keeps the page steps below within 1 and the page count.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kOneTwoPages:
      // Swaps 1 and 2: 3 - 1 = 2, 3 - 2 = 1.
      m_nPages = 3 - m_nPages;
      ApplyLayout();
      break;
    case kNextPage: m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1); break;
    case kPrevPage: m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1); break;
    case kZoomIn:
      m_nZoomState = 1;
      ApplyLayout();
      break;
    case kZoomOut:
      m_nZoomState = 2;
      ApplyLayout();
      break;
    default: break;
  }
  UpdateActions();
}

void CSSPreview::UpdateActions() {
  // The text names what a click will give, not what is shown now.
  m_pOneTwo->setText(m_nPages == 1 ? QString::fromUtf8("两页(&T)") : QString::fromUtf8("单页(&O)"));
  m_pNext->setEnabled(IsCommandEnabled(kNextPage));
  m_pPrev->setEnabled(IsCommandEnabled(kPrevPage));
  m_pZoomIn->setEnabled(IsCommandEnabled(kZoomIn));
  m_pZoomOut->setEnabled(IsCommandEnabled(kZoomOut));
}

bool CSSPreview::eventFilter(QObject* watched, QEvent* event) {
  // Two pages zoomed out show everything there is to see of them: the
  // wheel turns no pages.
  if (event->type() == QEvent::Wheel && m_nPages == 2 && m_nZoomState == 2) return true;
  return QDialog::eventFilter(watched, event);
}
