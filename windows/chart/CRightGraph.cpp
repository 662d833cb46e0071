/*
 * Fills a chart from matrices, variables, scalars or tables, and carries out its commands,
 * printing, clipboard copy and point readout. A fill collects fresh settings from the workbench
 * and runs ChartFiller inside a batch, so the window redraws once at its end. After a successful
 * plot a matrix or table is kept, which lets Refresh draw it again under changed options. Menu
 * commands change the model and also record the choice in the shared options that later fills
 * read. m_bFilling turns fills and commands away while a question raised by a fill is open.
 */
#include "windows/chart/CRightGraph.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/PrintPreview.h"
#include "matrix/SymbolHouse.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "estim/RegressEquation.h"
#include "editor/logic/RegressionOutput.h"
#include "host/HostTypes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "util/GrowthFigures.h"
#include "util/StringArrayFields.h"
#include "windows/chart/CChartPropertiesDlg.h"
#include "windows/chart/ChartMenus.h"
#include "windows/chart/ChartMime.h"
#include "windows/chart/ChartObjectKind.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/logic/ChartCommands.h"
#include "windows/logic/ChartFileCodec.h"
#include "windows/logic/PointReadout.h"
#include "windows/logic/VariableMatrixJoin.h"

namespace {

constexpr int kTooMuchData = 62034;
constexpr int kPreviewViewKind = 19;

std::string Utf8(const QString& text) { return text.toStdString(); }

// Whether a variable still lives in one of the data houses under its name.
bool LivesInDataHouses(const CVariable* variable) {
  // The pointer is only compared and never dereferenced, so it may belong to a variable that has
  // been deleted meanwhile. The search goes by value through the houses of kinds 0 to 2.
  if (!variable) return false;
  CUiEvaluation* evaluation = Workbench().Evaluation();
  if (!evaluation) return false;
  for (int kind = 0; kind <= 2; ++kind) {
    CSymbolHouse* house = evaluation->GetDataSymbolHouse(kind, 0);
    if (!house) continue;
    for (const auto& [key, v] : house->m_mapVariables)
      if (v == variable) return true;
  }
  return false;
}

}  // namespace

CRightGraph::CRightGraph(int controlId, QWidget* parent) : CChart2D(parent), m_nControlId(controlId) {
  setObjectName(QStringLiteral("chart%1").arg(controlId));
  setAccessibleName(QStringLiteral("图表"));
  m_ownOptions = DefaultGraphOptions(134, controlId != kTipChartId);
  isLiveVariable = LivesInDataHouses;
  // Has to run before any fill, as it sets m_pOptions, which the fills dereference without a test.
  InitChart();
}

CRightGraph::~CRightGraph() = default;

// The reference leads into the workbench's own options: a choice stored through it reaches every
// chart of the same sort, tip or general, at its next fill.
GraphOptions& CRightGraph::Options() const {
  CAppOptions& options = Workbench().Options();
  return m_nControlId == kTipChartId ? options.m_tipGraph : options.m_generalGraph;
}

ChartFillSettings CRightGraph::FillSettings() const {
  ChartFillSettings settings;
  const CAppOptions& options = Workbench().Options();
  settings.growOption = options.m_iGrowRate;
  settings.commonPeriodOn = Workbench().CommonTimePeriod(settings.commonPeriod);
  settings.labelLevel = options.m_iLevelIndex;
  settings.tipChart = m_nControlId == kTipChartId;
  settings.noGrowthCurve = m_bNoGrowthCurve != 0;
  settings.windowHasArea = width() > 0 && height() > 0;
  // While the question is open its event loop runs: the chart is marked
  // busy so that nothing fills it again under the fill that asks.
  settings.askTooMuchData = [self = const_cast<CRightGraph*>(this)] {
    const bool was = self->m_bFilling;
    self->m_bFilling = true;
    const bool yes = ShowMessageBox(Str(kTooMuchData), kBoxYesNo | kIconQuestion) == kAnswerYes;
    self->m_bFilling = was;
    return yes;
  };
  return settings;
}

