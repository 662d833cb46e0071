/*
 * Decides when a tip appears, what it holds and when it goes. Hovering stores the name and starts
 * a delay, after which the variable is looked up afresh; direct calls skip the delay. Variables
 * then go through ShowVariableTip, which picks definition, chart or text by the current settings
 * and hands the result to one of two lazily made tip windows, popping the other. Paging and
 * switching change the page or mode and run the same path again. While a tip is up, an
 * application-wide event filter watches for input that closes it.
 */
#include "editor/tips/InfoTips.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "editor/logic/TextViewTipText.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/CInfoTipCtrl.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TimePeriod.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/ShowVariableInWindow.h"

namespace {

// The tip chart as the tip texts draw into it.
class TipChart : public TipChartTarget {
 public:
  // Borrows the graph without owning it; the adapter lives just for one text call in
  // ShowVariableTip.
  explicit TipChart(CRightGraph* graph) : m_graph(graph) {}
  void ShowScalars(const std::vector<CVariable*>& scalars) override { m_graph->ShowScalars(scalars); }
  void ShowVariables(const std::vector<CVariable*>& variables) override { m_graph->ShowVariables(variables); }
  void ShowTable(const C2DTable& table) override { m_graph->ShowTable(&table); }
  void ShowMatrix(const Matrix& m, const std::string& title) override {
    m_graph->ShowMatrix(&m, QString::fromStdString(title));
  }

 private:
  CRightGraph* m_graph;
};

// Where a variable lives: 1 a house of its own (the project's data), 3 a
// result (it has a source environment), 2 a house under another (a
// program's), 4 any other, 0 none.
int HouseKind(const CVariable* variable) {
  const CSymbolHouse* house = variable ? variable->m_pOwner : nullptr;
  if (!house) return 0;
  if (!house->m_pParent && !house->m_pSourceEnvironment) return 1;
  // Tested before the parent, so a house with both a source environment and a parent counts as a
  // result.
  if (house->m_pSourceEnvironment) return 3;
  if (house->m_pParent) return 2;
  return 4;
}

const std::vector<std::string>& DefaultAttributeTitles() {
  static const std::vector<std::string> titles = {"变量名", "注释", "单位", "资料来源", "等式", "文件"};
  return titles;
}

}  // namespace

InfoTips& InfoTips::Instance() {
  // Made on first use and not deleted, so no destructor of it runs during static teardown at exit.
  static InfoTips* tips = new InfoTips();
  return *tips;
}

InfoTips::InfoTips() {
  // One shot per start, and starting again replaces the running wait, so moving across several
  // names shows just the last one rested on.
  m_delay.setSingleShot(true);
  connect(&m_delay, &QTimer::timeout, this, &InfoTips::ShowPending);
  showVariable = [](CVariable* v) { ShowVariableInWindow(v); };
}

// Creates the window when needed. Code that merely asks about or hides a tip tests the pointer
// instead, so that it does not create one.
CInfoTipCtrl* InfoTips::TextTip() {
  if (!m_pTextTip) m_pTextTip = new CInfoTipCtrl(false, Workbench().MainWindow());
  return m_pTextTip;
}

CInfoTipCtrl* InfoTips::ChartTip() {
  if (!m_pChartTip) m_pChartTip = new CInfoTipCtrl(true, Workbench().MainWindow());
  return m_pChartTip;
}

// Builds a fresh snapshot at each call, so a changed option takes effect with the next tip.
// Changing the returned copy does not touch the stored options.
TipSettings InfoTips::Settings() const {
  TipSettings s;
  IWorkbench& bench = Workbench();
  const CAppOptions& o = bench.Options();
  s.tipsOn = bench.TipsOn();
  s.tipData = o.m_bTipData != 0;
  s.tipGraph = o.m_bTipGraph != 0;
  s.tipDefine = o.m_bTipDefine != 0;
  s.floatNum = o.m_nFloatNum;
  s.levelIndex = o.m_iLevelIndex;
  s.growOption = o.m_iGrowRate;
  s.commonPeriodOn = bench.CommonTimePeriod(s.commonPeriod);
  // The two page counters are separate: one pages through table rows, the other picks the chart of
  // a regression.
  s.rowPage = m_nTipPage2;
  s.regressionChart = m_nTipPage;
  s.chartWidthFactor = o.m_tipGraph.widthFactor;
  s.chartHeightFactor = o.m_tipGraph.heightFactor;
  const CSymbolHouse* project = bench.ProjectData();
  s.attributeTitles = project && !project->m_aAttributeTitles.empty() ? project->m_aAttributeTitles
                                                                       : DefaultAttributeTitles();
  return s;
}

