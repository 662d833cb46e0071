/*
 * Tabulates a built-in function over the ranges typed for up to four parameter groups and shows
 * the result in a data window's grid and chart. Choosing a function decides which groups accept
 * input; OK runs Plot, which takes the fields over, computes the table and only then looks for a
 * window to fill. m_aRange holds the ranges last accepted. Events are processed during the
 * computation, so m_bComputing keeps a second run out and m_bCancelRequested carries a Cancel or a
 * closing of the dialog into the running one.
 */
#include "windows/data/CFunctionPlotDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/TokenCodes.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/DataWindows.h"
#include "windows/grid/CRightSheet.h"

namespace {

constexpr int kUserDefinedString = 5306;  // "(用自定义户)"
// The id tables run parallel: index g means the same group in each of them, in m_aRange and in the
// field arrays.
constexpr int kMinimumIds[4] = {1081, 1082, 1083, 1084};
constexpr int kMaximumIds[4] = {1085, 1086, 1087, 1088};
constexpr int kCountIds[4] = {1089, 1090, 1091, 1092};
const char* const kGroupTitles[4] = {"x, p=", "a, u, m, r, k, x0=", "b, s, n, ramda=", "c="};
// How many points are computed between two looks at the Cancel button.
constexpr int kPointsBetweenLooks = 64;

// 15 significant digits show a typed decimal unchanged: 0.1 stays 0.1, where 17 digits would give
// 0.10000000000000001.
QString Number(double value) { return QString::number(value, 'g', 15); }

}  // namespace

CFunctionPlotDlg::CFunctionPlotDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CFunctionPlotDlg");
  setWindowTitle(QString::fromUtf8("函数作图"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  auto* functionBox = new QGroupBox(QString::fromUtf8("函数: y=f(x)"), this);
  auto* functionGrid = new QGridLayout(functionBox);
  functionGrid->addWidget(new QLabel("CB's", functionBox), 0, 0);
  m_comboFunction = new QComboBox(functionBox);
  m_comboFunction->setObjectName("combo1134");
  m_comboFunction->setAccessibleName(QString::fromUtf8("函数"));
  m_comboFunction->setMaxVisibleItems(12);
  functionGrid->addWidget(m_comboFunction, 0, 1);
  m_pExpression = new QLineEdit(functionBox);
  m_pExpression->setObjectName("edit1080");
  m_pExpression->setReadOnly(true);
  m_pExpression->setFrame(false);
  functionGrid->addWidget(m_pExpression, 1, 0, 1, 2);
  functionGrid->addWidget(new QLabel(QString::fromUtf8("用户"), functionBox), 2, 0);
  m_editUser = new QLineEdit(functionBox);
  m_editUser->setObjectName("edit5117");
  m_editUser->setEnabled(false);
  functionGrid->addWidget(m_editUser, 2, 1);
  layout->addWidget(functionBox);

  auto* groups = new QGridLayout;
  for (int g = 0; g < 4; ++g) {
    auto* box = new QGroupBox(QString::fromUtf8(kGroupTitles[g]), this);
    auto* grid = new QGridLayout(box);
    auto make = [&](const int* ids, const char* label, int row) {
      grid->addWidget(new QLabel(QString::fromUtf8(label), box), row, 0);
      auto* edit = new QLineEdit(box);
      edit->setObjectName(QString("edit%1").arg(ids[g]));
      edit->setAccessibleName(QString::fromUtf8(kGroupTitles[g]) + QString::fromUtf8(label));
      grid->addWidget(edit, row, 1);
      return edit;
    };
    m_pMinimum[g] = make(kMinimumIds, "最小值", 0);
    m_pMaximum[g] = make(kMaximumIds, "最大值", 1);
    m_pCount[g] = make(kCountIds, "数量", 2);
    groups->addWidget(box, g / 2, g % 2);
    // textEdited reports typing but not setText, so UpdateControls does not set off OnChangeCount.
    // The group is captured by value because the handler outlives the loop.
    connect(m_pCount[g], &QLineEdit::textEdited, this, [this, g] { OnChangeCount(g); });
  }
  layout->addLayout(groups);

  auto* buttons = new QHBoxLayout;
  m_pCancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_pCancel->setObjectName("button2");
  m_pCancel->setAutoDefault(false);
  m_pOk = new QPushButton("OK", this);
  m_pOk->setObjectName("button1");
  m_pOk->setDefault(true);
  buttons->addWidget(m_pCancel);
  buttons->addStretch(1);
  buttons->addWidget(m_pOk);
  layout->addLayout(buttons);
  connect(m_pOk, &QPushButton::clicked, this, &CFunctionPlotDlg::accept);
  connect(m_pCancel, &QPushButton::clicked, this, &CFunctionPlotDlg::reject);

  // The built-in functions of one to three numeric arguments or none.
  m_comboFunction->addItem(Str(kUserDefinedString));
  for (const BuiltinFunctionRow* row : PlottableFunctions()) m_comboFunction->addItem(QString::fromUtf8(row->name));
  // Sorting can move the current item, so row 0 is selected afterwards. The handler is connected
  // last, which keeps OnSelchangeFunction from running while the list is filled.
  m_comboFunction->model()->sort(0);
  m_comboFunction->setCurrentIndex(0);
  connect(m_comboFunction, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeFunction(); });
  UpdateControls();
}

