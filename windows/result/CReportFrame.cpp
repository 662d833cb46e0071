#include "windows/result/CReportFrame.h"

#include <QItemSelectionModel>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

#include "app/ui/Str.h"
#include "lang/Environment.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/logic/ListCollect.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

bool g_bResultPageChart = false;
bool g_bModelPageChart = false;

namespace {

constexpr int kChartControlId = 99002;

// The variable list mode of a list page.
int ListModeOfKind(int kind) {
  switch (kind) {
    case kModelPage: return kListModel;
    case kReportPage: return kListReport;
    default: return kListResultVariables;
  }
}

bool IsScalarKind(int kind) { return kind == tok::SCALAR_NAME || kind == tok::PARAM_SCALAR_NAME; }

}  // namespace

CReportFrame::CReportFrame(int kind, QWidget* parent) : QWidget(parent), m_nKind(kind) {
  setAccessibleName(Caption());
  m_nLeftPercent = kind == kReportPage ? 20 : 50;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pSplitter->setChildrenCollapsible(false);
  layout->addWidget(m_pSplitter);

  if (kind == kTablePage) {
    m_pTableDlg = new CLeftTableDlg(kTableSelectorId, m_pSplitter);
  } else {
    m_pList = new CLeftListCtrl(ListModeOfKind(kind), m_pSplitter);
    if (kind == kReportPage)
      m_pList->reportRowChosen = [this](int row) { ShowReportRow(row); };
    else
      connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CReportFrame::ShowSelection);
  }

  m_pForm = new CSSGraphForm(m_pSplitter);
  const bool chart = (kind == kResultVariablePage && g_bResultPageChart) ||
                     ((kind == kModelPage || kind == kTablePage) && g_bModelPageChart);
  CreateControl(chart);
  m_pSplitter->setStretchFactor(0, m_nLeftPercent);
  m_pSplitter->setStretchFactor(1, 100 - m_nLeftPercent);
}

CReportFrame::~CReportFrame() {
  // The listed variables forget their place while they are alive.
  if (m_pList) m_pList->DeleteAllItems();
}

QString CReportFrame::Caption() const {
  switch (m_nKind) {
    case kResultVariablePage: return Str(61548);
    case kModelPage: return Str(61517);
    case kTablePage: return Str(61545);
    case kReportPage: return Str(61516);
    default: return QString();
  }
}

void CReportFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first showing divides the width by the page's percentage.
  if (!m_bPlaced && width() > 0) {
    m_bPlaced = true;
    const int left = width() * m_nLeftPercent / 100;
    m_pSplitter->setSizes({left, width() - left});
  }
}

void CReportFrame::CreateControl(bool chart) {
  // The form's control is replaced; the form owns it. Each is let go of
  // before it is deleted: its parts send events to the form's filter while
  // they are destroyed, and the filter must not look at it then.
  delete std::exchange(m_pForm->m_pGraph, nullptr);
  delete std::exchange(m_pForm->m_pSheet, nullptr);
  m_pForm->CreateChildControl(chart ? kChartControlId : kGridControlId);
  m_pSheet = m_pForm->m_pSheet;
  m_pGraph = m_pForm->m_pGraph;
  // The report grid is written into by the run (it hides the form's
  // toggle button).
  if (m_pSheet && m_nKind == kReportPage) m_pSheet->Layout().m_bStandalone = false;
  // The selector shows its slices in the page's own grid or chart.
  if (m_pTableDlg) {
    m_pTableDlg->m_pTargetGrid = m_pSheet.data();
    m_pTableDlg->m_pTargetChart = m_pGraph.data();
  }
  m_pForm->LayoutControls();
  if (isVisible()) {
    if (m_pSheet) m_pSheet->show();
    if (m_pGraph) m_pGraph->show();
  }
}

void CReportFrame::ToggleGridChart(CSSGraphForm*) { ToggleGridChart(); }

CRightSheet* CReportFrame::FrameSheet() const { return m_pSheet; }
CRightGraph* CReportFrame::FrameGraph() const { return m_pGraph; }

void CReportFrame::ToggleGridChart() {
  if (m_nKind == kReportPage) return;
  const bool toChart = static_cast<bool>(m_pSheet);
  CreateControl(toChart);
  if (m_nKind == kResultVariablePage) g_bResultPageChart = toChart;
  if (m_nKind == kModelPage) g_bModelPageChart = toChart;
  if (m_pTableDlg) {
    if (m_pTableDlg->CurrentTable()) m_pTableDlg->OnShowData();
    return;
  }
  ShowSelection();
}

