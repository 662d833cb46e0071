/*
 * Implements a form that holds a grid or a chart under a strip with a name box and buttons, and
 * links it to the form in the other pane of its frame. CreateChildControl makes and wires the
 * control; afterwards the event filter and the control's signals turn keys and mouse actions into
 * look-ups, tips, status texts and commands. Whether m_pSheet is set decides which side of the
 * pair a form is. The frame is searched for through the parents at each use, so a form also works
 * without one. Commands are tried on the focused name box, then the form itself, then the grid and
 * last the chart, and updateCommand and handleCommand have to keep the same order.
 */
#include "windows/forms/CSSGraphForm.h"

#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <cstring>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/GuardedDialog.h"
#include "editor/logic/VariableTipText.h"
#include "editor/richtext/CDateTimeDlg.h"
#include "editor/richtext/ColorMenu.h"
#include "editor/tips/InfoTips.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/GraphFormFrame.h"
#include "windows/forms/ShowVariableInWindow.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/SheetCommands.h"

// Size of the grid pane along the splitter when a chart form last collapsed it, shared by all
// forms; 0 means nothing has been saved yet.
int CSSGraphForm::s_nSavedPaneSize = 0;

namespace {

constexpr int kStripHeight = 20;
constexpr int kButtonSize = 16;
// Longer texts in the name box or a cell are neither looked up nor evaluated.
constexpr int kMaxNameLength = 259;
// The texts of the view-data items of the grid's menu, which get the
// name of the variable found in front of them.
const char* const kViewDataTexts[3] = {"查看项目数据(&P)", "查看结果数据(&R)", "查看模型数据(&M)"};

// The First and Last pairs are tested as ranges, and the three view-data ids also serve as indexes
// after kViewProjectData is subtracted (10071 gives 1). The ids inside such a group must therefore
// stay consecutive.
enum FormCommand : int {
  kViewProjectData = 10070,
  kViewResultData = 10071,
  kViewModelData = 10072,
  kGoToDefinition = 10100,
  kBackFromDefinition = 33019,
  kArrangeTopBottom = 10091,
  kArrangeLeftRight = 10092,
  kChartSelection = 33017,
  kShowActiveCell = 51976,
  kCut = 57635,
  kCopy = 57634,
  kPaste = 57637,
  kDelete = 57632,
  kSelectAll = 57642,
  kPrint = 57607,
  kPrintPreview = 57609,
  kPageSetup = 5057,
  kChart3D = 6998,
  kYFromZero = 6999,
  kFirstChartType = 7000,
  kLastChartType = 7004,
  kFirstLegendPlace = 7005,
  kLastLegendPlace = 7010,
  kFirstChartItem = 7011,
  kLastChartItem = 7016,
  kChartProperties = 7017,
  kChartByColumn = 10053,
  kChartByRow = 10054,
  kFirstRegressionOutput = 32980,
  kLastRegressionOutput = 32988,
  kThousands = 5997,
  kMoreDecimals = 5998,
  kFewerDecimals = 5999,
  kColorButton = 6007,
  kDateTime = 5047,
};

// Small pictures of the strip's buttons: a pane maximised or restored,
// panes stacked or side by side, a grid or a chart.
QIcon StripIcon(int kind) {
  QPixmap picture(kButtonSize, kButtonSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QColor(40, 40, 40));
  switch (kind) {
    case 0:  // maximise: one big pane
      p.drawRect(2, 2, 11, 11);
      p.fillRect(3, 3, 10, 3, QColor(0, 0, 128));
      break;
    case 1:  // restore: two panes
      p.drawRect(2, 2, 5, 11);
      p.drawRect(8, 2, 5, 11);
      break;
    case 2:  // stacked: one above the other
      p.drawRect(2, 2, 11, 5);
      p.drawRect(2, 8, 11, 5);
      break;
    case 3:  // side by side
      p.drawRect(2, 2, 5, 11);
      p.drawRect(8, 2, 5, 11);
      p.drawLine(4, 5, 5, 5);
      p.drawLine(10, 5, 11, 5);
      break;
    case 4:  // to the chart
      p.drawPolyline(QPolygon({{2, 12}, {6, 6}, {9, 9}, {13, 3}}));
      break;
    default:  // to the grid
      p.drawRect(2, 2, 11, 11);
      p.drawLine(2, 6, 13, 6);
      p.drawLine(7, 2, 7, 13);
      break;
  }
  return QIcon(picture);
}

}  // namespace

// The search starts at the parent, so the widget itself is not considered, and a null widget gives
// null. The frame interface is a separate base class beside QWidget, which is why dynamic_cast is
// needed to get from the object to it.
GraphFormFrame* FindGraphFormFrame(const QObject* widget) {
  for (const QObject* o = widget ? widget->parent() : nullptr; o; o = o->parent())
    if (auto* frame = dynamic_cast<GraphFormFrame*>(const_cast<QObject*>(o))) return frame;
  return nullptr;
}

CSSGraphForm::CSSGraphForm(QWidget* parent) : QWidget(parent) {
  setObjectName("CSSGraphForm");
  m_pNameBox = new QComboBox(this);
  m_pNameBox->setObjectName(QString("nameBox%1").arg(kNameBoxId));
  m_pNameBox->setEditable(true);
  // Enter must not add the typed text to the list; OnNameBoxEnter decides what happens with it.
  m_pNameBox->setInsertPolicy(QComboBox::NoInsert);
  m_pNameBox->setAccessibleName(QString::fromUtf8("名称框"));
  QFont bold = m_pNameBox->font();
  bold.setPixelSize(12);
  bold.setWeight(QFont::DemiBold);
  m_pNameBox->setFont(bold);
  auto makeButton = [this](int id, const QString& name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString("button%1").arg(id));
    b->setAutoRaise(true);
    b->setIconSize(QSize(kButtonSize, kButtonSize));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(name);
    // The buttons stay hidden until LayoutControls knows the kind of frame.
    b->hide();
    return b;
  };
  m_pMaximize = makeButton(kMaximizeId, QString::fromUtf8("最大化"));
  m_pLayout = makeButton(kLayoutId, QString::fromUtf8("排列图表"));
  m_pToggle = makeButton(kToggleId, QStringLiteral("Sheet And Graph Toggle"));
  connect(m_pMaximize, &QToolButton::clicked, this, &CSSGraphForm::OnMaximizeRestore);
  connect(m_pLayout, &QToolButton::clicked, this, &CSSGraphForm::OnArrange);
  connect(m_pToggle, &QToolButton::clicked, this, &CSSGraphForm::OnToggle);
  // In an editable combo box the keys and mouse moves go to its line edit, so the filter has to
  // watch both of them.
  for (QWidget* w : std::initializer_list<QWidget*>{m_pNameBox, m_pNameBox->lineEdit(), m_pMaximize, m_pLayout,
                                                     m_pToggle}) {
    w->installEventFilter(this);
    w->setMouseTracking(true);
  }
  // Each move over a chart point starts this timer again, so the tip appears only after the
  // pointer has rested for the whole delay.
  m_chartTipTimer.setSingleShot(true);
  connect(&m_chartTipTimer, &QTimer::timeout, this, &CSSGraphForm::ShowChartTip);
}

