/*
 * Builds a free-standing window that shows a variable, a block of copied cells or a definition
 * text in a linked grid and chart. The shell obtains the window through a maker that is registered
 * while the program's static objects are initialised. PrepareKind gives the needed pane room; the
 * Show functions then fill the grid first and the chart second, and the chart is hidden when it
 * cannot draw what the grid shows. Commands other than the two arrangement commands go to the form
 * last passed to SetActiveForm. The window's place is written to the options on each move or
 * resize while it is visible, and the constructor reads it from there.
 */
#include "windows/forms/CInfoFrame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <memory>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/CopiedCells.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/forms/GridChartForms.h"
#include "windows/grid/CRightSheet.h"

namespace {

constexpr int kTitleString = 63114;
constexpr int kArrangeTopBottom = 10091;
constexpr int kArrangeLeftRight = 10092;
constexpr int kPane1Width = 130;

// The block of copied cells as a matrix with its column and row labels.
std::unique_ptr<Matrix> MatrixOfCells(const CopiedCells& cells) {
  auto m = std::make_unique<Matrix>(cells.rows, cells.cols);
  // The matrix is filled column by column: cell (r, c) goes to index c * rows + r, so with 3 rows
  // the cell in row 1 of column 2 lands at index 7.
  for (int r = 0; r < cells.rows; ++r)
    for (int c = 0; c < cells.cols; ++c) m->data()[c * cells.rows + r] = cells.at(r, c);
  if (MatrixLabels* labels = m->labels()) {
    labels->m_ColumnTexts.clear();
    // A column without a copied label gets its number counted from 1, and each text ends in a
    // newline. Three columns with the single label "x" give "x\n", "2\n" and "3\n".
    for (int c = 0; c < cells.cols; ++c) {
      const std::size_t k = static_cast<std::size_t>(c);
      labels->m_ColumnTexts.push_back((k < cells.columnLabels.size() ? cells.columnLabels[k] : std::to_string(c + 1)) +
                                      "\n");
    }
    labels->m_RowNames = cells.rowLabels;
  }
  return m;
}

bool IsTableKind(int kind) { return kind == tok::C2DTABLE_NAME || kind == tok::ARRAY_C2DTABLE_NAME; }

// Made with the main frame at start-up (hidden) through the shell's seam.
const bool kMakerRegistered = [] {
  InfoFrameWindow::SetMaker([]() -> InfoFrameWindow* { return new CInfoFrame(nullptr); });
  return true;
}();

}  // namespace

CInfoFrame::CInfoFrame(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("CInfoFrame");
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The string can hold several lines; just the first one is the title.
  setWindowTitle(Str(kTitleString).section('\n', 0, 0));
  resize(420, 260);
  const CAppOptions& options = Workbench().Options();
  const OptionRect& r = options.m_rectInfoFrame;
  // The stored place is left, top, right, bottom. An empty or inverted rectangle is ignored and
  // the default size of 420 by 260 stays.
  if (r[2] > r[0] && r[3] > r[1]) setGeometry(r[0], r[1], r[2] - r[0], r[3] - r[1]);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Status bar: pane 0 the variable summaries, pane 1 (130 wide) the
  // selection figures and the chart point readouts.
  m_pStatusBar = new QStatusBar(this);
  m_pStatusBar->setSizeGripEnabled(true);
  for (int i = 0; i < 2; ++i) {
    m_pPane[i] = new QLabel(m_pStatusBar);
    m_pPane[i]->setObjectName(QString("pane%1").arg(i));
  }
  m_pPane[1]->setFixedWidth(kPane1Width);
  m_pStatusBar->addWidget(m_pPane[0], 1);
  m_pStatusBar->addPermanentWidget(m_pPane[1]);

  m_bTopBottom = options.m_bDataFrameUpDown ? 1 : 0;
  // The grid and the chart are partners: the grid's F8 charts into this
  // chart, and the chart's refresh refills this grid.
  const GridChartForms forms = MakeGridChartForms(this, m_bTopBottom != 0, "infoSplitter", true, kGridId, kChartId);
  m_pSplitter = forms.splitter;
  m_pSheetForm = forms.sheetForm;
  m_pGraphForm = forms.graphForm;
  m_pSheet = forms.sheet;
  m_pGraph = forms.graph;
  if (m_pSheet) {
    QFont twelve = m_pSheet->font();
    twelve.setPointSize(12);
    m_pSheet->setFont(twelve);
  }
  // The definition edit over the chart, hidden until a definition shows.
  auto* edit = new QPlainTextEdit(m_pGraphForm);
  edit->setObjectName(QString("definitionEdit%1").arg(CSSGraphForm::kDefinitionEditId));
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, move events would arrive only while a button is held. They are delivered to
  // the viewport, so the chart form's filter is installed there and not on the edit.
  edit->viewport()->setMouseTracking(true);
  edit->viewport()->installEventFilter(m_pGraphForm);
  edit->hide();
  // From here on the chart form lays the edit over its chart and deletes it in its destructor.
  m_pGraphForm->m_pDefinitionEdit = edit;
  m_pSplitter->setSizes({width() / 2, width() - width() / 2});
  layout->addWidget(m_pSplitter, 1);
  layout->addWidget(m_pStatusBar);
  StartGridChartForms(this, m_pSplitter, m_pSheetForm, m_pGraphForm);
}