void CReportFrame::ShowReportRow(int row) {
  if (!m_pSheet) return;
  m_pSheet->Cells().SetActiveCell(1, std::max(1, row));
  m_pSheet->Cells().ClearSelection();
  m_pSheet->Refresh();
  m_pSheet->ShowActiveCell();
}

void CReportFrame::ShowSelection() {
  if (!m_pList || m_nKind == kReportPage) return;
  const std::vector<CVariable*> picked = m_pList->SelectedVariables();
  if (picked.empty()) return;
  CVariable* first = picked.front();
  if (IsTableKind(first->m_nKind)) {
    if (m_pSheet) m_pSheet->ShowTable(*first);
    if (m_pGraph) m_pGraph->ShowTable(*first);
    return;
  }
  if (first->m_nKind == tok::REGRESS_EQ_NAME) {
    if (m_pSheet) m_pSheet->ShowRegressionOutput(first, 32980);
    if (m_pGraph) m_pGraph->ShowRegressionOutput(first, 32980);
    return;
  }
  std::vector<CVariable*> scalars, matrices;
  for (CVariable* v : picked) {
    if (IsScalarKind(v->m_nKind))
      scalars.push_back(v);
    else if (v->GetMatrix())
      matrices.push_back(v);
  }
  // The attribute titles of the house the variables live in, so their
  // field rows show; a model's house has none of its own: its variables
  // carry the fields of the run's house (model, case and role among them).
  const CSymbolHouse* house = matrices.empty() ? nullptr : matrices.front()->m_pOwner;
  const std::vector<std::string>* titles =
      house && !house->m_aAttributeTitles.empty() ? &house->m_aAttributeTitles : nullptr;
  if (!titles && !matrices.empty())
    if (const CSymbolHouse* run = RunHouse(); run && !run->m_aAttributeTitles.empty()) titles = &run->m_aAttributeTitles;
  if (!matrices.empty()) {
    if (m_pSheet) m_pSheet->ShowVariables(matrices, titles, true);
    if (m_pGraph) m_pGraph->ShowVariables(matrices, true);
  } else if (!scalars.empty()) {
    if (m_pSheet) m_pSheet->ShowScalars(scalars);
    if (m_pGraph) m_pGraph->ShowScalars(scalars);
  }
}

const CSymbolHouse* CReportFrame::RunHouse() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CResultFrame*>(w)) {
      CEnvironment* env = frame->GetView() ? frame->GetView()->Environment() : nullptr;
      return env ? env->m_pHouse.get() : nullptr;
    }
  return nullptr;
}

void CReportFrame::Clear() {
  if (m_pList) m_pList->DeleteAllItems();
  if (m_pTableDlg) m_pTableDlg->ForgetTables();
  // The right part forgets what it showed: its pointers name the run's data.
  CreateControl(static_cast<bool>(m_pGraph));
}

void CReportFrame::AddTable(CVariable* table) {
  if (m_pTableDlg) m_pTableDlg->AddTable(table);
  else if (m_pList) m_pList->InsertVariableItem(table);
}

std::vector<CVariable*> CReportFrame::ListedTables() const {
  if (!m_pTableDlg) return m_pList ? m_pList->AllVariables() : std::vector<CVariable*>{};
  std::vector<CVariable*> tables;
  for (const QString& name : m_pTableDlg->TableNames())
    if (CVariable* v = m_pTableDlg->TableNamed(name)) tables.push_back(v);
  return tables;
}

std::vector<CVariable*> CReportFrame::ListedMatrices(bool timeSeries, const ModelRecord* model) const {
  ListPicks picks;
  if (m_pList) CollectMatrices(m_pList->AllVariables(), timeSeries, model, false, picks);
  std::vector<CVariable*> matrices;
  for (CVariable* v : picks.variables)
    if (v->GetMatrix()) matrices.push_back(v);
  return matrices;
}

std::vector<CVariable*> CReportFrame::ListedOfKind(int kind) const {
  ListPicks picks;
  if (m_pList) CollectOfKind(m_pList->AllVariables(), kind, ChildTableRule::kKeep, picks);
  return picks.variables;
}

void CReportFrame::OnTabShown() {
  if (m_pTableDlg) m_pTableDlg->OnTabShown();
  // The keys of a list page go to its list.
  if (m_pList) m_pList->setFocus();
}