CSSGraphForm::~CSSGraphForm() {
  // The chart goes first, then the grid and the definition edit. Each is
  // let go of before it is deleted: its parts send events to this form's
  // filter while they are destroyed, and the filter must not look at it
  // then.
  delete std::exchange(m_pGraph, nullptr);
  delete std::exchange(m_pSheet, nullptr);
  delete std::exchange(m_pDefinitionEdit, nullptr);
}

// ---------------------------------------------------------------- children

int CSSGraphForm::CreateChildControl(int id) {
  if (IsGridId(id)) {
    m_pSheet = new CRightSheet(id, this);
    m_pSheet->setObjectName(QString("grid%1").arg(id));
    m_pSheet->ResetSheet();
    WireGrid();
  } else if (IsChartId(id)) {
    m_pGraph = CreateRightGraph(id, rect(), this);
    if (m_pGraph) {
      m_pGraph->setObjectName(QString("chart%1").arg(id));
      WireChart();
    }
  }
  LayoutControls();
  return 0;
}

void CSSGraphForm::WireGrid() {
  // Keys arrive at the grid and mouse events at its viewport, so both are filtered; eventFilter
  // treats either one as being in the grid. Tracking is needed for Hover to see moves without a
  // pressed button.
  m_pSheet->installEventFilter(this);
  m_pSheet->viewport()->installEventFilter(this);
  m_pSheet->viewport()->setMouseTracking(true);
  connect(m_pSheet, &CRightSheet::activeCellShown, this, &CSSGraphForm::ShowActiveCellInNameBox);
  connect(m_pSheet, &CSpreadSheet::selectionChangedByUser, this, &CSSGraphForm::ShowActiveCellInNameBox);
  // The selection figure depends on the modifier keys held at this moment; eventFilter computes it
  // again when Control or Shift is released.
  connect(m_pSheet, &CSpreadSheet::leftButtonUp, this, [this] {
    ShowActiveCellInNameBox();
    SetStatusText(1, m_pSheet->GetSelectionFigure(QApplication::keyboardModifiers()));
  });
  // What the user typed into the active cell shows as soon as it is in.
  connect(m_pSheet, &CSpreadSheet::cellEdited, this, &CSSGraphForm::ShowActiveCellInNameBox);
  connect(m_pSheet, &CSpreadSheet::rightButtonUp, this, &CSSGraphForm::ShowActiveCellInNameBox);
}

void CSSGraphForm::WireChart() {
  m_pGraph->installEventFilter(this);
  m_pGraph->setMouseTracking(true);
  // The callback holds a plain pointer to this form. That works because the form deletes the chart
  // in its own destructor, and with m_pGraph already null there the callback finds nothing to
  // show.
  m_pGraph->onContentChanged = [this] { ShowActiveCellInNameBox(); };
  // The header text follows every change of the chart (its properties, a
  // chart file read into it).
  connect(m_pGraph, &CChart2D::modelChanged, this, &CSSGraphForm::ShowActiveCellInNameBox);
  connect(m_pGraph, &CChart2D::chartMouseDown, this, [this](int, int, int, int) { Activate(); });
  connect(m_pGraph, &CChart2D::chartMouseUp, this, [this](int button, int, int x, int y) {
    if (button == 2) {
      // The flag stays set while the menu call runs, so neither Hover nor a chart tip timer that
      // runs out meanwhile puts a tip over the menu.
      m_bContextMenuActive = 1;
      m_pGraph->ShowContextMenu(m_pGraph->mapToGlobal(QPoint(x, y)), this);
      m_bContextMenuActive = 0;
    }
  });
  connect(m_pGraph, &CChart2D::chartMouseMove, this, [this](int, int, int x, int y) { ChartMouseMove(x, y); });
  connect(m_pGraph, &CChart2D::chartDoubleClick, this, [this] { m_pGraph->ToggleMouseEditing(); });
  connect(m_pGraph, &CChart2D::propertyEditRequested, this, [this] { m_pGraph->EditProperties(); });
}

// ---------------------------------------------------------------- frame

GraphFormFrame* CSSGraphForm::Frame() const { return FindGraphFormFrame(this); }

// A form without a frame counts as kOther, for which LayoutControls hides the whole strip.
GraphFrameKind CSSGraphForm::FrameKind() const {
  GraphFormFrame* frame = Frame();
  return frame ? frame->FrameKind() : GraphFrameKind::kOther;
}

bool CSSGraphForm::IsFrameUpDown() const {
  GraphFormFrame* frame = Frame();
  return frame && frame->IsFrameUpDown();
}

// True means the form has no visible partner beside it: the other pane has size 0, or the form is
// not in a splitter at all. A frame without a chart gives false.
bool CSSGraphForm::IsSplitterPaneHidden() const {
  GraphFormFrame* frame = Frame();
  QSplitter* splitter = frame ? frame->FormSplitter() : nullptr;
  if (!splitter || splitter->indexOf(const_cast<CSSGraphForm*>(this)) < 0) return true;
  if (!frame->FrameGraph()) return false;
  // The partner: pane 1 for the grid form, pane 0 for the chart form.
  const int partner = m_pSheet ? 1 : 0;
  const QList<int> sizes = splitter->sizes();
  return partner < sizes.size() && sizes[partner] < 1;
}

// Gives the linked grid for a chart form in a data or information frame. For the grid form the
// frame's grid is its own, so it gets null and does not fill itself twice.
CRightSheet* CSSGraphForm::GetPartnerSheet() const {
  GraphFormFrame* frame = Frame();
  if (!frame) return nullptr;
  const GraphFrameKind kind = frame->FrameKind();
  if (kind != GraphFrameKind::kData && kind != GraphFrameKind::kInfo) return nullptr;
  CRightSheet* sheet = frame->FrameSheet();
  return sheet == m_pSheet ? nullptr : sheet;
}