void CRightGraph::InitChart() {
  if (m_bFilling) return;
  m_pOptions = &Options();
  m_b3D = graphopt::View3D(*m_pOptions) ? 1 : 0;
  m_bYFromZero = graphopt::YFromZero(*m_pOptions) ? 1 : 0;
  const ChartFillSettings settings = FillSettings();
  // Holds back painting while the model is half filled; ending the batch lays it out and redraws
  // once.
  SetBatch(true);
  ChartFiller(Model(), *m_pOptions, settings).InitChart();
  SetBatch(false);
}

bool CRightGraph::PlotMatrix(const Matrix& m, const QString& title, const SpanList& spans) {
  if (m_bFilling) return false;
  WaitCursor wait;
  // Each new fill ends the regression state. ShowRegressionOutput therefore sets its flag after
  // the plot, not before it.
  m_bRegressOutput = 0;
  ChartFillSettings settings = FillSettings();
  settings.valueSpans = spans;
  SetBatch(true);
  const ChartFillResult result =
      ChartFiller(Model(), *m_pOptions, settings).ShowMatrix(m, Utf8(title), m_strXTitle, m_strYTitle);
  // Ended before the result is looked at, so that a refused plot does not leave the window frozen
  // in batch mode.
  SetBatch(false);
  if (result != ChartFillResult::kPlotted) {
    if (onPlotRefused) onPlotRefused();
    return false;
  }
  // The readout needs the period of what is drawn. Where the common period is on and a cut can be
  // computed, the cut's period replaces that of the whole matrix; a matrix without labels gets an
  // empty period.
  m_plottedPeriod = m.labels() ? m.labels()->m_TimePeriod : TimePeriod{};
  if (settings.commonPeriodOn) {
    CommonPeriodCut cut;
    if (ComputeCommonPeriodCut(m, settings.commonPeriod, cut)) m_plottedPeriod = cut.period;
  }
  return true;
}

void CRightGraph::KeepMatrix(const Matrix* m, std::unique_ptr<Matrix> adopted) {
  // Zero while Refresh runs: redrawing the kept matrix must not replace it.
  if (!m_bKeepCopy) return;
  // An owned matrix is taken over without copying; a borrowed one is copied further down, since
  // its owner may change or delete it.
  if (adopted) {
    m_pMatrix = std::move(adopted);
    return;
  }
  // The kept matrix was plotted itself, so there is nothing to copy.
  if (m == m_pMatrix.get()) return;
  auto copy = std::make_unique<Matrix>(*m);
  copy->set_name(m->GetName());
  m_pMatrix = std::move(copy);
}

void CRightGraph::ContentChanged() {
  if (onContentChanged) onContentChanged();
}

bool CRightGraph::ShowAndKeep(const Matrix* m, std::unique_ptr<Matrix> adopted, const QString& title,
                              SpanList spans) {
  if (!m || !m->IsValid()) return false;
  // Plotting comes before keeping: after a refusal the previous matrix, title and spans stay in
  // place for Refresh.
  if (!PlotMatrix(*m, title, spans)) return false;
  m_bShowingMatrix = 1;
  m_strTitle = title;
  if (m_bKeepCopy) m_valueSpans = std::move(spans);
  // When the matrix is adopted, m points into it; ownership moves here, after the last use of m in
  // this method.
  KeepMatrix(m, std::move(adopted));
  ContentChanged();
  return true;
}

bool CRightGraph::ShowMatrix(const Matrix* m, const QString& title, bool adopt) {
  (void)adopt;
  return ShowAndKeep(m, nullptr, title, {});
}

bool CRightGraph::ShowMatrix(std::unique_ptr<Matrix> m, const QString& title) {
  // The pointer is read in a statement of its own because the order in which arguments are
  // evaluated is not fixed: the move could otherwise empty m before get() is called.
  const Matrix* plotted = m.get();
  return ShowAndKeep(plotted, std::move(m), title, {});
}