// A resolver given by the caller wins; otherwise the stored name is searched in the data. Returns
// null without a name, without an evaluation or when nothing is found, so callers must check.
CVariable* InfoTips::TipVariable() const {
  if (m_resolve) return m_resolve();
  if (m_strVariableName.empty()) return nullptr;
  CUiEvaluation* evaluation = Workbench().Evaluation();
  if (!evaluation) return nullptr;
  return evaluation->FindVariableInData(m_strVariableName, Workbench().PriorityData(), 1, 1);
}

void InfoTips::Hover(QWidget* owner, CVariable* variable, const QPoint& globalPos, Resolver resolve) {
  if (!variable) {
    // Leaving a name cancels the waiting tip but leaves one already shown alone.
    m_delay.stop();
    return;
  }
  const QString name = QString::fromStdString(variable->GetName());
  // Resting on the name of the tip shown keeps it.
  if (IsShowing() && name.compare(m_strLastTipName, Qt::CaseInsensitive) == 0) return;
  if (IsShowing()) Hide();
  m_pOwner = owner;
  m_resolve = std::move(resolve);
  // Keeps the name and not the pointer, since the variable may be gone when the delay ends.
  m_strVariableName = variable->GetName();
  // ShowPending serves a pending definition first, so an old one would displace this variable.
  m_strPendingDefinition.clear();
  m_ptPending = globalPos;
  // QTimer counts milliseconds: a delay of 2 seconds is 2000.
  m_delay.start(m_nTipDelaySeconds * 1000);
}

void InfoTips::HoverDefinition(QWidget* owner, const QString& name, const QPoint& globalPos) {
  if (name.isEmpty()) {
    m_delay.stop();
    return;
  }
  if (IsShowing() && name.compare(m_strLastTipName, Qt::CaseInsensitive) == 0) return;
  if (IsShowing()) Hide();
  m_pOwner = owner;
  m_strPendingDefinition = name;
  m_ptPending = globalPos;
  m_delay.start(m_nTipDelaySeconds * 1000);
}

// Shows at once and does not ask whether tips are switched on; m_bTipProduced tells afterwards
// whether there was a text.
void InfoTips::ShowDefinitionNow(QWidget* owner, const QString& name, const QPoint& globalPos) {
  m_delay.stop();
  m_pOwner = owner;
  m_bTipProduced = false;
  ShowDefinitionTip(name, globalPos);
}

// Returns false for an empty name or a definition without text, leaving the windows as they are.
// The last tip name is set even then; a click in the tip uses it to find the definition again.
bool InfoTips::ShowDefinitionTip(const QString& name, const QPoint& globalPos) {
  m_strLastTipName = name;
  const QString text = name.isEmpty() ? QString() : Workbench().DefinitionText(name);
  if (text.isEmpty()) return false;
  ChartTip()->Pop();
  TextTip()->ShowTipText(text, globalPos, false, false);
  m_bTipProduced = true;
  WatchInput(true);
  return true;
}

// Replaces the whole tip state, including the resolver. With a null variable it stops after that,
// so a waiting tip is dropped and nothing new is shown.
void InfoTips::ShowNow(QWidget* owner, CVariable* variable, const QPoint& globalPos, Resolver resolve) {
  m_delay.stop();
  m_strPendingDefinition.clear();
  m_pOwner = owner;
  m_resolve = std::move(resolve);
  m_strVariableName = variable ? variable->GetName() : std::string();
  m_bTipProduced = false;
  if (!variable) return;
  ShowVariableTip(variable, globalPos);
}

