/*
 * Puts a grid and a chart into one splitter window and lays the sheets of a workbook into the grid
 * one at a time. ShowWorkbook takes over the book and builds the tabs; after that a tab change
 * goes through ShowWorkbookSheet, which stores the selection of the sheet it leaves and restores
 * that of the sheet it shows. The fill runs under a FillGuard, whose count makes closeEvent put
 * off a close until the last guard ends. The frame owns its document and enters itself in the
 * shared list that tells which data window is current.
 */
#include "windows/data/CDataFrame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "datafile/workbook/WorkbookBook.h"
#include "matrix/Matrix.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/forms/CurrentFrameList.h"
#include "windows/forms/GridChartForms.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/WorkbookGrid.h"

namespace {

constexpr int kDataFramePane = 5;

CurrentFrameList<CDataFrame>& Frames() {
  static CurrentFrameList<CDataFrame> frames(kDataFramePane);
  return frames;
}

}  // namespace

CDataFrame::CDataFrame(std::unique_ptr<CDataDoc> doc, QWidget* parent) : QWidget(parent), m_pDoc(std::move(doc)) {
  setObjectName("CDataFrame");
  setAttribute(Qt::WA_DeleteOnClose);
  if (m_pDoc) m_pDoc->SetFrame(this);
  resize(640, 400);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_bTopBottom = Workbench().Options().m_bDataFrameUpDown ? 1 : 0;
  // The grid's chart commands draw into this chart, and the chart's
  // refresh refills this grid.
  const GridChartForms forms = MakeGridChartForms(this, m_bTopBottom != 0, "dataSplitter", false, kGridId, kChartId);
  m_pSplitter = forms.splitter;
  m_pSheetForm = forms.sheetForm;
  m_pGraphForm = forms.graphForm;
  m_pSheet = forms.sheet;
  m_pGraph = forms.graph;
  // What the user changes in the grid is not saved until Save writes it.
  connect(m_pSheet, &CRightSheet::changedByUser, this, [this] { m_pDoc->SetModifiedFlag(true); });
  // The sheets of a workbook shown as it stands; hidden otherwise.
  m_pSheetTabs = new QTabBar(this);
  m_pSheetTabs->setObjectName("sheetTabs");
  m_pSheetTabs->setShape(QTabBar::RoundedSouth);
  m_pSheetTabs->setDrawBase(false);
  m_pSheetTabs->setExpanding(false);
  m_pSheetTabs->hide();
  connect(m_pSheetTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) ShowWorkbookSheet(index);
  });
  layout->addWidget(m_pSplitter, 1);
  layout->addWidget(m_pSheetTabs);
  // The splitter divides the height when the forms lie one above the other, else the width. The
  // second form takes the odd pixel: 401 splits into 200 and 201.
  const int whole = m_bTopBottom ? height() : width();
  m_pSplitter->setSizes({whole / 2, whole - whole / 2});
  StartGridChartForms(this, m_pSplitter, m_pSheetForm, m_pGraphForm);
  if (m_pDoc) connect(m_pDoc.get(), &Document::titleChanged, this, &CDataFrame::OnUpdateFrameTitle);
  Frames().Add(this);
  Frames().SetCurrent(this);
}

// Another frame is looked for while this one is still listed, before the removal. The document is
// a member and outlives this body, so its pointer back to the frame is cleared here.
CDataFrame::~CDataFrame() {
  FindOtherDataFrame();
  Frames().Remove(this);
  if (m_pDoc) m_pDoc->SetFrame(nullptr);
}

Document* CDataFrame::viewDocument() const { return m_pDoc.get(); }

GraphFrameKind CDataFrame::FrameKind() const { return GraphFrameKind::kData; }

QWidget* CDataFrame::DataPane(int kind) {
  if (kind == 6) return m_pSheet;
  if (kind == 7) return m_pGraph;
  return nullptr;
}

void CDataFrame::OnArrangeTopBottom() { Rearrange(true); }

void CDataFrame::OnArrangeLeftRight() { Rearrange(false); }

void CDataFrame::Rearrange(bool topBottom) {
  ArrangeGridChartForms(this, m_pSplitter, m_pSheetForm, m_pGraphForm, m_bTopBottom, topBottom);
}

void CDataFrame::SetActiveForm(CSSGraphForm* form) { m_pActiveForm = form; }

bool CDataFrame::handleCommand(int id) {
  switch (id) {
    case 10091: OnArrangeTopBottom(); return true;
    case 10092: OnArrangeLeftRight(); return true;
    default: return false;
  }
}