CInfoFrame::~CInfoFrame() = default;

GraphFrameKind CInfoFrame::FrameKind() const { return GraphFrameKind::kInfo; }

void CInfoFrame::OnArrangeTopBottom() { Rearrange(true); }

void CInfoFrame::OnArrangeLeftRight() { Rearrange(false); }

void CInfoFrame::Rearrange(bool topBottom) {
  // The grid form takes the first pane, the chart form the second; each
  // starts with half of the frame.
  ArrangeGridChartForms(this, m_pSplitter, m_pSheetForm, m_pGraphForm, m_bTopBottom, topBottom);
}

bool CInfoFrame::SetFrameStatusText(int pane, const QString& text) {
  // False for an unknown pane lets CSSGraphForm::SetStatusText fall back to the main window's
  // status bar.
  if (pane < 0 || pane > 1) return false;
  m_pPane[pane]->setText(text);
  return true;
}

QString CInfoFrame::statusText(int pane) const { return pane >= 0 && pane <= 1 ? m_pPane[pane]->text() : QString(); }

void CInfoFrame::SetActiveForm(CSSGraphForm* form) { m_pActiveForm = form; }

// Kind 3 needs the grid, kind 4 the chart and kind 5 the definition edit; other kinds change
// nothing. For 4 and 5 a collapsed pane is reopened by halving the splitter: sizes 0 and 421
// become 210 and 211, so no pixel is lost.
void CInfoFrame::PrepareKind(int kind) {
  if (kind < 3 || kind > 5) return;
  const QList<int> sizes = m_pSplitter->sizes();
  const int whole = sizes.value(0) + sizes.value(1);
  if (kind == 3) {
    // The grid must show: a maximised chart is restored.
    if (sizes.value(0) < 1) m_pGraphForm->OnMaximizeRestore();
  } else if (sizes.value(1) < 1 || sizes.value(0) < 1) {
    // The chart (or the definition over it) must show beside the grid.
    m_pSplitter->setSizes({whole / 2, whole - whole / 2});
  }
  m_pSheetForm->UpdatePaneButtonImage();
  m_pGraphForm->UpdatePaneButtonImage();
  if (kind != 5 && m_pGraphForm->m_pDefinitionEdit) m_pGraphForm->m_pDefinitionEdit->hide();
}

// Hides the chart widget itself, not its pane. The definition edit covers the same area, so it
// must go when the chart is to be seen; when the chart is hidden the edit is left as it is.
void CInfoFrame::ShowChartPane(bool shown) {
  if (!m_pGraph) return;
  m_pGraph->setVisible(shown);
  if (shown && m_pGraphForm->m_pDefinitionEdit) m_pGraphForm->m_pDefinitionEdit->hide();
}