bool CRightGraph::ShowVariables(const std::vector<CVariable*>& variables, bool byColumns) {
  QString title;
  // Only a single matrix variable with labels brings a title of its own, and only at a label level
  // other than 0. Otherwise the title stays empty.
  if (variables.size() == 1 && variables.front() && Workbench().Options().m_iLevelIndex != 0) {
    const CVariable* v = variables.front();
    if ((v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME) && v->GetMatrix() &&
        v->GetMatrix()->labels()) {
      std::string line = GetArrayField(v->GetMatrix()->labels()->m_ColumnTexts, 0, 1);
      // Keeps what stands before the first '@': "abc@d" gives "abc". Without one, find returns
      // npos and the whole line is used.
      title = QString::fromStdString(line.substr(0, line.find('@')));
    }
  }
  JoinedMatrix joined = MakeMatrixFromVariables(variables, byColumns);
  if (!joined.matrix) return false;
  // Joined over the union of their periods, each series keeps to its own.
  SpanList spans = ::ValueSpans(variables, *joined.matrix);
  // Where the join made a new matrix, owned hands it over and no copy is needed; where owned is
  // null, KeepMatrix copies the matrix.
  return ShowAndKeep(joined.matrix, std::move(joined.owned), title, std::move(spans));
}

bool CRightGraph::ShowScalars(const std::vector<CVariable*>& scalars) {
  if (m_bFilling) return false;
  std::vector<ChartFiller::ScalarPoint> points;
  for (const CVariable* v : scalars) {
    // A null entry still adds a point, so the points keep the positions of the list. A variable of
    // another kind gets its name but no value.
    ChartFiller::ScalarPoint point;
    if (v) {
      point.name = v->GetName();
      point.hasValue = v->m_nKind == tok::SCALAR_NAME;
      point.value = point.hasValue ? v->GetScalar() : 0;
    }
    points.push_back(point);
  }
  m_bRegressOutput = 0;
  const ChartFillSettings settings = FillSettings();
  SetBatch(true);
  ChartFiller(Model(), *m_pOptions, settings).ShowScalars(points);
  SetBatch(false);
  ContentChanged();
  return true;
}

bool CRightGraph::ShowTable(const C2DTable* table, const ChartSelection* columns, const ChartSelection* rows) {
  if (!table || !table->m_pMatrix || m_bFilling) return false;
  WaitCursor wait;
  m_bRegressOutput = 0;
  const ChartFillSettings settings = FillSettings();
  SetBatch(true);
  const ChartFillResult result =
      ChartFiller(Model(), *m_pOptions, settings).ShowTable(*table, columns, rows, m_strXTitle, m_strYTitle);
  SetBatch(false);
  if (result != ChartFillResult::kPlotted) {
    if (onPlotRefused) onPlotRefused();
    return false;
  }
  // During Refresh the table passed in is the kept one, and the selections are the members
  // assigned below; this test leaves them alone.
  if (m_bKeepCopy && table != m_pTable.get()) {
    // The chart's own copy belongs to no symbol house.
    auto copy = std::make_unique<C2DTable>();
    copy->CopyFrom(table);
    m_pTable = std::move(copy);
    // No selection is stored as an empty one, and Refresh turns an empty one back into a null
    // pointer.
    m_colSelection = columns ? *columns : ChartSelection{};
    m_rowSelection = rows ? *rows : ChartSelection{};
    m_bShowingMatrix = 0;
  }
  ContentChanged();
  return true;
}

bool CRightGraph::ShowTable(CVariable& table) {
  if (table.m_nKind != tok::C2DTABLE_NAME || !table.HasValue()) return false;
  return ShowTable(table.GetValueAs<C2DTable>());
}