CRightGraph* CSSGraphForm::GetPartnerGraph() const {
  GraphFormFrame* frame = Frame();
  if (!frame) return nullptr;
  const GraphFrameKind kind = frame->FrameKind();
  if (kind != GraphFrameKind::kData && kind != GraphFrameKind::kInfo) return nullptr;
  // The information frame's chart counts only while the frame is visible.
  if (kind == GraphFrameKind::kInfo && !window()->isVisible()) return nullptr;
  CRightGraph* graph = frame->FrameGraph();
  return graph == m_pGraph ? nullptr : graph;
}

// Finds the chart form of the information frame, but only while its definition edit is visible;
// callers use a non-null result as the sign that a definition is being shown.
CSSGraphForm* CSSGraphForm::GetInfoChartForm() const {
  GraphFormFrame* frame = Frame();
  if (!frame || frame->FrameKind() != GraphFrameKind::kInfo || !frame->FrameGraph()) return nullptr;
  auto* form = qobject_cast<CSSGraphForm*>(frame->FrameGraph()->parentWidget());
  return form && form->m_pDefinitionEdit && form->m_pDefinitionEdit->isVisible() ? form : nullptr;
}

void CSSGraphForm::UpdatePaneButtonImage() {
  const bool hidden = IsSplitterPaneHidden();
  m_pMaximize->setIcon(StripIcon(hidden ? 1 : 0));
  m_pMaximize->setToolTip(ButtonTip(kMaximizeId));
}

void CSSGraphForm::UpdateLayoutButtonImage() {
  m_pLayout->setIcon(StripIcon(IsFrameUpDown() ? 2 : 3));
  m_pLayout->setToolTip(ButtonTip(kLayoutId));
}

// The texts name what a click will do, not the present state: panes that are stacked offer to be
// set side by side. The picture on the layout button, in contrast, shows the present arrangement.
QString CSSGraphForm::ButtonTip(int id) const {
  switch (id) {
    case kMaximizeId: return QString::fromUtf8(IsSplitterPaneHidden() ? "还原" : "最大化");
    case kLayoutId: return QString::fromUtf8(IsFrameUpDown() ? "左右竖排图表" : "上下平排图表");
    case kToggleId: return QStringLiteral("Sheet And Graph Toggle");
    default: return {};
  }
}

QToolButton* CSSGraphForm::button(int id) const {
  switch (id) {
    case kMaximizeId: return m_pMaximize;
    case kLayoutId: return m_pLayout;
    case kToggleId: return m_pToggle;
    default: return nullptr;
  }
}

// Places the whole form from its size and the kind of its frame. It runs after a child is created
// and on every resize and show, so it must give the same result however often it is called.
void CSSGraphForm::LayoutControls() {
  const GraphFrameKind kind = FrameKind();
  // The height stays 0 for the regression and other frames; the name box is then hidden and the
  // grid or chart starts at the top.
  int strip = 0;
  switch (kind) {
    case GraphFrameKind::kData:
    case GraphFrameKind::kInfo:
      m_pMaximize->show();
      m_pLayout->show();
      m_pToggle->hide();
      UpdatePaneButtonImage();
      UpdateLayoutButtonImage();
      strip = kStripHeight;
      break;
    case GraphFrameKind::kReport:
      m_pMaximize->hide();
      m_pLayout->hide();
      // In a report frame a chart form has the toggle, and a grid has it unless its layout says it
      // is not standalone.
      m_pToggle->setVisible(!(m_pSheet && m_pSheet->Layout().m_bStandalone == 0));
      m_pToggle->setIcon(StripIcon(m_pSheet ? 4 : 5));
      m_pToggle->setToolTip(ButtonTip(kToggleId));
      strip = kStripHeight;
      break;
    case GraphFrameKind::kRegress:
    case GraphFrameKind::kOther:
      m_pMaximize->hide();
      m_pLayout->hide();
      m_pToggle->hide();
      break;
  }
  m_pNameBox->setVisible(strip > 0);
  const int cx = width(), cy = height();
  m_pMaximize->setGeometry(0, 2, kButtonSize + 2, kButtonSize + 2);
  m_pLayout->setGeometry(kButtonSize + 2, 2, kButtonSize + 2, kButtonSize + 2);
  m_pToggle->setGeometry(0, 2, kButtonSize + 2, kButtonSize + 2);
  // Room for two buttons of 18 pixels and a gap of 2 puts the box at 38, also when only the toggle
  // is there. A form 300 wide gives a box of 260 that ends at 298; the box does not get narrower
  // than 40.
  const int boxLeft = 2 * (kButtonSize + 2) + 2;
  m_pNameBox->setGeometry(boxLeft, 0, std::max(40, cx - 34 - boxLeft + 34 - 2), kStripHeight);
  // With the strip of 20 and a form 200 high, the grid starts at 21 with height 179 and the chart
  // gets one pixel less. The lower limit of 0 keeps very small forms from producing negative
  // sizes.
  if (m_pSheet) m_pSheet->setGeometry(1, strip + 1, std::max(0, cx - 2), std::max(0, cy - strip - 1));
  if (m_pGraph) m_pGraph->setGeometry(1, strip + 1, std::max(0, cx - 2), std::max(0, cy - strip - 2));
  if (m_pDefinitionEdit && m_pGraph) m_pDefinitionEdit->setGeometry(m_pGraph->geometry());
}

void CSSGraphForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void CSSGraphForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayoutControls();
}

void CSSGraphForm::Activate() {
  // The frame is told first, so that commands already reach this form when the signal's receivers
  // run.
  if (GraphFormFrame* frame = Frame()) frame->SetActiveForm(this);
  emit activated(this);
}

// ---------------------------------------------------------------- strip

void CSSGraphForm::ShowActiveCellInNameBox() {
  QString text;
  if (m_pSheet) {
    const SheetCells& cells = m_pSheet->Cells();
    const CellValue value = cells.Value(cells.ActiveColumn(), cells.ActiveRow());
    if (value.kind == CellValue::kText) text = QString::fromStdString(value.text);
    else if (value.kind == CellValue::kNumber) text = QString::asprintf("%f", value.number);
  } else if (m_pGraph) {
    text = m_pGraph->GetHeaderText();
  } else {
    return;
  }
  // Text the user is typing is not overwritten when the active cell or the chart changes
  // meanwhile.
  if (!m_pNameBox->lineEdit()->hasFocus()) m_pNameBox->setEditText(text);
}

CVariable* CSSGraphForm::VariableForText(const QString& text) const {
  // Plain names only: pointing at a text never evaluates it.
  const QString name = text.trimmed();
  if (name.isEmpty() || name.size() > kMaxNameLength) return nullptr;
  CUiEvaluation* evaluation = Workbench().Evaluation();
  return evaluation ? evaluation->FindVariableInData(name.toStdString(), Workbench().PriorityData(), 1, 1) : nullptr;
}

