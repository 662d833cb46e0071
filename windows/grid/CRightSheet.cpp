/*
 * Connects a spreadsheet widget with the layout object that fills its cells, and runs the grid's
 * menu and key commands. The display methods mostly pass through RunLayout, which rereads the
 * settings, raises m_bFilling against user changes and repaints at the end, while the layout calls
 * back through hooks for windows, titles and errors. Commands enter at handleCommand, which runs
 * RunCommand and then reports user changes; updateCommand gives the matching menu states. Cell
 * coordinates count from 1, and -1 as an end means the last row or column.
 */
#include "windows/grid/CRightSheet.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/InfoTipSource.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/WaitCursor.h"
#include "editor/logic/RegressionOutput.h"
#include "eval/PeriodHelpers.h"
#include "editor/logic/RichFormats.h"
#include "editor/tips/InfoTips.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/OutputLines.h"
#include "matrix/Matrix.h"
#include "matrix/ReportFormat.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "windows/chart/CRightGraph.h"
#include "windows/chart/ChartMenus.h"
#include "windows/chart/CommandMenu.h"
#include "windows/grid/SheetTableModel.h"
#include "windows/logic/SheetCommands.h"

namespace {

constexpr int kDataFramePane = 5;
constexpr int kVariableListPane = 2;

// Commands of the grid (menu 182 and the keys of a grid).
enum GridCommand : int {
  kCmdReportFormatFirst = 33001,
  kCmdReportFormatLast = 33010,
  kCmdReportSettings = 33030,
  kCmdInsertRowBefore = 33014,
  kCmdInsertRowAfter = 33015,
  kCmdDeleteRow = 33016,
  kCmdChartSelection = 33017,
  kCmdTraceEquation = 33020,
  kCmdCancelTrace = 33021,
  kCmdFreeze = 10069,
  kCmdDelete = 57632,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdSelectAll = 57642,
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
  kCmdPageSetup = 5057,
  kCmdSeparator = 5997,
  kCmdMoreDecimals = 5998,
  kCmdFewerDecimals = 5999,
  kCmdFirstColour = 6010,
  kCmdLastColour = 6026,
};

// The colours of the colour menu 6010-6026 (6026 automatic).
SheetColor MenuColour(int id) {
  static const SheetColor colours[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                       0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                       0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // Ids 6010 to 6025 index the table directly, so 6013 gives entry 3, 0x008080; 6026 falls past
  // its end and gets the automatic colour.
  const int i = id - kCmdFirstColour;
  if (i >= 0 && i < 16) return colours[i];
  return kAutoColor;
}

// This default tests for null alone and cannot tell whether a variable has been deleted, so an
// owner whose variables may go away has to replace isLiveVariable.
bool DefaultIsLive(const CVariable* variable) { return variable != nullptr; }

}  // namespace

namespace {

// The grid's viewport (and those of its frozen rows and columns), the
// widget under the pointer: the tip keys of the workbench ask it for a tip,
// and it asks its grid.
class SheetViewport : public QWidget, public InfoTipSource {
 public:
  explicit SheetViewport(CRightSheet* sheet) : QWidget(sheet), m_pSheet(sheet) {}
  void ShowInfoTip(int kind) override { m_pSheet->ShowSheetInfoTip(kind); }