void InfoTips::ShowPending() {
  if (!m_strPendingDefinition.isEmpty()) {
    if (m_pOwner && Settings().tipsOn) ShowDefinitionTip(m_strPendingDefinition, m_ptPending);
    // Dropped whether or not it was shown, so that the next timeout does not repeat it.
    m_strPendingDefinition.clear();
    return;
  }
  CVariable* variable = TipVariable();
  if (!variable) return;
  if (!Settings().tipsOn) return;
  // The owner may have gone, or the pointer moved away from it.
  if (!m_pOwner) return;
  ShowVariableTip(variable, m_ptPending);
}

// The common end of hovering, direct calls, paging and switching. m_bTipProduced turns true only
// once a tip has really been shown; the early returns leave it false.
void InfoTips::ShowVariableTip(CVariable* variable, const QPoint& globalPos) {
  // A local copy, because data mode may be forced on below without changing the user's options.
  TipSettings settings = Settings();
  m_strLastTipName = QString::fromStdString(variable->GetName());
  m_bTipProduced = false;
  if (settings.tipDefine) {
    ShowDefinitionTip(m_strLastTipName, globalPos);
    return;
  }
  // F7 to F9 and hovering in data or chart mode; with every mode off the
  // tip is shown as data.
  if (!settings.AnyMode()) settings.tipData = true;
  const bool regression = variable->m_nKind == tok::REGRESS_EQ_NAME;
  if (settings.tipGraph && IsTipChartKind(variable)) {
    CInfoTipCtrl* chart = ChartTip();
    // The chart is filled before its window is sized: GetVariableTipText draws through this target
    // and returns the placeholder text that gives the size.
    TipChart target(chart->chart());
    VariableTipRequest request;
    request.force = true;
    request.chart = true;
    const VariableTipResult result = GetVariableTipText(variable, request, settings, &target);
    // When nothing could be charted it stops here; it does not fall back to the text tip.
    if (!result.charted) return;
    TextTip()->Pop();
    chart->m_nHouseKind = HouseKind(variable);
    chart->ShowTipChart(QString::fromStdString(result.text), globalPos, regression);
    m_bTipProduced = true;
    WatchInput(true);
    return;
  }
  VariableTipRequest request;
  request.force = true;
  const VariableTipResult result = GetVariableTipText(variable, request, settings, nullptr);
  if (result.text.empty()) return;
  // Takes over the page the text call reports, so the next step counts from there and not from the
  // number asked for.
  m_nTipPage2 = result.page;
  std::string text = result.text;
  if (qobject_cast<QTextEdit*>(m_pOwner) || qobject_cast<QPlainTextEdit*>(m_pOwner)) {
    // Over program, result and output texts.
    const int kind = variable->m_nKind;
    const TipSubject subject = kind == tok::SCALAR_NAME ? TipSubject::kScalar
                               : kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME ? TipSubject::kTable
                                                                                          : TipSubject::kOther;
    text = ShapeTextViewTip(text, subject);
  }
  // The bar goes with data tips of chartable variables other than scalars.
  const bool withBar = settings.tipData && IsTipChartKind(variable) && variable->m_nKind != tok::SCALAR_NAME;
  ChartTip()->Pop();
  TextTip()->m_nHouseKind = HouseKind(variable);
  // Prev and Next stay off for a regression in the text tip; its charts are cycled in the chart
  // tip.
  TextTip()->ShowTipText(QString::fromStdString(text), globalPos, withBar, result.morePages && !regression);
  m_bTipProduced = true;
  WatchInput(true);
}

void InfoTips::ShowText(QWidget* owner, const QString& text, const QPoint& globalPos) {
  m_delay.stop();
  m_pOwner = owner;
  if (text.isEmpty()) return;
  ChartTip()->Pop();
  TextTip()->ShowTipText(text, globalPos, false, false);
  WatchInput(true);
}

// Cancels a waiting tip too, so none appears after the call.
void InfoTips::Hide() {
  m_delay.stop();
  if (m_pTextTip) m_pTextTip->Pop();
  if (m_pChartTip) m_pChartTip->Pop();
  WatchInput(false);
}

bool InfoTips::IsShowing() const {
  return (m_pTextTip && m_pTextTip->isVisible()) || (m_pChartTip && m_pChartTip->isVisible());
}