// The result depends on the grid alone: true is returned even when the variable cannot be charted
// and the chart is hidden.
bool CInfoFrame::ShowVariable(CVariable& variable) {
  if (!m_pSheet) return false;
  m_pSheet->ResetSheet();
  m_pSheetForm->nameBox()->setEditText(QString());
  bool shown = false;
  if (IsTableKind(variable.m_nKind)) shown = m_pSheet->ShowTable(variable);
  else shown = m_pSheet->ShowOneVariable(nullptr, &variable) != 0;
  if (!shown) {
    ShowChartPane(false);
    return false;
  }
  bool charted = false;
  if (m_pGraph) {
    if (variable.m_nKind == tok::SCALAR_NAME) charted = m_pGraph->ShowScalars({&variable});
    else if (IsTableKind(variable.m_nKind)) charted = m_pGraph->ShowTable(variable);
    else if (variable.HasValue()) charted = m_pGraph->ShowVariables({&variable});
  }
  ShowChartPane(charted);
  // The name box was emptied above, so it is filled again from the new active cell.
  m_pSheetForm->ShowActiveCellInNameBox();
  return true;
}

bool CInfoFrame::ShowCells(const CopiedCells& cells) {
  if (!m_pSheet) return false;
  m_pSheet->ResetSheet();
  m_pSheetForm->nameBox()->setEditText(QString());
  // The error text goes to the first status pane; an empty block without an error clears that
  // pane.
  if (!cells.error.empty() || cells.rows < 1 || cells.cols < 1) {
    SetFrameStatusText(0, QString::fromStdString(cells.error));
    ShowChartPane(false);
    return false;
  }
  std::unique_ptr<Matrix> m = MatrixOfCells(cells);
  // The grid must come first: it gets a borrowed pointer, and the chart then takes the matrix
  // over, after which m is null.
  if (!m_pSheet->ShowMatrix(m.get())) {
    ShowChartPane(false);
    return false;
  }
  const bool charted = m_pGraph && m_pGraph->ShowMatrix(std::move(m), QString());
  ShowChartPane(charted);
  return true;
}

void CInfoFrame::ShowDefinitionLine(const QString& name) {
  m_pGraphForm->ShowDefinitionLine(name);
  if (QPlainTextEdit* edit = m_pGraphForm->m_pDefinitionEdit) {
    // The text is set by the form, which does not make the edit visible; raising it puts it over
    // the chart.
    edit->show();
    edit->raise();
  }
  setWindowTitle(name);
}

bool CInfoFrame::handleCommand(int id) {
  if (id == kArrangeTopBottom) {
    OnArrangeTopBottom();
    return true;
  }
  if (id == kArrangeLeftRight) {
    OnArrangeLeftRight();
    return true;
  }
  return m_pActiveForm && m_pActiveForm->handleCommand(id);
}

bool CInfoFrame::updateCommand(int id, CommandState& state) {
  if (id == kArrangeTopBottom || id == kArrangeLeftRight) {
    state.enabled = true;
    state.checked = (id == kArrangeTopBottom) == (m_bTopBottom != 0);
    return true;
  }
  return m_pActiveForm && m_pActiveForm->updateCommand(id, state);
}

void CInfoFrame::closeEvent(QCloseEvent* event) {
  // Kept for the next information key.
  event->ignore();
  hide();
}

void CInfoFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StoreRect();
}

void CInfoFrame::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  StoreRect();
}

void CInfoFrame::StoreRect() {
  // Moves and resizes that arrive while the window is hidden must not overwrite the stored place.
  if (!isVisible()) return;
  const QRect g = frameGeometry();
  // Right and bottom are computed because QRect::right() is one less than left plus width. Left
  // 100 and width 420 store 520, and 520 - 100 gives 420 again.
  Workbench().Options().m_rectInfoFrame = {{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}};
}