bool CRightGraph::ShowRegressionOutput(CVariable* equation, int command) {
  if (!equation || equation->m_nKind != tok::REGRESS_EQ_NAME) return false;
  const Matrix* m = GetRegressionOutputMatrix(equation, command);
  if (!m) return false;
  std::string text = equation->GetValueAs<CRegressEquation>()->m_strEquation;
  // Drops a leading bracketed part only when an '=' follows it: "[x]a=b" becomes "a=b", while
  // "a=b[1]" has no '=' after its bracket and stays whole.
  const std::size_t bracket = text.find(']');
  if (bracket != std::string::npos && text.find('=', bracket) != std::string::npos) text = text.substr(bracket + 1);
  const QString title = QString::fromUtf8(RegressionOutputText(command)) + "\n" + QString::fromStdString(text);
  if (!ShowMatrix(m, title)) return false;
  // Set after ShowMatrix, which clears the flag on its way. ShowContextMenu needs the flag
  // together with the variable to offer the regression menu.
  m_bRegressOutput = 1;
  m_pRegressVariable = equation;
  m_nRegressOutput = command;
  return true;
}

// Plots without keeping a copy and without calling onContentChanged or onPlotRefused; the caller
// learns the outcome from the result alone.
bool CRightGraph::SetChartData(const Matrix& m, const ChartSelection* columns, const ChartSelection* rows) {
  if (m_bFilling) return false;
  m_bRegressOutput = 0;
  const ChartFillSettings settings = FillSettings();
  SetBatch(true);
  const ChartFillResult result = ChartFiller(Model(), *m_pOptions, settings).SetChartData(m, columns, rows);
  SetBatch(false);
  return result == ChartFillResult::kPlotted;
}

bool CRightGraph::Refresh(bool refill) {
  if (m_bFilling) return false;
  // Keeps the plots below from copying the chart's own data over itself. It is set again at the
  // end, and a return added in between would stop later plots from being kept.
  m_bKeepCopy = 0;
  if (m_bShowingMatrix) {
    if (m_pMatrix) {
      PlotMatrix(*m_pMatrix, m_strTitle, m_valueSpans);
      if (refill && refillGrid) refillGrid(*m_pMatrix);
    }
  } else if (m_pTable) {
    ShowTable(m_pTable.get(), m_colSelection.empty() ? nullptr : &m_colSelection,
              m_rowSelection.empty() ? nullptr : &m_rowSelection);
  }
  m_bKeepCopy = 1;
  // True says that the refresh was carried out, not that anything was plotted: the results of the
  // plots are not looked at.
  return true;
}

void CRightGraph::SetColor(ChartColor color) {
  SetChartColor(&Model(), color);
  ModelChanged();
}

void CRightGraph::SetFonts(const CharFormatRecord& format) {
  SetChartFont(&Model(), format);
  // The character set goes into the options only when the mask has at least one of these two bits;
  // otherwise the stored one stays.
  if (m_pOptions && (format.dwMask & (0x20000000u | 0x08000000u))) m_pOptions->charSet = format.bCharSet;
  ModelChanged();
}

void CRightGraph::Set3D(bool on) {
  // Changes the field and the model but not the options, so the next InitChart takes the view from
  // the options again. SetYFromZero works the same way.
  m_b3D = on ? 1 : 0;
  Model().view3D = on ? ChartView3D{15, 20, 20} : ChartView3D{};
  ModelChanged();
}

void CRightGraph::SetYFromZero(bool on) {
  m_bYFromZero = on ? 1 : 0;
  Model().YAxis().originAtZero = on ? 1 : 0;
  ModelChanged();
}

QString CRightGraph::GetHeaderText() const { return QString::fromStdString(Model().header); }

bool CRightGraph::IsShown() const { return isVisible() && width() > 0 && height() > 0; }

// A first marker already in mode 2 is not saved. The cross-hair moves with each mouse move, and
// the second move would otherwise store the cross-hair's own line as the period line.
void CRightGraph::ShowCrossHair(double x, double y, bool withX) {
  // The upright line takes the place of the period line: that one is kept
  // to come back when the cross-hair goes.
  if (withX && Model().markers[0].mode != 2) m_periodMarker = Model().markers[0];
  ::ShowCrossHair(Model(), x, y, withX);
  OverlayChanged();
}