bool CDataFrame::updateCommand(int id, CommandState& state) {
  switch (id) {
    case 10091:
    case 10092:
      state.enabled = true;
      // One of the two commands is checked at a time: with m_bTopBottom 1, 10091 gives true ==
      // true and 10092 gives false == true; with 0 the results swap.
      state.checked = (id == 10091) == (m_bTopBottom != 0);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- workbooks

void CDataFrame::ShowWorkbook(std::unique_ptr<WorkbookBook> book, const QString& path) {
  // The previous book goes here, so the kept selections and the shown index are reset with it;
  // otherwise ShowWorkbookSheet would file the old selection under a sheet of the new book.
  m_pBook = std::move(book);
  m_strBookPath = path;
  m_sheetSelections.clear();
  m_nShownSheet = -1;
  // Removing and adding tabs changes the current index, and each change would lay out a sheet in
  // the middle of the rebuild. The blocker lasts to the end of the method, hence the explicit
  // ShowWorkbookSheet call there.
  QSignalBlocker block(m_pSheetTabs);
  while (m_pSheetTabs->count() > 0) m_pSheetTabs->removeTab(0);
  if (!m_pBook) {
    m_pSheetTabs->hide();
    return;
  }
  for (const WorkbookSheet& sheet : m_pBook->sheets) m_pSheetTabs->addTab(QString::fromStdString(sheet.Name()));
  m_pSheetTabs->setVisible(!m_pBook->sheets.empty());
  // The first sheet that holds cells shows first.
  int first = 0;
  for (std::size_t i = 0; i < m_pBook->sheets.size(); ++i)
    if (!m_pBook->sheets[i].Cells().empty()) {
      first = static_cast<int>(i);
      break;
    }
  m_pSheetTabs->setCurrentIndex(first);
  ShowWorkbookSheet(first);
}

int CDataFrame::CurrentWorkbookSheet() const { return m_pBook ? m_pSheetTabs->currentIndex() : -1; }

void CDataFrame::ShowWorkbookSheet(int sheet) {
  // A book without sheets stops here too: the index is 0 and so is the size.
  if (!m_pBook || !m_pSheet || sheet < 0 || sheet >= static_cast<int>(m_pBook->sheets.size())) return;
  FillGuard guard(this);
  // Each sheet keeps its selection while another one shows.
  if (m_nShownSheet >= 0) m_sheetSelections[m_nShownSheet] = m_pSheet->Cells().Selection();
  m_nShownSheet = sheet;
  m_pSheet->ResetSheet();
  LayWorkbookSheet(m_pBook->sheets[static_cast<std::size_t>(sheet)], m_pSheet->Cells());
  m_pSheet->Cells().SetActiveCell(1, 1);
  auto kept = m_sheetSelections.find(sheet);
  if (kept != m_sheetSelections.end()) m_pSheet->Cells().SetSelection(kept->second);
  m_pSheet->Refresh();
  // When the call did not come from the tab bar, the tab follows the sheet; the blocker keeps
  // currentChanged from laying the sheet out a second time.
  if (m_pSheetTabs->currentIndex() != sheet) {
    QSignalBlocker block(m_pSheetTabs);
    m_pSheetTabs->setCurrentIndex(sheet);
  }
}

// The map is written when a sheet is left, so for the sheet on show it may be out of date and the
// grid is asked instead. A sheet not shown yet gives an empty list.
std::vector<CellBlock> CDataFrame::SheetSelection(int sheet) const {
  if (!m_pBook || !m_pSheet) return {};
  if (sheet == m_nShownSheet) return m_pSheet->Cells().Selection();
  auto kept = m_sheetSelections.find(sheet);
  return kept != m_sheetSelections.end() ? kept->second : std::vector<CellBlock>{};
}

// ---------------------------------------------------------------- current window

QMdiSubWindow* CDataFrame::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QList<CDataFrame*> CDataFrame::AllFrames() { return Frames().All(); }

CDataFrame* CDataFrame::Current() { return Frames().Current(); }

void CDataFrame::MakeCurrent() { Frames().MakeCurrent(this, m_bWatchingSubWindow); }

bool CDataFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SubWindow() && event->type() == QEvent::WindowActivate) MakeCurrent();
  return QWidget::eventFilter(watched, event);
}

void CDataFrame::FindOtherDataFrame() { Frames().FindOther(this); }

void CDataFrame::OnUpdateFrameTitle() {
  QString title = m_pDoc ? m_pDoc->GetTitle() : QString();
  setWindowTitle(title);
  if (QMdiSubWindow* sub = SubWindow()) sub->setWindowTitle(title);
}

// ---------------------------------------------------------------- closing

CDataFrame::FillGuard::FillGuard(CDataFrame* frame) : m_pFrame(frame) {
  if (m_pFrame) ++m_pFrame->m_nFilling;
}

CDataFrame::FillGuard::~FillGuard() {
  if (!m_pFrame) return;
  // Guards can nest: with two alive the count goes 2, 1, 0, and the one that reaches 0 acts on the
  // pending close.
  if (--m_pFrame->m_nFilling == 0 && m_pFrame->m_bClosePending) {
    // The close asked for while the window was filled happens now.
    m_pFrame->m_bClosePending = false;
    QPointer<CDataFrame> frame = m_pFrame;
    // The zero timer closes from the event loop, after the code that held the guard has returned,
    // because an accepted close deletes the frame. The pointer is tested again since the frame can
    // go in between.
    QTimer::singleShot(0, frame, [frame] {
      if (!frame) return;
      if (QMdiSubWindow* sub = frame->SubWindow()) sub->close();
      else frame->close();
    });
  }
}

void CDataFrame::closeEvent(QCloseEvent* event) {
  if (m_nFilling > 0) {
    m_bClosePending = true;
    event->ignore();
    return;
  }
  // Unsaved changes: the user saves them, leaves them or keeps the window.
  if (!m_pDoc->SaveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}