// Resolves the text to a variable, reports the outcome in the status bar, and then fills both this
// form's control and its partner. If no variable is found, the grids and charts keep what they
// show.
void CSSGraphForm::OnNameBoxEnter() {
  const QString text = m_pNameBox->currentText();
  if (text.isEmpty() || text.size() > kMaxNameLength) return;
  // Not while the grid or the chart is filled (a question of the fill is
  // open): showing would fill them again under it.
  if ((m_pSheet && m_pSheet->m_bFilling) || (m_pGraph && m_pGraph->m_bFilling)) return;
  if (CRightGraph* partner = GetPartnerGraph(); partner && partner->m_bFilling) return;
  // Enter is the user's command to show what the text names or gives; while
  // a program runs, typed text is not evaluated (that would re-enter the
  // run), names are still found.
  CUiEvaluation* evaluation = Workbench().Evaluation();
  CVariable* variable = nullptr;
  if (evaluation && Workbench().IsCalculationRunning())
    variable = evaluation->FindVariableInData(text.trimmed().toStdString(), Workbench().PriorityData(), 1, 1);
  else if (evaluation)
    variable = evaluation->GetVariableForText(text.toStdString(), Workbench().PriorityData(), 1);
  // The status bar says when the data searched hold no such name (and
  // clears what an earlier look-up or the evaluation left there).
  SetStatusText(0, variable ? QString()
                            : QString::fromStdString(NameNotFoundInDataText(text.trimmed().toStdString(),
                                                                            Workbench().PriorityData())));
  CSSGraphForm* info = GetInfoChartForm();
  if (m_pSheet) {
    if (variable) m_pSheet->ShowVariables({variable});
    if (CRightGraph* partner = GetPartnerGraph()) {
      if (variable) partner->ShowVariables({variable});
    } else if (info) {
      info->ShowDefinitionLine(text);
    }
    return;
  }
  if (!m_pGraph) return;
  // The partner grid is filled before the form's own chart, and it is filled even when a
  // definition is shown in place of the chart.
  if (CRightSheet* partner = GetPartnerSheet(); partner && variable) partner->ShowVariables({variable});
  // When the chart is not shown, the text is treated as the name of a definition and goes to the
  // definition edit.
  if (m_pGraph->IsShown()) {
    if (variable) m_pGraph->ShowVariables({variable});
  } else if (info) {
    info->ShowDefinitionLine(text);
  } else if (m_pDefinitionEdit) {
    ShowDefinitionLine(text);
  }
}

// Fills the edit but does not make it visible; CInfoFrame::ShowDefinitionLine does that.
void CSSGraphForm::ShowDefinitionLine(const QString& name) {
  if (!m_pDefinitionEdit) return;
  m_pNameBox->setEditText(name);
  const QString definition = Workbench().DefinitionText(name);
  // A name without a definition shows as "abc=?". Hover takes the part before the equals sign as
  // the name, so it works on this placeholder too.
  m_pDefinitionEdit->setPlainText(definition.isEmpty() ? name + "=?" : definition);
  m_strDefinitionName = name;
}

void CSSGraphForm::OnMaximizeRestore() {
  InfoTips::Instance().Hide();
  GraphFormFrame* frame = Frame();
  QSplitter* splitter = frame ? frame->FormSplitter() : nullptr;
  // Both sizes are indexed below, so a splitter with fewer than two panes has to be left alone.
  if (!splitter || splitter->count() < 2) return;
  QList<int> sizes = splitter->sizes();
  const int whole = sizes[0] + sizes[1];
  if (m_pSheet) {
    // The grid form: the chart pane is left no room, or takes its room back.
    if (sizes[1] > 0) sizes = {whole, 0};
    else sizes = {whole / 2, whole - whole / 2};
  } else {
    // The chart form: the grid pane's size is kept while it is hidden.
    if (sizes[0] > 0) {
      s_nSavedPaneSize = sizes[0];
      sizes = {0, whole};
    } else {
      // The saved size is used only when it leaves room for the chart. With 300 saved and 250
      // available the panes become 125 and 125.
      const int restored = s_nSavedPaneSize > 0 && s_nSavedPaneSize < whole ? s_nSavedPaneSize : whole / 2;
      sizes = {restored, whole - restored};
    }
  }
  splitter->setSizes(sizes);
  // The picture is derived from the splitter's sizes, so it can be updated only after they are
  // set.
  UpdatePaneButtonImage();
  setFocus();
}

void CSSGraphForm::OnArrange() {
  InfoTips::Instance().Hide();
  // The button takes the same way as the command, so the checks of the frame kind in handleCommand
  // hold for it too.
  handleCommand(IsFrameUpDown() ? kArrangeLeftRight : kArrangeTopBottom);
}

void CSSGraphForm::OnToggle() {
  if (GraphFormFrame* frame = Frame()) frame->ToggleGridChart(this);
}

// A form of the information frame writes to that frame's own status bar; if the frame refuses the
// pane, or for other forms, the text goes to the main window. There every pane other than 0 means
// pane 1.
void CSSGraphForm::SetStatusText(int pane, const QString& text) {
  if (m_bInInfoFrame)
    if (GraphFormFrame* frame = Frame(); frame && frame->SetFrameStatusText(pane, text)) return;
  if (pane == 0) Workbench().SetStatusText(text);
  else Workbench().SetStatusPane1Text(text);
}

// ---------------------------------------------------------------- events

void CSSGraphForm::RightPressOnGrid(const QPoint& viewportPoint) {
  int col = 0, row = 0;
  m_pSheet->CellAt(viewportPoint, col, row);
  // Stored before the header check, because UpdateViewDataItem later reads the cell the menu was
  // opened on from here.
  m_ptMenuCell = QPoint(col, row);
  // A press on a row or column header leaves the selection alone.
  if (col <= 0 || row <= 0) return;
  SheetCells& cells = m_pSheet->Cells();
  // A click on a selected block keeps it; elsewhere it moves the active cell.
  bool keep = false;
  for (const CellBlock& b : cells.Selection()) {
    // A block with -1 in all four places is the whole sheet. As an end, -1 leaves the block open:
    // columns 2 to 3 with rows -1 to -1 contain cell (3, 7), because 7 is above -1 and there is no
    // lower end.
    const bool whole = b.col1 == -1 && b.row1 == -1 && b.col2 == -1 && b.row2 == -1;
    const bool inside = col >= b.col1 && (b.col2 == -1 || col <= b.col2) && row >= b.row1 &&
                        (b.row2 == -1 || row <= b.row2);
    const bool onEdgeRow = row == b.row1 || row == b.row2;
    const bool wholeColumns = b.row1 == -1 && (col == b.col2 || col == 0);
    if (whole || inside || onEdgeRow || wholeColumns) keep = true;
  }
  if (keep) return;
  cells.ClearSelection();
  cells.SetActiveCell(col, row);
  m_pSheet->Refresh();
}