void CRightGraph::HideCrossHair() {
  // The markers are compared with their earlier state, so hiding a cross-hair that is not there
  // causes no repaint.
  const ChartMarker before[2] = {Model().markers[0], Model().markers[1]};
  ::HideCrossHair(Model(), m_periodMarker);
  if (!(Model().markers[0] == before[0] && Model().markers[1] == before[1])) OverlayChanged();
}

void CRightGraph::SetChartType(int id) {
  if (id < 7000 || id > 7004 || m_bFilling) return;
  ::SetChartType(&Model(), id);
  // The commands 7000 to 7004 are stored as 1 to 5: 7002 gives 3.
  if (m_pOptions) m_pOptions->w0 = id - 6999;
  ModelChanged();
}

void CRightGraph::UpdateChartTypeUI(int id, CommandState& state) const {
  state.enabled = !m_bFilling;
  state.checkable = true;
  state.checked = IsChartTypeChecked(&Model(), id);
}

void CRightGraph::SetLegendPosition(int id) {
  if (m_bFilling) return;
  ::SetLegendPosition(&Model(), id);
  if (m_pOptions) {
    // The values are read back from the model after the command, and only the setting that the
    // command belongs to is stored: the anchor for 7005 to 7008, the orientation for 7009 and
    // 7010.
    if (id >= 7005 && id <= 7008) m_pOptions->w4 = Model().legendAnchor;
    if (id == 7009 || id == 7010) m_pOptions->w8 = Model().legendOrientation;
  }
  ModelChanged();
}

void CRightGraph::UpdateLegendPositionUI(int id, CommandState& state) const {
  state.enabled = !m_bFilling;
  state.checkable = true;
  state.checked = IsLegendPositionChecked(&Model(), id);
}

void CRightGraph::ToggleChartItem(int id) {
  if (m_bFilling) return;
  ChartModel& model = Model();
  GraphOptions* o = m_pOptions;
  switch (id) {
    case 7011:
      ToggleChartHeader(&model);
      if (o) o->w12 = model.headerShown;
      break;
    case 7012: {
      // An axis title has no flag of its own: empty text means hidden. Hiding it loses the text in
      // the model, so showing it again takes the text from m_strXTitle. The Y title below works
      // alike.
      const bool shown = !model.XAxis().title.empty();
      model.XAxis().title = shown ? std::string() : m_strXTitle;
      if (o) o->w16 = shown ? 0 : 1;
      break;
    }
    case 7013: {
      const bool shown = !model.YAxis().title.empty();
      model.YAxis().title = shown ? std::string() : m_strYTitle;
      if (o) o->w20 = shown ? 0 : 1;
      break;
    }
    case 7014:
      ToggleChartLegend(&model);
      if (o) o->w28 = model.legendShown;
      break;
    case 7015: {
      // Read before the toggle, since the model no longer tells the old state afterwards.
      const bool wasRotated = model.XAxis().labelRotation == 2;
      ToggleChartXLabelRotation(&model);
      if (o) o->w24 = wasRotated ? 0 : 1;
      break;
    }
    case 7016:
      SetBatch(true);
      ToggleChartDataLabels(&model);
      if (o) o->w32 = IsChartTitleItemChecked(&model, 7016);
      // Ending the batch already calls ModelChanged, so this case returns instead of breaking,
      // which would lay the chart out a second time.
      SetBatch(false);
      return;
    case 10053:
    case 10054:
      if (o) o->w36 = id == 10053 ? 1 : 0;
      // This choice affects how data is turned into series, so the kept data is plotted again;
      // false leaves the grid alone. The refill ends its own batch, hence the return.
      Refresh(false);
      return;
    default:
      return;
  }
  ModelChanged();
}

void CRightGraph::UpdateChartItemUI(int id, CommandState& state) const {
  state.enabled = !m_bFilling;
  state.checkable = true;
  if (id == 10053 || id == 10054) {
    // The two commands form a pair of which exactly one is checked; without options it is 10054.
    const bool byColumn = m_pOptions && m_pOptions->w36 != 0;
    state.checked = id == 10053 ? byColumn : !byColumn;
    return;
  }
  state.checked = IsChartTitleItemChecked(&Model(), id);
}