 private:
  // Kept apart from the parent, because Qt makes the view that uses the viewport its parent, and
  // for a frozen pane that view is not the sheet.
  CRightSheet* m_pSheet;
};

}  // namespace

// The base class is built first, so Cells() is ready for the layout to work on. The hooks are set
// before ResetSheet, the first call into the layout.
CRightSheet::CRightSheet(int controlId, QWidget* parent)
    : CSpreadSheet(parent), m_nControlId(controlId), m_layout(Cells()) {
  setViewport(new SheetViewport(this));
  setObjectName(QStringLiteral("grid%1").arg(controlId));
  isLiveVariable = DefaultIsLive;
  m_layout.hooks.showActiveCell = [this]() { ShowActiveCell(); };
  m_layout.hooks.broughtForward = [this]() { BringDataWindowForward(); };
  m_layout.hooks.activeCellChanged = [this]() { emit activeCellShown(); };
  m_layout.hooks.recentNames = [](const std::vector<CVariable*>& vars) {
    auto* recent = dynamic_cast<RecentNamesList*>(Workbench().GetPane(kVariableListPane));
    if (!recent) return;
    // Walking backwards adds the first variable last: A, B, C go in as C, B, A. Null entries are
    // skipped.
    for (auto it = vars.rbegin(); it != vars.rend(); ++it)
      if (*it) recent->AddHistoryEntry(**it);
  };
  m_layout.hooks.projectTitles = []() -> const std::vector<std::string>* {
    CSymbolHouse* house = Workbench().ProjectData();
    return house ? &house->m_aAttributeTitles : nullptr;
  };
  // During a run with a non-silent environment the message goes to the error report and the hook
  // returns true; otherwise the user hears a beep and it returns false. The grid is shown first in
  // either case.
  m_layout.hooks.outOfRange = [this](const std::string& message) {
    show();
    CEnvironment* env = CurrentEnvironment();
    if (Process().runFlag && env && !env->m_bSilent) {
      ReportErrorF(*env, "%s", message.c_str());
      return true;
    }
    QApplication::beep();
    return false;
  };
  ResetSheet();
  connect(this, &CSpreadSheet::cellEdited, this, [this]() {
    // A hand edit ends the fresh state, just as Paste does.
    m_layout.m_bFresh = false;
    emit changedByUser();
  });
}

CRightSheet::~CRightSheet() = default;

// Copies the workbench options into the layout, so a changed option takes effect at the next
// layout or output call. Decimals are forced into 0 to 12: a stored 15 is used as 12.
void CRightSheet::ReadSettings() {
  const CAppOptions& o = Workbench().Options();
  SheetSettings& s = m_layout.settings;
  s.decimals = std::clamp(o.m_sheetOptions.w0, 0, 12);
  s.separator = o.m_sheetOptions.w8 != 0;
  s.rowWise = o.m_sheetOptions.w72 != 0;
  s.growOption = o.m_iGrowRate;
  s.levelIndex = o.m_iLevelIndex;
  TimePeriod period;
  s.commonPeriodOn = Workbench().CommonTimePeriod(period);
  s.commonPeriod = period;
}

// Runs a layout callable between one setup and one teardown and returns its result. The old
// filling flag is saved rather than assumed false, so a nested call does not reopen the grid to
// changes while the outer one is still filling.
template <class F>
auto CRightSheet::RunLayout(F&& layout) -> decltype(layout()) {
  WaitCursor wait;
  ReadSettings();
  // A new layout drops the regression-output state; ShowRegressionOutput therefore sets it again
  // after its own RunLayout has returned.
  m_bRegressOutput = 0;
  const bool wasFilling = m_bFilling;
  m_bFilling = true;
  SetRedraw(false);
  // The destructor does the teardown once the return value is formed, and also when the layout
  // throws. Refresh comes before redrawing is turned on, so no half-updated view is painted, and
  // ShowActiveCell comes last, with the new size in place.
  struct Restore {
    CRightSheet* sheet;
    bool filling;
    ~Restore() {
      sheet->m_bFilling = filling;
      sheet->Refresh();
      sheet->SetRedraw(true);
      sheet->ShowActiveCell();
    }
  } restore{this, wasFilling};
  return layout();
}

void CRightSheet::BringDataWindowForward() {
  if (!m_layout.m_bStandalone) return;
  auto* frame = qobject_cast<QMdiSubWindow*>(Workbench().GetPane(kDataFramePane));
  // The frame found must hold this very grid, so a grid in another window does not raise the data
  // window. A frame that is already active is left alone, and a minimized one is restored before
  // it is activated.
  if (!frame || !frame->isAncestorOf(this)) return;
  QMdiArea* area = frame->mdiArea();
  if (area && area->activeSubWindow() == frame) return;
  if (frame->isMinimized()) frame->showNormal();
  if (area) area->setActiveSubWindow(frame);
}

// ---------------------------------------------------------------- layouts

void CRightSheet::ResetSheet() {
  const SheetOptions& o = Workbench().Options().m_sheetOptions;
  // The face name sits in a fixed array that may lack a closing zero, so strnlen bounds the read.
  // After the next steps "Arial (x)" is "Arial", and a name without "(" stays whole, since npos
  // takes the full string.
  std::string face(o.faceName, strnlen(o.faceName, sizeof o.faceName));
  // The face name is the part before "(" without trailing blanks.
  face = face.substr(0, face.find('('));
  while (!face.empty() && face.back() == ' ') face.pop_back();
  m_layout.ResetSheet();
  // A stored size of zero or below becomes 10.
  CSpreadSheet::SetSheetFont(SheetFont{face, static_cast<float>(o.fontSize > 0 ? o.fontSize : 10), o.charSet});
  Refresh();
}

int CRightSheet::ShowMatrix(const Matrix* m, const std::vector<std::string>* titles, const std::string* format, int share) {
  return RunLayout([&]() { return m_layout.ShowMatrix(m, titles, format, share); });
}

int CRightSheet::ShowMatrixInCommonPeriod(const Matrix* m) {
  return RunLayout([&]() {
    // The cut copy must live until the layout has returned, as the layout gets a plain pointer. It
    // is made just for a labelled matrix whose period differs from the common one; when no copy
    // results, the matrix is shown whole.
    std::unique_ptr<Matrix> cut;
    if (m && m->labels() && m_layout.settings.commonPeriodOn &&
        m_layout.settings.commonPeriod.IsDifferent(m->labels()->m_TimePeriod))
      cut = CutMatrixByTime(m, m_layout.settings.commonPeriod);
    return m_layout.ShowMatrix(cut ? cut.get() : m, nullptr);
  });
}

int CRightSheet::ShowVariables(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles, bool join,
                               const std::string* format, int share) {
  return RunLayout([&]() { return m_layout.ShowVariables(vars, titles, join, format, share); });
}

int CRightSheet::ShowOneVariable(const std::vector<std::string>* titles, CVariable* var) {
  return RunLayout([&]() { return m_layout.ShowOneVariable(titles, var); });
}

bool CRightSheet::ShowScalars(const std::vector<CVariable*>& vars) {
  return RunLayout([&]() { return m_layout.ShowScalars(vars); }) != 0;
}

void CRightSheet::ShowScalar(const CVariable& var) {
  RunLayout([&]() {
    m_layout.ShowScalar(var);
    return 1;
  });
}

void CRightSheet::ShowCovariance(const CovarianceCorrelation& object) {
  RunLayout([&]() {
    m_layout.ShowCovariance(object);
    return 1;
  });
}

void CRightSheet::PutOutputText(const QString& text) {
  ReadSettings();
  // The old size tells whether the output changed the sheet's extent. If it did, the view needs a
  // full Refresh; otherwise one row is repainted. The output row counts from 0, so output row 4 is
  // cell row 5.
  const int rows = Cells().RowCount(), cols = Cells().ColumnCount();
  m_layout.PutOutputText(text.toStdString());
  if (rows != Cells().RowCount() || cols != Cells().ColumnCount()) Refresh();
  else CellsChanged({1, m_layout.m_nOutputRow + 1, -1, m_layout.m_nOutputRow + 1});
}

void CRightSheet::PutOutputNumber(double value) {
  ReadSettings();
  const int rows = Cells().RowCount(), cols = Cells().ColumnCount();
  m_layout.PutOutputNumber(value);
  // As for text, except that an unchanged size repaints a single cell; the output column counts
  // from 0 too.
  if (rows != Cells().RowCount() || cols != Cells().ColumnCount()) Refresh();
  else CellsChanged({m_layout.m_nOutputCol + 1, m_layout.m_nOutputRow + 1, m_layout.m_nOutputCol + 1, m_layout.m_nOutputRow + 1});
}

QString CRightSheet::GetActiveCellText() const { return QString::fromStdString(Cells().Text(Cells().ActiveColumn(), Cells().ActiveRow())); }

bool CRightSheet::ShowTable(CVariable& table) {
  // Another kind, or a table variable without a value, gives false before the value is fetched as
  // a C2DTable.
  if (table.m_nKind != tok::C2DTABLE_NAME || !table.HasValue()) return false;
  return ShowTable(*table.GetValueAs<C2DTable>()) != 0;
}

int CRightSheet::ShowTable(const C2DTable& table, const TableSelection* columns, const TableSelection* rows) {
  return RunLayout([&]() { return m_layout.ShowTable(table, columns, rows); });
}

int CRightSheet::ShowListItems(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows) {
  return RunLayout([&]() { return m_layout.ShowListItems(headings, rows); });
}

// ---------------------------------------------------------------- commands

void CRightSheet::AfterCommand() {
  Refresh();
  ShowActiveCell();
}

// Changes the formats block by block and repaints, without a Refresh. A change that can alter the
// space cells need, such as the font, has to be followed by one, as in SetSheetFont.
void CRightSheet::FormatSelection(const std::function<void(CellFormat&)>& change) {
  for (const CellBlock& b : Cells().SelectionWalk()) Cells().ModifyFormat(b, change);
  viewport()->update();
}

// Cut, Copy and Paste take the first block of the selection, while Delete clears each block. Cut
// and Delete do not test m_bFilling themselves; RunCommand does it for them, so another caller
// must check first.
void CRightSheet::Cut() { CutBlock(Cells().SelectionWalk().front()); }
void CRightSheet::Copy() { CopyBlock(Cells().SelectionWalk().front()); }
void CRightSheet::Paste() {
  if (m_bFilling) return;
  PasteAt(Cells().SelectionWalk().front());
  m_layout.m_bFresh = false;
}

void CRightSheet::Delete() {
  for (const CellBlock& b : Cells().SelectionWalk()) {
    Cells().ClearBlock(b);
    CellsChanged(b);
  }
}

void CRightSheet::SelectAll() {
  Cells().Select({1, 1, -1, -1});
  AfterCommand();
}

void CRightSheet::SetDecimalPlaces(int n) {
  // Limiting n to 0 to 12 first also means that the narrowing to one byte loses nothing.
  n = std::clamp(n, 0, 12);
  FormatSelection([n](CellFormat& f) { f.decimals = static_cast<std::uint8_t>(n); });
}

void CRightSheet::SetThousandsSeparator(bool on) {
  FormatSelection([on](CellFormat& f) {
    f.separator = on;
    f.separatorChar = ',';
  });
}

void CRightSheet::SetSheetFont(const CharFormatRecord& format) {
  // The mask says which fields of the record count; with neither face, character set nor size in
  // it nothing changes. Each cell's own font is the starting point below, so a change of size
  // alone keeps its face.
  const bool face = format.dwMask & (cfm::kFace | cfm::kCharSet);
  const bool size = format.dwMask & cfm::kSize;
  if (!face && !size) return;
  SheetCells& cells = Cells();
  FormatSelection([&](CellFormat& f) {
    SheetFont font = cells.Font(f.font);
    if (face) {
      font.face = std::string(format.szFaceName, strnlen(format.szFaceName, sizeof format.szFaceName));
      font.charSet = format.bCharSet;
    }
    // yHeight is in twips, twentieths of a point, so 240 becomes 12 points.
    if (size) font.size = static_cast<float>(format.yHeight * 0.05);
    f.font = cells.AddFont(font);
  });
  // ResetSheet reads this option, so the character set carries over to the next reset; face name
  // and size are not stored here.
  if (face) Workbench().Options().m_sheetOptions.charSet = format.bCharSet;
  Refresh();
}

void CRightSheet::SetBackColour(SheetColor colour) {
  FormatSelection([colour](CellFormat& f) { f.back = colour; });
}

void CRightSheet::SetForeColour(SheetColor colour) {
  FormatSelection([colour](CellFormat& f) { f.fore = colour; });
}

void CRightSheet::InsertRows(bool before) {
  // While a layout fills the cells, moving rows would shift them under it, so the command does
  // nothing; DeleteRows holds to the same rule.
  if (m_bFilling) return;
  InsertRowsAtSelection(Cells(), before);
  AfterCommand();
}

void CRightSheet::DeleteRows() {
  if (m_bFilling) return;
  DeleteRowsAtSelection(Cells());
  AfterCommand();
}

void CRightSheet::ClearCellBorders() {
  m_layout.ClearCellBorders();
  AfterCommand();
}

void CRightSheet::MarkRow(int row, bool red, bool thick) {
  // Marking may make the sheet grow, and then the view must learn the new row count; otherwise a
  // repaint is enough. MarkColumn does the same with columns.
  const int rows = Cells().RowCount();
  m_layout.MarkRow(row, red, thick);
  if (rows != Cells().RowCount()) Refresh();
  viewport()->update();
}

void CRightSheet::MarkColumn(int col, bool red, bool thick) {
  const int cols = Cells().ColumnCount();
  m_layout.MarkColumn(col, red, thick);
  if (cols != Cells().ColumnCount()) Refresh();
  viewport()->update();
}

QString CRightSheet::GetSelectionFigure(Qt::KeyboardModifiers keys) const {
  const FigureOperation op = FigureOperationForKeys(keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
  // The leading :: picks the free function; a plain name would find this member instead and not
  // compile with these arguments.
  return QString::fromStdString(::GetSelectionFigure(Cells(), op));
}

// Shows one output table of an estimated equation, its title in the first row and the matrix from
// the second on. When GetRegressionOutputMatrix yields nothing, the result is false and the grid
// stays as it was.
bool CRightSheet::ShowRegressionOutput(CVariable* variable, int command) {
  Matrix* m = GetRegressionOutputMatrix(variable, command);
  if (!m) return false;
  RunLayout([&]() {
    // The sheet is switched to output mode for a moment, so that title and matrix can go to chosen
    // output rows; flag and row are put back afterwards. A standalone sheet is first cut down to
    // one cell, so no old contents remain around the new table.
    const bool standalone = m_layout.m_bStandalone;
    const int outputRow = m_layout.m_nOutputRow;
    if (standalone) {
      Cells().SetColumnCount(1);
      Cells().SetRowCount(1);
    }
    m_layout.m_bStandalone = false;
    m_layout.m_nOutputRow = 0;
    m_layout.m_nOutputCol = 0;
    m_layout.PutOutputText(RegressionOutputText(command));
    m_layout.m_nOutputRow = 1;
    m_layout.ShowMatrix(m, nullptr);
    m_layout.m_bStandalone = standalone;
    m_layout.m_nOutputRow = outputRow;
    return 1;
  });
  m_bRegressOutput = 1;
  m_pRegressVariable = variable;
  m_nRegressCommand = command;
  return true;
}

// Needs a partner chart that is showing and a selection that yields a matrix; otherwise the result
// is false and the chart keeps what it has.
bool CRightSheet::ChartSelection() {
  if (!m_pGraph || !m_pGraph->IsShown()) return false;
  // An empty cell is a point the series does not have, not a zero.
  std::unique_ptr<Matrix> m = MakeSelectionMatrix(Cells(), kUnsetPoint);
  if (!m) return false;
  return m_pGraph->ShowMatrix(std::move(m), QString());
}

void CRightSheet::GetDataExtent(int& firstRow, int& firstCol, int& rows, int& cols) const {
  ::GetDataExtent(Cells(), firstRow, firstCol, rows, cols);
}

void CRightSheet::ToggleFreeze() {
  SheetCells& cells = Cells();
  if (!IsFrozen()) {
    // The rows above and the columns left of the active cell are frozen: at column 3, row 2 that
    // is 1 row and 2 columns, with a line under row 1 and one right of column 2. In row 1 or
    // column 1 the matching count is 0 and no line is drawn.
    const int c = cells.ActiveColumn(), r = cells.ActiveRow();
    cells.m_nFrozenRows = r - 1;
    cells.m_nFrozenCols = c - 1;
    if (r > 1)
      cells.ModifyFormat({1, r - 1, -1, r - 1}, [](CellFormat& f) {
        f.borderSides |= kBorderBottom;
        f.borderStyle = kBorderSolid;
        f.borderColor = 0;
      });
    if (c > 1)
      cells.ModifyFormat({c - 1, 1, c - 1, -1}, [](CellFormat& f) {
        f.borderSides |= kBorderRight;
        f.borderStyle = kBorderSolid;
        f.borderColor = 0;
      });
  } else {
    // Borders are taken off the whole sheet here, not just along the two freeze lines.
    cells.SetBorder({1, 1, -1, -1}, 0, kBorderNone, 0);
    cells.m_nFrozenRows = 0;
    cells.m_nFrozenCols = 0;
  }
  AfterCommand();
}

std::vector<CommandMenuItem> CRightSheet::ContextMenuItems() const {
  std::vector<CommandMenuItem> formats;
  // The menu items keep pointers to their texts while the menu is open.
  static std::vector<std::string> labels;
  // Counting stops at the first number without a format, and at ten at most, as the ids 33001 to
  // 33010 leave room for ten.
  int count = 0;
  while (count <= kCmdReportFormatLast - kCmdReportFormatFirst && FindReportFormat(count)) ++count;
  // The list gets its full size before a c_str() is taken; growing it later could move the strings
  // and leave menu items with dangling pointers. As it is static, the next call replaces these
  // texts.
  labels.assign(static_cast<std::size_t>(count), std::string());
  for (int n = 0; n < count; ++n) {
    labels[static_cast<std::size_t>(n)] = "&" + std::to_string(n + 1) + " " + *FindReportFormat(n);
    formats.push_back({kCmdReportFormatFirst + n, labels[static_cast<std::size_t>(n)].c_str()});
  }
  // Keeps the submenu from being empty; updateCommand disables this entry, since format 0 does not
  // exist then.
  if (formats.empty()) formats.push_back({kCmdReportFormatFirst, "(无报表格式)"});
  std::vector<CommandMenuItem> common = {
      {0, nullptr},
      {10070, "查看项目数据(&P)"},
      {10071, "查看结果数据(&R)"},
      {10072, "查看模型数据(&M)"},
      {10100, "转到定义行(&D)\tF12"},
      {0, nullptr},
  };
  std::vector<CommandMenuItem> editing = {
      {kCmdCut, "剪切(&T)\tCtrl+X"},
      {kCmdCopy, "复制(&C)\tCtrl+C"},
      {kCmdPaste, "粘贴(&P)\tCtrl+V"},
      {kCmdDelete, "删除(&E)\tDel"},
      {kCmdSelectAll, "全选(&A)\tCtrl+A"},
      {0, nullptr},
      {kCmdFreeze, "冻结表格(&F)"},
      {kCmdInsertRowBefore, "在前面插入新行(&B)"},
      {kCmdInsertRowAfter, "在后面插入新行(&N)"},
      {kCmdDeleteRow, "删除行(&L)"},
      {0, nullptr},
  };
  std::vector<CommandMenuItem> printing = {
      {kCmdPrint, "打印(&P)..."},
      {kCmdPrintPreview, "打印预览(&V)"},
      {kCmdPageSetup, "页面设置(&U)..."},
      {0, nullptr},
      {10091, "上下平排图表(&O)"},
      {10092, "左右竖排图表(&S)"},
  };
  std::vector<CommandMenuItem> items;
  // A grid with regression output offers the equation's output tables in place of report formats,
  // tracing and editing, provided that its variable still counts as live. Otherwise the ordinary
  // menu is built.
  if (m_bRegressOutput && isLiveVariable && isLiveVariable(m_pRegressVariable)) {
    for (int id = kFirstRegressionOutput; id <= kLastRegressionOutput; ++id) items.push_back({id, RegressionOutputText(id)});
    items.insert(items.end(), common.begin(), common.end());
    items.push_back({kCmdChartSelection, "选择行列作图(&G)\tF8"});
    items.push_back({0, nullptr});
  } else {
    items.push_back({"报表显示(&R)", formats});
    items.push_back({kCmdReportSettings, "报表设置(&S)..."});
    items.insert(items.end(), common.begin(), common.end());
    items.push_back({kCmdTraceEquation, "追踪等式(&Q)\tAlt+Right"});
    items.push_back({kCmdCancelTrace, "取消追踪式(&X)\tAlt+Left"});
    items.push_back({0, nullptr});
    items.insert(items.end(), editing.begin(), editing.end());
    items.push_back({kCmdChartSelection, "选择行列作图(&G)\tF8"});
    items.push_back({0, nullptr});
  }
  items.insert(items.end(), printing.begin(), printing.end());
  return items;
}

void CRightSheet::ShowContextMenu(const QPoint& globalPos, CommandTarget* target) {
  // Without a target the grid carries out the commands itself.
  ExecCommandMenu(ContextMenuItems(), target ? *target : *this, globalPos, this);
}

void CRightSheet::contextMenuEvent(QContextMenuEvent* event) {
  ShowContextMenu(event->globalPos());
  event->accept();
}

void CRightSheet::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  int command = 0;
  if (event->matches(QKeySequence::Copy)) command = kCmdCopy;
  else if (event->matches(QKeySequence::Cut)) command = kCmdCut;
  else if (event->matches(QKeySequence::Paste)) command = kCmdPaste;
  else if (event->matches(QKeySequence::SelectAll)) command = kCmdSelectAll;
  else if (key == Qt::Key_Delete && mods == Qt::NoModifier) command = kCmdDelete;
  else if (key == Qt::Key_F8 && mods == Qt::NoModifier) command = kCmdChartSelection;
  else if (key == Qt::Key_Right && mods == Qt::AltModifier) command = kCmdTraceEquation;
  else if (key == Qt::Key_Left && mods == Qt::AltModifier) command = kCmdCancelTrace;
  // While a cell is being edited the keys go to the base class, so they can serve the editor.
  // Otherwise handleCommand is called without asking updateCommand, which is why commands test
  // m_bFilling again when they run.
  if (command && state() != QAbstractItemView::EditingState) {
    handleCommand(command);
    event->accept();
    return;
  }
  CSpreadSheet::keyPressEvent(event);
}

// True means that the grid knows the command, even when the state says disabled; false means that
// the id is none of its own.
bool CRightSheet::updateCommand(int id, CommandState& state) {
  if (id >= kCmdReportFormatFirst && id <= kCmdReportFormatLast) {
    state.enabled = FindReportFormat(id - kCmdReportFormatFirst) != nullptr;
    state.checkable = true;
    state.checked = m_layout.m_iReportFormat == id - kCmdReportFormatFirst;
    return true;
  }
  if (id >= kFirstRegressionOutput && id <= kLastRegressionOutput) {
    state.enabled = m_bRegressOutput && GetRegressionOutputMatrix(m_pRegressVariable, id) != nullptr;
    state.checkable = true;
    state.checked = m_bRegressOutput && m_nRegressCommand == id;
    return true;
  }
  switch (id) {
    case kCmdFreeze:
      state.text = IsFrozen() ? QString::fromUtf8("撤销表格冻结") : QString::fromUtf8("冻结表格(&F)");
      return true;
    case kCmdInsertRowBefore:
    case kCmdInsertRowAfter:
    case kCmdDeleteRow:
      // Rows go in or out at one place, so a selection of two or more blocks disables these
      // commands.
      state.enabled = !m_bFilling && Cells().Selection().size() < 2;
      return true;
    case kCmdPaste:
    case kCmdCut:
    case kCmdDelete:
    case kCmdTraceEquation:
    case kCmdCancelTrace:
      state.enabled = !m_bFilling;
      return true;
    case kCmdChartSelection:
      state.enabled = m_pGraph && m_pGraph->IsShown();
      return true;
    case kCmdCopy:
    case kCmdSelectAll:
    case kCmdPrint:
    case kCmdPrintPreview:
    case kCmdPageSetup:
    case kCmdSeparator:
    case kCmdMoreDecimals:
    case kCmdFewerDecimals:
    case kCmdReportSettings:
      return true;
    default:
      if (id >= kCmdFirstColour && id <= kCmdLastColour) return true;
      return false;
  }
}

namespace {

// The commands by which the user changes the cells or their formats.
bool ChangesCells(int id) {
  // Report formats, freezing and the regression tables are not listed, so switching them sends no
  // changedByUser.
  switch (id) {
    case kCmdCut:
    case kCmdPaste:
    case kCmdDelete:
    case kCmdInsertRowBefore:
    case kCmdInsertRowAfter:
    case kCmdDeleteRow:
    case kCmdSeparator:
    case kCmdMoreDecimals:
    case kCmdFewerDecimals: return true;
    default: return id >= kCmdFirstColour && id <= kCmdLastColour;
  }
}

}  // namespace

bool CRightSheet::handleCommand(int id) {
  const bool handled = RunCommand(id);
  // The signal follows the command, so listeners find the cells already changed. It is held back
  // while the grid is being filled.
  if (handled && ChangesCells(id) && !m_bFilling) emit changedByUser();
  return handled;
}

bool CRightSheet::RunCommand(int id) {
  if (id >= kCmdReportFormatFirst && id <= kCmdReportFormatLast) {
    const int n = id - kCmdReportFormatFirst;
    // Picking the current format again turns it off: 33003 is format 2, and a second 33003 leaves
    // -1, no format.
    m_layout.m_iReportFormat = m_layout.m_iReportFormat == n ? -1 : n;
    return true;
  }
  if (id >= kFirstRegressionOutput && id <= kLastRegressionOutput) {
    // The id counts as handled even when there is no live equation to show.
    if (m_bRegressOutput && isLiveVariable && isLiveVariable(m_pRegressVariable)) ShowRegressionOutput(m_pRegressVariable, id);
    return true;
  }
  if (id >= kCmdFirstColour && id <= kCmdLastColour) {
    SetBackColour(MenuColour(id));
    return true;
  }
  // Being a reference, it lets the separator and decimals commands change the workbench option
  // itself, which ReadSettings hands to later layouts.
  SheetOptions& sheet = Workbench().Options().m_sheetOptions;
  switch (id) {
    case kCmdCut: if (!m_bFilling) Cut(); return true;
    case kCmdCopy: Copy(); return true;
    case kCmdPaste: Paste(); return true;
    case kCmdDelete: if (!m_bFilling) Delete(); return true;
    case kCmdSelectAll: SelectAll(); return true;
    case kCmdFreeze: ToggleFreeze(); return true;
    case kCmdInsertRowBefore: InsertRows(true); return true;
    case kCmdInsertRowAfter: InsertRows(false); return true;
    case kCmdDeleteRow: DeleteRows(); return true;
    case kCmdChartSelection: ChartSelection(); return true;
    case kCmdTraceEquation: if (!m_bFilling) TraceEquation(); return true;
    case kCmdCancelTrace: if (!m_bFilling) CancelTrace(); return true;
    case kCmdPrint: Print(); return true;
    case kCmdPrintPreview: PrintPreview(); return true;
    case kCmdPageSetup: SheetPageSetup(); return true;
    case kCmdReportSettings: Workbench().ShowOptionsSheet(10); return true;
    case kCmdSeparator:
      sheet.w8 = sheet.w8 ? 0 : 1;
      SetThousandsSeparator(sheet.w8 != 0);
      return true;
    case kCmdMoreDecimals:
    case kCmdFewerDecimals:
      // The step starts from the stored option, not from the selected cells' own formats: with 2
      // stored, one more gives the whole selection 3 decimals. At 12 a further step up stays at
      // 12.
      sheet.w0 = std::clamp(sheet.w0 + (id == kCmdMoreDecimals ? 1 : -1), 0, 12);
      SetDecimalPlaces(sheet.w0);
      return true;
    default: return false;
  }
}

// Frozen panes stand over parts of the grid, so each gets a SheetViewport of its own; a tip
// request made over it then still reaches this grid.
void CRightSheet::FrozenViewMade(QTableView* view) { view->setViewport(new SheetViewport(this)); }

bool CRightSheet::ShowSheetInfoTip(int kind) {
  const QPoint pointer = QCursor::pos();
  // The cell under the pointer: in a frozen pane when one lies there (they
  // stand over the grid's own viewport).
  QTableView* under = this;
  for (QTableView* frozen : findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
    if (frozen->isVisible() && frozen->viewport()->rect().contains(frozen->viewport()->mapFromGlobal(pointer)))
      under = frozen;
  const QModelIndex index = under->indexAt(under->viewport()->mapFromGlobal(pointer));
  // The model counts from 0 and the cells from 1. Here 0 marks no cell, which leaves the name
  // empty and ends in a beep.
  const int col = index.isValid() ? index.column() + 1 : 0, row = index.isValid() ? index.row() + 1 : 0;
  QString name;
  if (col > 0 && row > 0 && Cells().KindAt(col, row) == CellValue::kText)
    name = QString::fromStdString(Cells().Text(col, row)).trimmed();
  // A traced name ("X =") and a term header ("<+> X") name their variable.
  if (name.endsWith(" =")) name.chop(2);
  // What follows the first "> " is kept: "<+> GDP =" has already lost its " =" and becomes "GDP".
  if (name.startsWith('<') && name.contains("> ")) name = name.section("> ", 1);
  name = name.trimmed();
  InfoTips& tips = InfoTips::Instance();
  bool shown = false;
  if (!name.isEmpty() && name.size() < 260) {
    // Kind 2 asks for the definition of the name; another kind shows the variable itself, if the
    // lookup finds one.
    if (kind == 2) {
      tips.ShowDefinitionNow(this, name, pointer);
      shown = tips.TipProduced();
    } else if (CUiEvaluation* evaluation = Workbench().Evaluation()) {
      // Plain names only: a tip never evaluates what a cell says.
      if (CVariable* v = evaluation->FindVariableInData(name.toStdString(), Workbench().PriorityData(), 1, 1)) {
        tips.ShowNow(this, v, pointer);
        // Asking for a tip does not prove that one appeared, so TipProduced decides about the beep
        // and the return value.
        shown = tips.TipProduced();
      }
    }
  }
  if (!shown) QApplication::beep();
  return shown;
}