void CSSGraphForm::ShowGridContextMenu(const QPoint& globalPos) {
  // The right press may have moved the active cell, so the name box is brought up to date before
  // the menu opens.
  ShowActiveCellInNameBox();
  m_bContextMenuActive = 1;
  InfoTips::Instance().Hide();
  m_pSheet->ShowContextMenu(globalPos, this);
  m_bContextMenuActive = 0;
}

void CSSGraphForm::ChartMouseMove(int x, int y) {
  const QString text = ChartPointText(QPoint(x, y));
  SetStatusText(1, text);
  if (text != m_strTipText) {
    // A new point: the tip of the old one goes.
    InfoTips::Instance().Hide();
    m_strTipText = text;
  }
  // The status pane has been updated by now, so the readout works even with tips switched off.
  if (text.isEmpty() || !Workbench().TipsOn() || !InfoTips::Instance().Settings().AnyMode()) return;
  m_ptTip = m_pGraph->mapToGlobal(QPoint(x, y));
  // Starting a running timer restarts it. A delay setting of 0 still waits 1000 milliseconds.
  m_chartTipTimer.start(std::max(1, InfoTips::Instance().m_nTipDelaySeconds) * 1000);
}

void CSSGraphForm::ShowChartTip() {
  // The timer may run out after the pointer has left the point or a menu has opened, so both are
  // checked again here.
  if (m_strTipText.isEmpty() || m_bContextMenuActive) return;
  InfoTips::Instance().ShowText(this, m_strTipText, m_ptTip);
}

QString CSSGraphForm::ChartPointText(const QPoint& chartPoint) {
  if (!m_pGraph) return {};
  const QString text = m_pGraph->PointReadoutText(chartPoint);
  // No point under the pointer: no cross-hair (a level line at zero would
  // stay drawn over the chart).
  if (text.isEmpty()) m_pGraph->HideCrossHair();
  return text;
}

// Headers, numbers and empty cells give an empty string, which VariableForText turns into no
// variable.
QString CSSGraphForm::GetTextUnderMouse(const QPoint& viewportPoint) const {
  if (!m_pSheet) return {};
  int col = 0, row = 0;
  m_pSheet->CellAt(viewportPoint, col, row);
  if (col <= 0 || row <= 0) return {};
  const CellValue value = m_pSheet->Cells().Value(col, row);
  return value.kind == CellValue::kText ? QString::fromStdString(value.text) : QString();
}

// A variable named by the cell's text comes first. Otherwise the selected numbers themselves can
// serve as a variable, provided chart tips are on and the grid's linked chart is not shown.
CVariable* CSSGraphForm::GetVariableUnderMouse(const QPoint& viewportPoint) {
  if (!m_pSheet) return nullptr;
  if (CVariable* named = VariableForText(GetTextUnderMouse(viewportPoint))) return named;
  if (m_pSheet->m_pGraph && m_pSheet->m_pGraph->IsShown()) return nullptr;
  if (!InfoTips::Instance().Settings().tipGraph) return nullptr;
  // With chart tips the selection itself is charted, when the pointer is
  // on it (or the grid has no block).
  const SheetCells& cells = m_pSheet->Cells();
  int col = 0, row = 0;
  m_pSheet->CellAt(viewportPoint, col, row);
  const std::vector<CellBlock>& blocks = cells.Selection();
  bool onSelection = blocks.empty();
  // A block that is open to the right or downwards counts as hit wherever the pointer is. With two
  // or more blocks onSelection stays false and nothing is returned.
  if (blocks.size() == 1) {
    const CellBlock& b = blocks.front();
    onSelection = (b.col2 == -1 || b.row2 == -1) ||
                  (col >= b.col1 && col <= b.col2 && row >= b.row1 && row <= b.row2);
  }
  if (!onSelection) return nullptr;
  std::unique_ptr<Matrix> m = MakeSelectionMatrix(cells);
  if (!m) return nullptr;
  // One variable is made on first need and reused. Its address stays the same for the life of the
  // form, but each call replaces its value, so a caller must not keep the value.
  if (!m_pSelectionVariable) {
    m_pSelectionVariable = std::make_unique<CVariable>();
    m_pSelectionVariable->m_strName = "Selection";
    m_pSelectionVariable->m_nKind = tok::MATRIX_NAME;
  }
  // The matrix is released into the stored value, so it is not freed when this function ends.
  m_pSelectionVariable->StoreValue(VariableValue(m.release()));
  return m_pSelectionVariable.get();
}

// Finds the name and the variable for the pointer's place, updates the status bar, and then shows
// the kind of tip the settings ask for. The watched object decides where the name comes from.
void CSSGraphForm::Hover(QObject* watched, const QPoint& globalPos) {
  InfoTips& tips = InfoTips::Instance();
  // Nothing changes while the pointer is near the tip window, so the tip is not hidden as the
  // pointer moves towards it.
  if (m_bContextMenuActive || tips.IsCursorNearTipWindow()) return;
  const TipSettings settings = tips.Settings();
  QString name;
  CVariable* variable = nullptr;
  if (watched == m_pNameBox || watched == m_pNameBox->lineEdit()) {
    name = m_pNameBox->currentText();
    variable = VariableForText(name);
  } else if (m_pDefinitionEdit && watched == m_pDefinitionEdit->viewport()) {
    // The name is the part of the first line before the first equals sign: "a=b+c" gives "a".
    name = m_pDefinitionEdit->toPlainText().section('\n', 0, 0).section('=', 0, 0).trimmed();
    variable = VariableForText(name);
  } else if (m_pSheet && watched == m_pSheet->viewport()) {
    const QPoint at = m_pSheet->viewport()->mapFromGlobal(globalPos);
    name = GetTextUnderMouse(at);
    variable = GetVariableUnderMouse(at);
  } else {
    return;  // the strip's buttons have their own tooltips
  }
  if (variable) SetStatusText(0, QString::fromStdString(GetVariableSummary(variable, settings)));
  else SetStatusText(0, QString());
  const QString shownName = variable ? QString::fromStdString(variable->GetName()) : QString();
  // The tip stays while the pointer moves within the same variable and goes when the name changes
  // or nothing is found. Names are compared without regard to case.
  if (!variable || shownName.compare(m_strLastTipName, Qt::CaseInsensitive) != 0) {
    if (tips.IsShowing()) tips.Hide();
  }
  if (!Workbench().TipsOn() || !settings.AnyMode()) return;
  // Definition tips need just a name, so they work for text that names no variable, and they take
  // precedence over the value tips below.
  if (settings.tipDefine) {
    if (!name.trimmed().isEmpty()) tips.HoverDefinition(this, name.trimmed(), globalPos);
    return;
  }
  if (!variable) return;
  m_strLastTipName = shownName;
  // The selection's variable is the form's own: the tip finds it again here.
  if (variable == m_pSelectionVariable.get()) {
    CVariable* own = variable;
    tips.Hover(this, variable, globalPos, [own] { return own; });
  } else {
    tips.Hover(this, variable, globalPos);
  }
}