void CRightGraph::ShowContextMenu(const QPoint& globalPos, CommandTarget* target) {
  if (IsMouseEditing()) return;
  // Menu 2 is for the tip chart, and menu 1 for a regression output whose equation still exists.
  // The stored pointer may outlive its variable, so isLiveVariable is asked before that menu is
  // offered. All else gets menu 0.
  int submenu = 0;
  if (m_nControlId == kTipChartId)
    submenu = 2;
  else if (m_bRegressOutput && m_pRegressVariable && isLiveVariable && isLiveVariable(m_pRegressVariable))
    submenu = 1;
  if (!target) return;
  // The pointer is on the menu now, no longer on a point of the chart.
  HideCrossHair();
  ExecCommandMenu(ChartContextMenu(submenu), *target, globalPos, this);
}

void CRightGraph::ToggleMouseEditing() { SetMouseEditing(!IsMouseEditing()); }

void CRightGraph::EditProperties() {
  // Done before the dialog copies the model: the result replaces the whole model, and a cross-hair
  // caught in the copy would come back with it.
  HideCrossHair();
  GuardedDialog<CChartPropertiesDlg> dialog(Model(), this);
  if (dialog.Exec() != QDialog::Accepted) return;
  Model() = dialog->result();
  ModelChanged();
}

QString CRightGraph::MarginsKey() const { return QStringLiteral("PageMargin%1").arg(kPreviewViewKind); }

namespace {

// Twips are 1440 to the inch: the defaults are 1.25 inches (31.75 mm) at the sides and 1 inch at
// top and bottom.
struct MarginsTwips {
  std::int32_t left = 1800, top = 1440, right = 1800, bottom = 1440;
};

MarginsTwips LoadMargins(const QString& key) {
  MarginsTwips m;
  ReadProfileRecord(Workbench().Settings(), "Options", key.toStdString(), m);
  return m;
}

void ApplyMargins(QPrinter& printer, const MarginsTwips& m) {
  printer.setPageMargins(QMarginsF(m.left / 1440.0 * 25.4, m.top / 1440.0 * 25.4, m.right / 1440.0 * 25.4,
                                   m.bottom / 1440.0 * 25.4),
                         QPageLayout::Millimeter);
}

// The chart on one page: as wide as the printable area, as high as the
// window's proportions give (at most the page).
void PaintChartPage(const CChart2D& chart, QPrinter& printer) {
  QPainter painter(&printer);
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // A chart without a size yet would bring a division by zero below, so it is given 600 x 400.
  const QSizeF logical = chart.size().isEmpty() ? QSizeF(600, 400) : QSizeF(chart.size());
  double w = page.width();
  double h = w * logical.height() / logical.width();
  // A 600 x 400 window on a page of 4000 x 6000 pixels fills the width and gets a height of about
  // 2667. A 400 x 800 window would need 8000, so the height becomes 6000 and the width 3000.
  if (h > page.height()) {
    h = page.height();
    w = h * logical.width() / logical.height();
  }
  ChartModel model = chart.Model();
  model.borderStyle = model.borderWidth = 0;
  ChartPicture picture;
  // Laid out at the window's size and only then scaled to the page, so that the proportions of
  // text and plot match the screen.
  picture.Build(model, logical);
  picture.Render(painter, QRectF(0, 0, w, h));
}

}  // namespace

void CRightGraph::Print() {
  QPrinter printer(QPrinter::HighResolution);
  ApplyMargins(printer, LoadMargins(MarginsKey()));
  printer.setDocName(QStringLiteral("Graph"));
  // Qt's print dialogs do not survive their parent going while they are
  // up: they belong to the main window, and nothing follows when this chart
  // went meanwhile.
  QPointer<CRightGraph> self(this);
  QPrintDialog dialog(&printer, DialogOwner(this));
  if (dialog.exec() != QDialog::Accepted || !self) return;
  WaitCursor wait;
  PaintChartPage(*this, printer);
}