bool InfoTips::IsCursorNearTipWindow() const {
  const QWidget* tip = m_pTextTip && m_pTextTip->isVisible()    ? static_cast<QWidget*>(m_pTextTip)
                       : m_pChartTip && m_pChartTip->isVisible() ? static_cast<QWidget*>(m_pChartTip)
                                                                 : nullptr;
  if (!tip) return false;
  // The zone reaches 20 pixels to the sides, 30 above and 50 below, which bridges the 20 pixels
  // PlaceAt leaves between the point and the tip.
  return tip->frameGeometry().adjusted(-20, -30, 20, 50).contains(QCursor::pos());
}

void InfoTips::StepPage(int delta) {
  CVariable* variable = TipVariable();
  if (!variable) return;
  if (variable->m_nKind == tok::REGRESS_EQ_NAME) {
    // C++ keeps the sign of a remainder: from chart 0 back, -1 % 3 is -1, and adding 3 before the
    // second % gives 2. The result stays within 0..2.
    m_nTipPage = ((m_nTipPage + delta) % 3 + 3) % 3;
  } else {
    m_nTipPage2 += delta;
    // Stepping back from page 0 asks for 999; ShowVariableTip then stores the page reported for
    // the text.
    if (m_nTipPage2 < 0) m_nTipPage2 = 999;
  }
  CInfoTipCtrl* shown = m_pChartTip && m_pChartTip->isVisible() ? ChartTip() : TextTip();
  // Showing the tip places it anew from the pointer position, so the old corner is saved and
  // restored to keep the window still while paging.
  const QPoint place = shown->pos();
  const QPoint pointer = shown->m_ptCursor;
  ShowVariableTip(variable, pointer);
  CInfoTipCtrl* now = m_pChartTip && m_pChartTip->isVisible() ? ChartTip() : TextTip();
  now->move(place);
  // Showing has just overwritten it with the live pointer; the first position is put back for the
  // next step.
  now->m_ptCursor = pointer;
}

// Turns exactly one of data and chart mode on and definition mode off. This is written to the
// application options, so later tips follow it too, even when the variable can no longer be found.
void InfoTips::SwitchTextAndChart() {
  CVariable* variable = TipVariable();
  CAppOptions& options = Workbench().Options();
  const bool fromChart = m_pChartTip && m_pChartTip->isVisible();
  CInfoTipCtrl* from = fromChart ? ChartTip() : TextTip();
  const QPoint place = from->pos();
  const QPoint pointer = from->m_ptCursor;
  options.m_bTipData = fromChart ? 1 : 0;
  options.m_bTipGraph = fromChart ? 0 : 1;
  options.m_bTipDefine = 0;
  // Popped before the other form is shown, because a variable that yields no tip returns early and
  // would leave the old window up.
  from->Pop();
  if (!variable) return;
  ShowVariableTip(variable, pointer);
  CInfoTipCtrl* now = m_pChartTip && m_pChartTip->isVisible() ? ChartTip() : TextTip();
  now->move(place);
}

void InfoTips::ShowTippedVariable() {
  CVariable* variable = TipVariable();
  // Hiding can hand the focus back to the earlier widget, so it comes before the variable's window
  // opens.
  Hide();
  if (variable && showVariable) showVariable(variable);
}

void InfoTips::WatchInput(bool on) {
  // Keeps installing and removing in step, so callers may ask for the same state repeatedly.
  if (on == m_bWatching) return;
  m_bWatching = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

// Watches the events of the whole application while a tip is up. It returns false throughout, so
// the key or wheel turn that closes the tip still reaches its target.
bool InfoTips::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
      if (IsShowing()) Hide();
      break;
    case QEvent::MouseButtonPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      const bool inTip = widget && ((m_pTextTip && (widget == m_pTextTip || m_pTextTip->isAncestorOf(widget))) ||
                                    (m_pChartTip && (widget == m_pChartTip || m_pChartTip->isAncestorOf(widget))));
      if (!inTip && IsShowing()) Hide();
      break;
    }
    default:
      break;
  }
  // A tip can also close through its own Pop, which does not come through Hide; the next event
  // then takes the filter off.
  if (!IsShowing()) WatchInput(false);
  return false;
}