CFunctionPlotDlg::~CFunctionPlotDlg() = default;

QLineEdit* CFunctionPlotDlg::edit(int id) const {
  if (id == 1080) return m_pExpression;
  if (id == 5117) return m_editUser;
  for (int g = 0; g < 4; ++g) {
    if (id == kMinimumIds[g]) return m_pMinimum[g];
    if (id == kMaximumIds[g]) return m_pMaximum[g];
    if (id == kCountIds[g]) return m_pCount[g];
  }
  return nullptr;
}

void CFunctionPlotDlg::UpdateControls() {
  for (int g = 0; g < 4; ++g) {
    const PlotRange& range = m_aRange[static_cast<std::size_t>(g)];
    m_pMinimum[g]->setText(Number(range.minimum));
    m_pMaximum[g]->setText(Number(range.maximum));
    m_pCount[g]->setText(QString::number(range.count));
  }
  m_pExpression->setText(m_strExpression);
}

bool CFunctionPlotDlg::TakeControls() {
  // The groups, disabled ones included, are checked on a copy, so a wrong number in the last group
  // leaves the earlier ones unchanged in m_aRange too.
  PlotRanges ranges = m_aRange;
  for (int g = 0; g < 4; ++g) {
    PlotRange& range = ranges[static_cast<std::size_t>(g)];
    bool ok = false;
    const double minimum = m_pMinimum[g]->text().trimmed().toDouble(&ok);
    if (!ok) {
      ShowMessageBox(QString::fromUtf8("请输入一个数。"), kIconExclamation);
      m_pMinimum[g]->setFocus();
      return false;
    }
    const double maximum = m_pMaximum[g]->text().trimmed().toDouble(&ok);
    if (!ok) {
      ShowMessageBox(QString::fromUtf8("请输入一个数。"), kIconExclamation);
      m_pMaximum[g]->setFocus();
      return false;
    }
    const uint count = m_pCount[g]->text().trimmed().toUInt(&ok);
    // Negative numbers and fractions fail through ok, 0 and 1001 through the range.
    if (!ok || count < 1 || count > 1000) {
      ShowMessageBox(QString::fromUtf8("请输入一个在 1 和 1000 之间的整数。"), kIconExclamation);
      m_pCount[g]->setFocus();
      return false;
    }
    range.minimum = minimum;
    range.maximum = maximum;
    range.count = count;
  }
  m_aRange = ranges;
  return true;
}

// Enables the first n groups and disables the rest. A count of 1 keeps the maximum disabled, since
// a single point sits at the minimum.
void CFunctionPlotDlg::EnableGroups(int n) {
  for (int g = 0; g < 4; ++g) {
    const bool on = g < n;
    m_pMinimum[g]->setEnabled(on);
    m_pMaximum[g]->setEnabled(on && m_aRange[static_cast<std::size_t>(g)].count >= 2);
    m_pCount[g]->setEnabled(on);
  }
}

// A text that names no plottable function empties the expression and leaves the groups as they
// were.
void CFunctionPlotDlg::OnSelchangeFunction() {
  m_strExpression.clear();
  if (const BuiltinFunctionRow* row = FindPlottableFunction(m_comboFunction->currentText().toStdString())) {
    if (row->description) m_strExpression = QString::fromUtf8(row->description);
    EnableGroups(EnabledPlotGroups(row->kind));
  }
  m_pExpression->setText(m_strExpression);
}