void CRightGraph::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  ApplyMargins(printer, LoadMargins(MarginsKey()));
  printer.setDocName(QStringLiteral("Graph"));
  // The page is painted when the preview calls back, and so shows the chart as it is at that
  // moment.
  RunPrintPreview(printer, this, [this](QPrinter* target) { PaintChartPage(*this, *target); });
}

void CRightGraph::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  MarginsTwips margins = LoadMargins(MarginsKey());
  ApplyMargins(printer, margins);
  QPointer<CRightGraph> self(this);
  QPageSetupDialog dialog(&printer, DialogOwner(this));  // as the print dialog
  if (dialog.exec() != QDialog::Accepted || !self) return;
  const QMarginsF mm = printer.pageLayout().margins(QPageLayout::Millimeter);
  // Rounded, because the way through millimetres is not exact: 31.75 mm has to come back as 1800
  // and not be cut to 1799, or margins would creep with each visit.
  auto twips = [](double millimetres) { return static_cast<std::int32_t>(std::lround(millimetres / 25.4 * 1440)); };
  margins = MarginsTwips{twips(mm.left()), twips(mm.top()), twips(mm.right()), twips(mm.bottom())};
  WriteProfileRecord(Workbench().Settings(), "Options", MarginsKey().toStdString(), margins);
}

void CRightGraph::CopyToClipboard() {
  WaitCursor wait;
  auto* data = new QMimeData();
  // One copy is offered in several forms: the encoded model, from which a chart can be rebuilt, a
  // plain image, and rich text if the object can be written.
  const std::string bytes = EncodeChartModel(Model());
  data->setData(QString::fromLatin1(kChartMimeType), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  data->setImageData(ToImage(size().isEmpty() ? QSize(600, 400) : size()));
  // As rich text too: a text view pastes it as an embedded chart.
  rtf::EmbeddedObject object;
  const QSizeF extent = ScaledExtent(Workbench().Options().m_resultGraph);
  if (ChartObjectKind().Write(ChartObjectFormat(Model(), GetHeaderText().section('\n', 0, 0), extent), object))
    data->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString("{\\rtf1\\ansi " + object.group + "}"));
  // The clipboard takes ownership of data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

QString CRightGraph::PointReadoutText(const QPoint& point) {
  const int type = Model().Group(1).type;
  // For the other chart types there is no readout, and a cross-hair left from an earlier type is
  // taken away.
  if (type != kChartLine && type != kChartStackedBar && type != kChartArea) {
    HideCrossHair();
    return {};
  }
  PointReadoutInput input;
  if (!PixelToData(1, point, input.x, input.y)) return {};
  input.keepsMatrix = m_bShowingMatrix && m_pMatrix;
  input.decimals = Workbench().Options().m_sheetOptions.w0;
  if (input.keepsMatrix) {
    input.period = m_plottedPeriod;
    const int grow = Workbench().Options().m_iGrowRate;
    // A growth value needs a growth option, a period with a frequency and a growth curve in the
    // chart. It is read on the scale of group 2 at the same point; gx is dropped, as x comes from
    // group 1.
    if (grow != 0 && input.period.frequency >= 1 && !m_bNoGrowthCurve) {
      double gx = 0;
      if (PixelToData(2, point, gx, input.growth)) {
        input.hasGrowth = true;
        input.growthCaption = GetGrowthRateCaption(grow, input.period.frequency);
      }
    }
  }
  ShowCrossHair(input.x, input.y, true);
  return QString::fromStdString(ChartPointReadoutText(input));
}

CRightGraph* CreateRightGraph(int id, const QRect& rect, QWidget* parent) {
  // A parent, when given, deletes the chart along with itself; without one the caller owns it.
  auto* graph = new CRightGraph(id, parent);
  graph->setGeometry(rect);
  graph->SetMouseEditing(false);
  return graph;
}