// Receives the events of the strip, the grid, the chart and the definition edit before they do.
// Returning true keeps an event from its receiver; cases that merely observe break out and let it
// pass.
bool CSSGraphForm::eventFilter(QObject* watched, QEvent* event) {
  const bool inGrid = m_pSheet && (watched == m_pSheet || watched == m_pSheet->viewport());
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // F8 in the grid charts its selection: the grid takes the key before
      // the main window's F8 (the chart tip at the pointer) can.
      auto* key = static_cast<QKeyEvent*>(event);
      // The keypad flag is masked out, so that it does not count as a modifier here.
      if (inGrid && key->key() == Qt::Key_F8 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool inNameBox = watched == m_pNameBox || watched == m_pNameBox->lineEdit();
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Enter never reaches the grid; in the name box it shows the text.
        if (inNameBox) OnNameBoxEnter();
        return inNameBox || inGrid;
      }
      // Forgetting the last name after F7, F8 or F9 makes the next Hover treat the variable as a
      // new one; other keys hide the tip at once.
      if (key->key() == Qt::Key_F7 || key->key() == Qt::Key_F8 || key->key() == Qt::Key_F9) m_strLastTipName.clear();
      else InfoTips::Instance().Hide();
      // Runs as the command 33017 so that the key and the command share one path. The key is used
      // up even if the command does nothing.
      if (key->key() == Qt::Key_F8 && key->modifiers() == Qt::NoModifier && m_pSheet) {
        handleCommand(kChartSelection);
        return true;
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (inGrid) {
        // The figure shown depends on Control and Shift, so releasing one of them calls for a new
        // one.
        if (key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift)
          SetStatusText(1, m_pSheet->GetSelectionFigure(key->modifiers()));
        ShowActiveCellInNameBox();
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      InfoTips::Instance().Hide();
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (inGrid && watched == m_pSheet->viewport()) {
        // The form must be the frame's active one before a menu opens or a command is sent,
        // because the frame forwards commands to that form.
        Activate();
        if (mouse->button() == Qt::RightButton) {
          RightPressOnGrid(mouse->position().toPoint());
          return true;  // the selection stays as the menu finds it
        }
      }
      break;
    }
    case QEvent::ContextMenu:
      if (inGrid) {
        ShowGridContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      break;
    case QEvent::MouseMove:
      // Moves over the chart are left out here, since they arrive through its chartMouseMove
      // signal and go to ChartMouseMove.
      if (watched != m_pGraph) Hover(watched, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      break;
    case QEvent::Leave:
      // The pointer left the chart: its cross-hair and readout go.
      if (m_pGraph && watched == m_pGraph) {
        m_pGraph->HideCrossHair();
        // A waiting tip must not appear after the pointer has left. The status pane is cleared
        // only if a readout was there, so a selection figure survives.
        m_chartTipTimer.stop();
        if (!m_strTipText.isEmpty()) SetStatusText(1, QString());
        m_strTipText.clear();
      }
      break;
    case QEvent::ToolTip:
      if (watched == m_pMaximize || watched == m_pLayout || watched == m_pToggle) {
        // The tip text is made at this moment from the state of the panes; returning true keeps
        // the button from showing a second one.
        const int id = watched == m_pMaximize ? kMaximizeId : watched == m_pLayout ? kLayoutId : kToggleId;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ButtonTip(id), static_cast<QWidget*>(watched));
        return true;
      }
      break;
    default:
      break;
  }
  if (watched == m_pNameBox && event->type() == QEvent::MouseButtonPress) {
    m_strNameBoxText = m_pNameBox->currentText();
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- commands

void CSSGraphForm::UpdateViewDataItem(int id, CommandState& state) {
  const int slot = id - kViewProjectData;
  state.enabled = false;
  state.text = QString::fromUtf8(kViewDataTexts[slot]);
  // Cleared before the early return below, so a variable found for an earlier cell cannot be shown
  // by mistake.
  m_pViewDataVar[static_cast<std::size_t>(slot)] = nullptr;
  if (!m_pSheet) return;
  const CellValue value = m_pSheet->Cells().Value(m_ptMenuCell.x(), m_ptMenuCell.y());
  const std::string text = value.kind == CellValue::kText ? value.text : std::string();
  CUiEvaluation* evaluation = Workbench().Evaluation();
  CSymbolHouse* house = evaluation && !text.empty() ? evaluation->GetDataSymbolHouse(slot, -1) : nullptr;
  CVariable* variable = house ? house->GetVariable(text) : nullptr;
  m_pViewDataVar[static_cast<std::size_t>(slot)] = variable;
  if (!variable) return;
  // A variable that is found puts its name in quotes before the caption, even if the item then
  // stays disabled because there is no value or the table has three or four dimensions.
  state.text = "\"" + QString::fromStdString(variable->GetName()) + "\" " + state.text;
  state.enabled = variable->HasValue() && variable->m_nKind != tok::C3DTABLE_NAME &&
                  variable->m_nKind != tok::C4DTABLE_NAME;
}

void CSSGraphForm::ShowViewData(int id) {
  CVariable* variable = m_pViewDataVar[static_cast<std::size_t>(id - kViewProjectData)];
  // The three pointers are dropped before the window opens, so they serve one choice only; the
  // next update of the menu looks the variables up again.
  m_pViewDataVar = {};
  if (variable && variable->HasValue()) ShowVariableInWindow(variable);
}

// True means the command belongs to the chart, even when it is disabled at the moment. False lets
// the caller look elsewhere.
bool CSSGraphForm::UpdateChartCommand(int id, CommandState& state) {
  if (!m_pGraph) return false;
  if (id >= kFirstChartType && id <= kLastChartType) {
    m_pGraph->UpdateChartTypeUI(id, state);
    return true;
  }
  if (id >= kFirstLegendPlace && id <= kLastLegendPlace) {
    m_pGraph->UpdateLegendPositionUI(id, state);
    return true;
  }
  if ((id >= kFirstChartItem && id <= kLastChartItem) || id == kChartByColumn || id == kChartByRow) {
    m_pGraph->UpdateChartItemUI(id, state);
    return true;
  }
  // Nothing changes the chart while a fill of it waits on a question.
  switch (id) {
    case kChart3D:
      state.checkable = true;
      state.checked = m_pGraph->m_b3D != 0;
      state.enabled = !m_pGraph->m_bFilling;
      return true;
    case kYFromZero:
      state.checkable = true;
      state.checked = m_pGraph->m_bYFromZero != 0;
      state.enabled = !m_pGraph->m_bFilling;
      return true;
    case kChartProperties:
      state.enabled = !m_pGraph->m_bFilling;
      return true;
    case kCopy:
    case kPrint:
    case kPrintPreview:
    case kPageSetup:
      // Copying and printing do not alter the chart, so their state is left as the caller set it,
      // also during a fill.
      return true;
    default:
      return false;
  }
}

bool CSSGraphForm::HandleChartCommand(int id) {
  if (!m_pGraph) return false;
  // During a fill the commands that would change the chart are reported as handled but do nothing:
  // 7003 lies between 6998 and 7017 and gives true. Ids foreign to the chart still give false, and
  // copying and printing go on below.
  if (m_pGraph->m_bFilling && id != kCopy && id != kPrint && id != kPrintPreview && id != kPageSetup)
    return (id >= kChart3D && id <= kChartProperties) || id == kChartByColumn || id == kChartByRow;
  if (id >= kFirstChartType && id <= kLastChartType) {
    m_pGraph->SetChartType(id);
    return true;
  }
  if (id >= kFirstLegendPlace && id <= kLastLegendPlace) {
    m_pGraph->SetLegendPosition(id);
    return true;
  }
  if ((id >= kFirstChartItem && id <= kLastChartItem) || id == kChartByColumn || id == kChartByRow) {
    m_pGraph->ToggleChartItem(id);
    return true;
  }
  switch (id) {
    case kChart3D:
      m_pGraph->Set3D(!m_pGraph->m_b3D);
      // Copied after Set3D, so the options hold the new state and not the one before the switch.
      if (m_pGraph->m_pOptions) m_pGraph->m_pOptions->w100 = m_pGraph->m_b3D;
      return true;
    case kYFromZero: m_pGraph->SetYFromZero(!m_pGraph->m_bYFromZero); return true;
    case kChartProperties: m_pGraph->EditProperties(); return true;
    case kCopy: m_pGraph->CopyToClipboard(); return true;
    case kPrint: m_pGraph->Print(); return true;
    case kPrintPreview: m_pGraph->PrintPreview(); return true;
    case kPageSetup: m_pGraph->PageSetup(); return true;
    default: return false;
  }
}

bool CSSGraphForm::updateCommand(int id, CommandState& state) {
  // The name box's editing commands while the focus is in it.
  const bool inNameBox = m_pNameBox->lineEdit()->hasFocus();
  if (inNameBox && (id == kCut || id == kCopy || id == kPaste || id == kDelete)) {
    // Cut, copy and delete need selected text; paste is offered without looking at the clipboard.
    state.enabled = id == kPaste || m_pNameBox->lineEdit()->hasSelectedText();
    return true;
  }
  if (id >= kViewProjectData && id <= kViewModelData) {
    UpdateViewDataItem(id, state);
    return true;
  }
  if (id >= kFirstRegressionOutput && id <= kLastRegressionOutput) {
    CVariable* regression = nullptr;
    // The variable may have been deleted elsewhere since the output was made, so the pointer is
    // checked with isLiveVariable before it counts. The chart's variable is preferred to the
    // grid's, in the same order as in handleCommand.
    if (m_pGraph && m_pGraph->m_pRegressVariable && m_pGraph->isLiveVariable &&
        m_pGraph->isLiveVariable(m_pGraph->m_pRegressVariable))
      regression = m_pGraph->m_pRegressVariable;
    else if (m_pSheet && m_pSheet->m_pRegressVariable && m_pSheet->isLiveVariable &&
             m_pSheet->isLiveVariable(m_pSheet->m_pRegressVariable))
      regression = m_pSheet->m_pRegressVariable;
    state.enabled = regression != nullptr;
    state.checkable = true;
    state.checked = regression && ((m_pGraph && m_pGraph->m_nRegressOutput == id) ||
                                   (!m_pGraph && m_pSheet && m_pSheet->m_nRegressCommand == id));
    return true;
  }
  switch (id) {
    case kArrangeTopBottom:
    case kArrangeLeftRight: {
      const GraphFrameKind kind = FrameKind();
      state.enabled = kind != GraphFrameKind::kRegress;
      state.checkable = true;
      // Exactly one of the two is checked: in a stacked frame 10091 compares true with true and
      // 10092 compares false with true.
      state.checked = (id == kArrangeTopBottom) == IsFrameUpDown();
      return true;
    }
    case kGoToDefinition: {
      QString name = m_pSheet ? m_pSheet->GetActiveCellText() : QString();
      // For "a=b+c" the name is "a". An equals sign in the first place does not cut, so that text
      // is kept whole. handleCommand uses the same rule, so the item is enabled for the name that
      // will be jumped to.
      if (const int eq = name.indexOf('='); eq >= 1) name = name.left(eq);
      name = name.trimmed();
      state.enabled = !name.isEmpty() && !Workbench().DefinitionText(name).isEmpty();
      return true;
    }
    case kBackFromDefinition:
      return true;
    case kShowActiveCell:
      return true;
    case kColorButton:
      return true;
    case kMoreDecimals:
    case kFewerDecimals:
    case kThousands:
      if (m_pSheet) return m_pSheet->updateCommand(id, state);
      state.enabled = m_pGraph != nullptr;
      return m_pGraph != nullptr;
    case kDateTime:
      state.enabled = m_pSheet != nullptr;
      return true;
    default:
      break;
  }
  if (id >= kFirstColorId && id <= kAutomaticColorId) return true;
  // The grid is asked before the chart, as in handleCommand.
  if (m_pSheet && m_pSheet->updateCommand(id, state)) return true;
  return UpdateChartCommand(id, state);
}

bool CSSGraphForm::handleCommand(int id) {
  QLineEdit* edit = m_pNameBox->lineEdit();
  // While the name box has the focus the editing commands must act on its text; further down they
  // would be offered to the grid or the chart instead.
  if (edit->hasFocus()) {
    switch (id) {
      case kCut: edit->cut(); return true;
      case kCopy: edit->copy(); return true;
      case kPaste: edit->paste(); return true;
      case kDelete: edit->del(); return true;
      default: break;
    }
  }
  if (id >= kViewProjectData && id <= kViewModelData) {
    ShowViewData(id);
    return true;
  }
  if (id >= kFirstRegressionOutput && id <= kLastRegressionOutput) {
    if (m_pGraph && m_pGraph->m_pRegressVariable && m_pGraph->isLiveVariable &&
        m_pGraph->isLiveVariable(m_pGraph->m_pRegressVariable)) {
      // The chosen output is remembered before it is shown, and updateCommand uses it for the
      // check mark. Without a live variable nothing happens, but the command still counts as
      // handled.
      m_pGraph->m_nRegressOutput = id;
      m_pGraph->ShowRegressionOutput(m_pGraph->m_pRegressVariable, id);
    } else if (m_pSheet && m_pSheet->m_pRegressVariable && m_pSheet->isLiveVariable &&
               m_pSheet->isLiveVariable(m_pSheet->m_pRegressVariable)) {
      m_pSheet->m_nRegressCommand = id;
      m_pSheet->ShowRegressionOutput(m_pSheet->m_pRegressVariable, id);
    }
    return true;
  }
  if (id >= kFirstColorId && id <= kAutomaticColorId) {
    const ColorRef colour = ColorRefOf(GetMenuColor(id));
    // The colour becomes the background in a grid form; a chart takes it only once it has options.
    if (m_pSheet) m_pSheet->SetBackColour(colour);
    else if (m_pGraph && m_pGraph->m_pOptions) m_pGraph->SetColor(colour);
    return true;
  }
  switch (id) {
    case kArrangeTopBottom:
    case kArrangeLeftRight: {
      GraphFormFrame* frame = Frame();
      if (!frame) return true;
      const GraphFrameKind kind = frame->FrameKind();
      // Other kinds of frame cannot be rearranged, yet the command is reported as handled so that
      // it is not tried elsewhere.
      if (kind != GraphFrameKind::kData && kind != GraphFrameKind::kInfo) return true;
      if (id == kArrangeTopBottom) frame->OnArrangeTopBottom();
      else frame->OnArrangeLeftRight();
      return true;
    }
    case kGoToDefinition: {
      QString name = m_pSheet ? m_pSheet->GetActiveCellText() : QString();
      if (const int eq = name.indexOf('='); eq >= 1) name = name.left(eq);
      Workbench().JumpToDefinition(name.trimmed(), 0);
      return true;
    }
    case kBackFromDefinition:
      Workbench().SendCommand(kBackFromDefinition);
      return true;
    case kShowActiveCell:
      ShowActiveCellInNameBox();
      return true;
    case kColorButton: {
      // The menu opens under the visible toolbar button of this command, or at the form's corner
      // when there is none.
      QPoint at = mapToGlobal(QPoint(0, 0));
      if (QAction* act = Workbench().Action(kColorButton))
        for (QObject* object : act->associatedObjects())
          if (auto* b = qobject_cast<QToolButton*>(object); b && b->isVisible()) {
            at = b->mapToGlobal(b->rect().bottomLeft());
            break;
          }
      // A non-zero result is a colour command, which goes through this function again to be
      // applied; 0 means nothing was chosen.
      if (const int chosen = CColorPopupMenu::Track(false, this, at)) handleCommand(chosen);
      return true;
    }
    case kMoreDecimals:
    case kFewerDecimals:
      if (m_pSheet) return m_pSheet->handleCommand(id);
      // A chart has no decimals command of its own to run here, so it is just redrawn.
      if (m_pGraph) m_pGraph->Refresh();
      return true;
    case kThousands:
      return m_pSheet && m_pSheet->handleCommand(id);
    case kDateTime: {
      if (!m_pSheet) return true;
      GuardedDialog<CDateTimeDlg> dialog(this);
      if (dialog.Exec() != QDialog::Accepted) return true;
      SheetCells& cells = m_pSheet->Cells();
      // The active cell is read after the dialog has closed, so the text goes to the cell that is
      // active then. A block with equal corners stands for this one cell.
      const int col = cells.ActiveColumn(), row = cells.ActiveRow();
      // The type and the value are both set to text before CellsChanged reports the cell, so
      // whoever reacts to it finds the finished content.
      cells.SetCellType({col, row, col, row}, CellType::kText);
      cells.SetValue(col, row, CellValue::Text(dialog->m_strSel.toStdString()));
      m_pSheet->CellsChanged({col, row, col, row});
      return true;
    }
    default:
      break;
  }
  // If the grid does not take the command, it is still offered to the chart code, which returns
  // false for a form without a chart.
  if (m_pSheet && m_pSheet->handleCommand(id)) return true;
  return HandleChartCommand(id);
}

// ---------------------------------------------------------------- format bar

CharFormatRecord CSSGraphForm::formatBarGetFormat() {
  CharFormatRecord format;
  QFont font;
  if (m_pSheet) font = m_pSheet->font();
  else if (m_pGraph && m_pGraph->m_pOptions) font = QFont(QString::fromUtf8(m_pGraph->m_pOptions->faceName),
                                                          std::max(1, static_cast<int>(m_pGraph->m_pOptions->fontSize)));
  else return format;
  format.dwMask = cfm::kFace | cfm::kCharSet | cfm::kSize;
  SetFaceName(format.szFaceName, sizeof format.szFaceName, font.family().toUtf8().constData());
  format.bCharSet = 1;
  // The height is in twentieths of a point: 12 points give 240.
  format.yHeight = static_cast<int>(font.pointSizeF() * 20);
  return format;
}

// The format goes to one control only, the grid if there is one.
void CSSGraphForm::formatBarSetFormat(const CharFormatRecord& format) {
  if (m_pSheet) m_pSheet->SetSheetFont(format);
  else if (m_pGraph) m_pGraph->SetFonts(format);
}

void CSSGraphForm::formatBarNotify(int code) {
  // Return and Escape in the format bar give the keyboard back to the grid or chart; other
  // notifications are ignored.
  if (code == kReturn || code == kEscape) {
    if (m_pSheet) m_pSheet->setFocus();
    else if (m_pGraph) m_pGraph->setFocus();
  }
}