// Follows the typing so that the maximum opens and closes at once: 1 disables it, 10 enables it. A
// count outside 1 to 1000 is not stored; 1001 still enables the maximum, and TakeControls refuses
// it later.
void CFunctionPlotDlg::OnChangeCount(int group) {
  bool ok = false;
  const uint count = m_pCount[group]->text().trimmed().toUInt(&ok);
  if (ok && count >= 1 && count <= 1000) m_aRange[static_cast<std::size_t>(group)].count = count;
  m_pMaximum[group]->setEnabled(m_pCount[group]->isEnabled() && ok && count >= 2);
}

bool CFunctionPlotDlg::Plot() {
  // The flag is tested first because processEvents below can deliver another click on OK while a
  // run is under way.
  if (m_bComputing || !TakeControls()) return false;
  WaitCursor wait;
  const BuiltinFunctionRow* row = FindPlottableFunction(m_comboFunction->currentText().toStdString());
  if (!row || m_aRange[0].count < 1) return false;
  m_strExpression = row->description ? QString::fromUtf8(row->description) : QString();
  PlotTable table;
  m_bComputing = true;
  m_bCancelRequested = false;
  try {
    PlotRanges ranges = m_aRange;
    if (PlotNeedsNarrowing(row->kind, ranges)) {
      // If this throws, the handler below empties the table and Plot returns false without
      // touching a window.
      RaiseError("Narrow paramenter range to 2-Axis, please.");
      // Where the error returns, the third argument stays at its minimum.
      ranges[2].count = 1;
    }
    int points = 0;
    // The callback returns true to ask for a stop. It lets events in at every 64th call, so 1000
    // by 1000 points would give 15625 looks at the button.
    table = TabulateFunction(*row, ranges, [this, &points] {
      // The Cancel button is looked at now and then while the points are
      // computed.
      if (++points % kPointsBetweenLooks == 0) QCoreApplication::processEvents();
      return m_bCancelRequested;
    });
  } catch (const CalcError&) {
    table = PlotTable{};
  }
  // Cleared before the early return, so that a failed run does not block the next one.
  m_bComputing = false;
  if (!table.table) return false;

  // The data window is looked up once the points are computed, so that one
  // closed meanwhile is never written to.
  CDataFrame* frame = CurrentOrNewDataFrame();
  // Without a data window the grid and the chart come from the workbench's panes 6 and 7.
  auto* sheet = frame ? frame->m_pSheet : qobject_cast<CRightSheet*>(Workbench().GetOrOpenPane(6));
  if (!sheet) return false;
  CDataFrame::FillGuard guard(frame);
  sheet->ShowMatrix(table.table.get());
  CRightGraph* chart = frame ? frame->m_pGraph : qobject_cast<CRightGraph*>(Workbench().GetPane(7));
  if (chart) {
    // The chart changes are bracketed by the batch mode, which has to be switched off again at the
    // end.
    chart->SetBatch(true);
    chart->SetChartData(*table.values, nullptr, nullptr);
    ChartModel& model = chart->Model();
    model.axes[0].valueLabels.clear();
    model.axes[0].annotationMethod = 0;
    // The option decides which argument runs along the x axis: the row values when it is 1,
    // otherwise the column values.
    const bool byColumn = Workbench().Options().m_generalGraph.w36 == 1;
    const std::vector<double>& xs = byColumn ? table.rowValues : table.columnValues;
    // Points are numbered from 1 here, so xs[0] goes to point 1.
    for (std::size_t i = 0; i < xs.size(); ++i) model.groups[0].SetX(1, static_cast<std::int32_t>(i) + 1, xs[i]);
    model.axes[0].maximumAuto = true;
    model.axes[1].maximumAuto = true;
    chart->SetBatch(false);
  }
  return true;
}

// Does not call QDialog::accept, so the dialog stays open for further plots.
void CFunctionPlotDlg::accept() { Plot(); }

// During a computation Cancel only sets the flag, and the dialog remains; a further Cancel after
// the run hides it. QDialog routes Escape here as well.
void CFunctionPlotDlg::reject() {
  if (m_bComputing) {
    m_bCancelRequested = true;
    return;
  }
  hide();
}

// The event is ignored and the dialog merely hidden, because Plot may still be running on the
// stack and needs the object; the flag makes it stop at its next callback.
void CFunctionPlotDlg::closeEvent(QCloseEvent* event) {
  if (m_bComputing) m_bCancelRequested = true;
  event->ignore();
  hide();
}
