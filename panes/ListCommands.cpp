// The variable list's commands: showing the chosen variables in the sheet
// and the chart, report formats, regression outputs and statements,
// covariance, charts into windows, saving to data files, copying and
// dragging as text, renaming, deleting and the context menus.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>
#include <QTextEdit>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/OptionRecords.h"
#include "app/shell/Workbench.h"
#include "app/ui/CDataFileDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "datafile/BinaryDataFile.h"
#include "datafile/TextDataFile.h"
#include "datafile/numbrook/NumbrookWriters.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "editor/logic/RegressionOutput.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "estim/CovarianceCorrelation.h"
#include "eval/PeriodHelpers.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/ReportFormat.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TimePeriod.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/DataWindows.h"
#include "panes/PaneCommands.h"
#include "panes/PaneMenu.h"
#include "panes/PaneSeams.h"
#include "services/WorkbookSheetProbe.h"
#include "util/StringArrayFields.h"
#include "windows/chart/EmbeddedChart.h"

using namespace pane_cmd;

namespace {

constexpr int kTablesCaption = 61545;
constexpr int kDeleteQuestion = 64032;
constexpr int kSaveFailed = 64039;
constexpr int kPartlySaved = 64040;
constexpr int kTableNotDeleted = 64041;
// Limits data copies only: BuildClipboardText returns a null string for more than 100 selected
// rows, while a names-only copy takes a selection of any size.
constexpr int kCopyLimit = 100;
constexpr int kRecentDataFiles = 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Matrices and scalars can go straight to the sheet and the chart. Equations and tables fail this
// test and need branches of their own wherever it is used.
bool IsShowable(int kind) { return IsMatrixKind(kind) || kind == tok::SCALAR_NAME; }

// With open false the pane is only looked up, never created. The result is null when there is no
// pane or when it does not implement RegressionFormAccess, so callers must test it.
RegressionFormAccess* RegressionForm(bool open) {
  QWidget* window = open ? Workbench().GetOrOpenPane(DataWindows::kRegressionPane)
                         : Workbench().GetPane(DataWindows::kRegressionPane);
  return dynamic_cast<RegressionFormAccess*>(window);
}

}  // namespace

std::function<bool(CLeftListCtrl::SaveChoice& choice)> CLeftListCtrl::saveDialogHook;

// ---------------------------------------------------------------- showing

bool CLeftListCtrl::ShowSelectedInSheet(bool commonPeriod, const std::string* format, QWidget* grid) {
  // An empty selection counts as success, so a caller that draws the chart after the sheet still
  // goes on to that step.
  if (SelectedRows().empty()) return true;
  // Collecting fills m_picks, which ShowSelectedInGraph reads afterwards. The front() call below
  // relies on a true result meaning that there is at least one pick.
  if (!CollectSelectedVariables(true, true)) return false;
  CVariable* first = m_picks.variables.front();
  // False here does not mean failure: the equation has its own display, and the result keeps the
  // caller from drawing a chart as well.
  if (first->m_nKind == tok::REGRESS_EQ_NAME) {
    ShowRegressionEquation(first, grid);
    return false;
  }
  if (first->m_nKind == tok::SCALAR_NAME) return DataWindows::ShowScalarsInSheet(m_picks.variables, grid);
  // Work on a copy, because the base variable may be inserted below and m_picks must stay as
  // collected for the chart step that follows.
  std::vector<CVariable*> variables = m_picks.variables;
  // The base is a position counted from 1, and 0 means that there is none. With picks A, B, C and
  // C checked, the offset is 2 and base becomes 3. With D checked, the list becomes D, A, B, C and
  // base is 1.
  int base = 0;
  if (format && m_pModel->Current()) {
    // The checked variable is the report's base: its place among the
    // picks, or first when it was not picked.
    auto it = std::find(variables.begin(), variables.end(), m_pModel->Current());
    if (it == variables.end()) {
      variables.insert(variables.begin(), m_pModel->Current());
      base = 1;
    } else {
      base = static_cast<int>(it - variables.begin()) + 1;
    }
  }
  return DataWindows::ShowVariablesInSheet(variables, commonPeriod, format, base, grid);
}

// Draws what m_picks holds and does not collect anything itself, so the selection has to be
// collected first. A matrix or scalar passed as variable replaces the picks for this call; any
// other kind leaves them in force. Without a chart argument the chart pane is used, but only if it
// already exists.
bool CLeftListCtrl::ShowSelectedInGraph(CVariable* variable, bool commonPeriod, QWidget* chart) {
  QWidget* target = chart ? chart : Workbench().GetPane(DataWindows::kChartPane);
  if (!target) return false;
  std::vector<CVariable*> picks = m_picks.variables;
  if (variable && (IsShowable(variable->m_nKind))) picks = {variable};
  // Returns true even if nothing is drawn; false is kept for a missing target. With no picks, an
  // equation passed as variable can still be shown, and the linked chart is then preferred to
  // target.
  if (picks.empty()) {
    if (variable && variable->m_nKind == tok::REGRESS_EQ_NAME)
      DataWindows::ShowRegressionOutputInChart(variable, m_nRegressionCommand, m_pLinkedChart ? m_pLinkedChart.data() : target);
    return true;
  }
  // The kind of the first pick chooses the routine for the whole list, so the picks are expected
  // to be of one sort.
  CVariable* first = picks.front();
  if (IsMatrixKind(first->m_nKind))
    DataWindows::ShowVariablesInChart(picks, commonPeriod, target);
  else if (first->m_nKind == tok::SCALAR_NAME)
    DataWindows::ShowScalarsInChart(picks, target);
  else if (first->m_nKind == tok::REGRESS_EQ_NAME)
    DataWindows::ShowRegressionOutputInChart(first, m_nRegressionCommand, m_pLinkedChart ? m_pLinkedChart.data() : target);
  return true;
}

// An explicit grid takes the output directly. Otherwise the regression pane is opened and given
// the equation, and the sheet routine with a null grid is the fallback when that pane offers no
// form.
void CLeftListCtrl::ShowRegressionEquation(CVariable* equation, QWidget* grid) {
  if (!equation) return;
  if (grid) {
    DataWindows::ShowRegressionEquation(equation, m_nRegressionCommand, grid);
    return;
  }
  if (RegressionFormAccess* form = RegressionForm(true))
    form->ShowEquationRecord(equation);
  else
    DataWindows::ShowRegressionEquation(equation, m_nRegressionCommand, nullptr);
}

// Equations are sent off before the sheet is tried, because they use the regression form. For the
// rest the chart follows only when the sheet step returned true.
void CLeftListCtrl::OnShowData(bool commonPeriod) {
  const std::vector<CVariable*> selected = SelectedVariables();
  if (!selected.empty() && selected.front() && selected.front()->m_nKind == tok::REGRESS_EQ_NAME) {
    ShowRegressionEquation(selected.front(), nullptr);
    return;
  }
  if (ShowSelectedInSheet(commonPeriod, nullptr, nullptr)) ShowSelectedInGraph(nullptr, commonPeriod, nullptr);
}

void CLeftListCtrl::OnReportFormat(int id) {
  // The menu id carries the format's index: 33003 minus 33001 gives format 2. An index without a
  // format returns null and the command does nothing.
  const std::string* format = FindReportFormat(id - kReportFormatFirst);
  if (!format) return;
  // A list tied to a chart skips the redraw here, since this call would draw in the general chart
  // pane and not in the linked one.
  if (ShowSelectedInSheet(false, format, nullptr) && !m_pLinkedChart) ShowSelectedInGraph(nullptr, false, nullptr);
}

void CLeftListCtrl::OnRegressionOutput(int id) {
  // Stored before the selection is checked, so the choice lasts even when no equation is selected.
  // Later equation displays use it, and MenuItems puts the check mark on it.
  m_nRegressionCommand = id;
  const std::vector<CVariable*> selected = SelectedVariables();
  CVariable* first = selected.empty() ? nullptr : selected.front();
  if (!first || first->m_nKind != tok::REGRESS_EQ_NAME) return;
  if (m_pLinkedChart)
    DataWindows::ShowRegressionOutputInChart(first, id, m_pLinkedChart);
  else
    ShowRegressionEquation(first, m_pLinkedGrid);
}

void CLeftListCtrl::OnShowNoteList() {
  // Headings and cells are read over the same column range, so each row has as many cells as there
  // are headings, in the same order.
  std::vector<std::string> headings;
  for (int c = 0; c < m_pModel->columnCount(); ++c)
    headings.push_back(m_pModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  std::vector<std::vector<std::string>> rows;
  for (int row : SelectedRows()) {
    std::vector<std::string> cells;
    for (int c = 0; c < m_pModel->columnCount(); ++c) cells.push_back(m_pModel->CellText(row, c).toStdString());
    rows.push_back(std::move(cells));
  }
  DataWindows::ShowListItems(headings, rows);
}

void CLeftListCtrl::OnCovariance() {
  if (!CollectSelectedVariables(false, false)) return;
  DataWindows::ShowCovariance(m_picks.variables);
}

// Opens the regression pane if needed, because the text of its second box goes into the statement.
// Without a form that text is empty, and without a common time period the period text is empty
// too.
QString CLeftListCtrl::BuildRegressionText() {
  RegressionFormAccess* form = RegressionForm(true);
  const QString second = form ? form->SecondBoxText() : QString();
  TimePeriod common;
  const std::string period = Workbench().CommonTimePeriod(common) ? common.Format() : std::string();
  return Q(RegressionStatementText(period, second.toStdString(), GetCheckedName().toStdString(), SelectedVariables()));
}

void CLeftListCtrl::OnRegressChecked() {
  // Build the text first: doing so opens the regression pane, which is why the lookup on the next
  // line need not open it.
  const QString text = BuildRegressionText();
  if (RegressionFormAccess* form = RegressionForm(false)) form->SetEquationText(text);
}

// The first selected variable decides the route, but the sheet and chart branch shows the whole
// selection. Common periods are asked for in the sheet and not in the chart. A 2-D table needs a
// value to be shown, while 3-D and 4-D tables go to the tables tab.
void CLeftListCtrl::OpenSelectedItem() {
  const std::vector<CVariable*> selected = SelectedVariables();
  CVariable* v = selected.empty() ? nullptr : selected.front();
  if (!v) return;
  const int kind = v->m_nKind;
  if (IsShowable(kind)) {
    if (ShowSelectedInSheet(true, nullptr, nullptr)) ShowSelectedInGraph(nullptr, false, nullptr);
  } else if (kind == tok::REGRESS_EQ_NAME) {
    ShowRegressionEquation(v, nullptr);
  } else if (kind == tok::C2DTABLE_NAME && v->HasValue()) {
    DataWindows::ShowTableInSheetAndGraph(v);
  } else if (kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME) {
    ShowInTablesTab(*v);
  }
}

void CLeftListCtrl::ShowInTablesTab(const CVariable& table) {
  // The tab control holding this list (a result window's pages), else the
  // left pane's; its tables tab comes in front with the table chosen and shown.
  CLeftTabCtrl* tabs = nullptr;
  // Climb through the parents and stop at the nearest tab control, so a list inside a result
  // window finds that window's pages before the left pane is considered.
  for (QWidget* w = parentWidget(); w && !tabs; w = w->parentWidget())
    tabs = CLeftTabCtrl::Of(qobject_cast<QTabWidget*>(w));
  if (!tabs) tabs = CLeftTabCtrl::LeftPane();
  if (!tabs) return;
  for (int i = 0; i < tabs->TabCount(); ++i) {
    // The page is recognised by its caption text, so the tab and this string resource must agree.
    // Only the first match is used, since each path after it returns.
    if (tabs->Caption(i) != Str(kTablesCaption)) continue;
    tabs->SelectTab(i);
    QWidget* page = tabs->Page(i);
    // The selector may be the page itself or sit somewhere inside it, so both are tried.
    auto* selector = qobject_cast<CLeftTableDlg*>(page);
    if (!selector && page) selector = page->findChild<CLeftTableDlg*>();
    if (!selector) return;
    // Opened as a 2-D table is: its first slice shown.
    selector->SelectTable(Q(table.GetName()));
    // Selection goes by name, but the comparison is by address: if the selector ended up on
    // another table of the same name, that one is not shown in place of the requested one.
    if (selector->CurrentTable() == &table) selector->OnShowData();
    return;
  }
}

// ---------------------------------------------------------------- result pages

void CLeftListCtrl::SetLinkedViews(QWidget* chart, QWidget* grid) {
  // Either view may be null. AutoDisplay shows no variables when both are, and prefers the chart
  // when both are set.
  m_pLinkedChart = chart;
  m_pLinkedGrid = grid;
}

// Runs when the current row changes. In report mode it passes on the number in column 1, which
// toInt turns into 0 if the text is not a number. Otherwise it acts only for result and model
// lists with a linked view.
void CLeftListCtrl::AutoDisplay(int row) {
  if (mode() == kListReport) {
    if (reportRowChosen) reportRowChosen(m_pModel->CellText(row, 1).toInt());
    return;
  }
  if (mode() != kListResultVariables && mode() != kListModel) return;
  if (!m_pLinkedChart && !m_pLinkedGrid) return;
  // The return value is not needed, because the count below already separates matrices and scalars
  // from selections that yield no picks, such as an equation or a table.
  CollectSelectedVariables(true, false);
  const std::size_t count = m_picks.variables.size();
  if (m_pLinkedChart && count > 0) {
    CVariable* changed = m_pModel->VariableAt(row);
    // Up to 10 picks are drawn together; with 11 or more only the variable of the changed row is
    // passed on. If that one is neither matrix nor scalar, ShowSelectedInGraph falls back to all
    // the picks.
    ShowSelectedInGraph(count > 10 ? changed : nullptr, true, m_pLinkedChart);
    return;
  }
  if (m_pLinkedGrid && count > 0) {
    // A selection of 31 or more leaves the grid as it is, so walking through a large selection
    // does not refill the sheet at each step.
    if (count <= 30) ShowSelectedInSheet(true, nullptr, m_pLinkedGrid);
    return;
  }
  // Reached only without picks. The first selected variable is then tried as an equation or as a
  // 2-D table with a value, in the linked chart if there is one and else in the grid.
  const std::vector<CVariable*> selected = SelectedVariables();
  CVariable* first = selected.empty() ? nullptr : selected.front();
  if (!first) return;
  if (first->m_nKind == tok::REGRESS_EQ_NAME) {
    if (m_pLinkedChart)
      DataWindows::ShowRegressionOutputInChart(first, m_nRegressionCommand, m_pLinkedChart);
    else
      ShowRegressionEquation(first, m_pLinkedGrid);
  } else if (first->m_nKind == tok::C2DTABLE_NAME && first->HasValue()) {
    const C2DTable& table = *first->GetValueAs<C2DTable>();
    if (m_pLinkedChart)
      DataWindows::ShowTableInChart(table, {}, m_pLinkedChart);
    else
      DataWindows::ShowTableInSheet(table, {}, m_pLinkedGrid);
  }
}

void CLeftListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Moving between columns of one row changes the current index too, but must not redraw the
  // linked views.
  if (current.isValid() && current.row() != previous.row()) AutoDisplay(current.row());
}

// ---------------------------------------------------------------- charts into windows

bool CLeftListCtrl::InsertChartOfItem(int row, QWidget* view, bool drawing) {
  CVariable* v = m_pModel->VariableAt(row);
  if (!v || !IsMatrixKind(v->m_nKind) || !v->HasValue()) return false;
  const Matrix* m = v->GetMatrix();
  // Owns the shortened matrix. It has to live until the insert calls below, because m may point
  // into it.
  std::unique_ptr<Matrix> cut;
  TimePeriod common;
  const MatrixLabels* labels = m->labels();
  // Cut only when the matrix has a time period of its own that differs from the common one. If the
  // cut yields nothing, m still points at the full matrix and that is charted.
  if (Workbench().CommonTimePeriod(common) && labels && labels->m_TimePeriod.frequency >= 1 &&
      !(labels->m_TimePeriod == common)) {
    cut = CutMatrixByTime(m, common);
    if (cut) m = cut.get();
  }
  QString title = Q(v->GetName());
  // Level 0 gives the name alone. Any other level adds that field of the first column text on a
  // second line, provided it is not empty.
  const int level = Workbench().Options().m_iLevelIndex;
  if (level != 0 && m->labels()) {
    const std::string field = GetArrayField(m->labels()->m_ColumnTexts, 0, level);
    if (!field.empty()) title += "\n" + Q(field);
  }
  if (drawing) {
    const DrawingChartInserter& insert = DrawingChartInserterCall();
    return insert && insert(view, *m, title);
  }
  auto* edit = qobject_cast<QTextEdit*>(view);
  if (!edit) return false;
  QTextCursor cursor = edit->textCursor();
  // Drop the selection so that an insertion at the cursor cannot replace selected text.
  // textCursor() returns a copy, so the change takes effect only through setTextCursor.
  cursor.clearSelection();
  edit->setTextCursor(cursor);
  return InsertMatrixChart(edit, m, Workbench().Options().m_generalGraph, title, false);
}

void CLeftListCtrl::OnInsertCharts(int id) {
  const bool drawing = id == kChartsToDrawing;
  QWidget* view = nullptr;
  if (drawing) {
    view = Workbench().ActiveChildFrame();
  } else {
    QWidget* frame = Workbench().ActiveChildFrame();
    // The active window may itself be a text editor or merely contain one. The same two steps are
    // used for the program window below.
    auto* edit = frame ? (qobject_cast<QTextEdit*>(frame) ? qobject_cast<QTextEdit*>(frame) : frame->findChild<QTextEdit*>())
                       : nullptr;
    if (!edit) {
      // A new program window takes the charts.
      if (QWidget* program = Workbench().GetOrOpenPane(9))
        edit = qobject_cast<QTextEdit*>(program) ? qobject_cast<QTextEdit*>(program) : program->findChild<QTextEdit*>();
    }
    view = edit;
    if (!view) return;
    view->window()->update();
  }
  const std::vector<int> rows = SelectedRows();
  WaitCursor wait;
  int n = 0;
  // The result of each insertion is ignored, so a row without a matrix is passed over and the rest
  // go on. The counter includes such rows: the second of five shows as 2/5.
  for (int row : rows) {
    ++n;
    Workbench().SetStatusText(QString("%1/%2 ...").arg(n).arg(rows.size()));
    InsertChartOfItem(row, view, drawing);
  }
  Workbench().SetStatusText(QString());
}

// ---------------------------------------------------------------- saving

bool CLeftListCtrl::AskSaveFile(SaveChoice& choice) {
  // A hook that is set replaces the dialog entirely. It fills in choice and returns whether to go
  // on; the type is remembered only on acceptance, as with the dialog.
  if (saveDialogHook) {
    const bool ok = saveDialogHook(choice);
    if (ok) m_nLastSaveType = choice.type;
    return ok;
  }
  CDataFileDlg dialog(false, choice.option != 0, false, false, 0, choice.type, Workbench().MainWindow());
  if (dialog.DoModal() != QDialog::Accepted) return false;
  choice.path = dialog.fileName();
  if (choice.path.isEmpty()) return false;
  choice.type = dialog.m_nFileKind;
  m_nLastSaveType = choice.type;
  // Only type 11 takes the transpose option and a sheet from the dialog; other types keep what the
  // caller put in. A negative sheet, meaning none was chosen, becomes 1.
  if (choice.type == 11) {
    choice.option = dialog.m_bTranspose ? 1 : 0;
    choice.sheet = dialog.m_nChosenSheet < 0 ? 1 : dialog.m_nChosenSheet;
  }
  return true;
}

void CLeftListCtrl::SaveVariables(bool all) {
  SaveChoice choice;
  // Seed the choice with the last type and option so that the dialog opens on them. The option is
  // stored back only after acceptance.
  choice.type = m_nLastSaveType;
  choice.option = m_nSaveOption;
  choice.sheet = 1;
  const bool ok = AskSaveFile(choice);
  if (QWidget* main = Workbench().MainWindow()) main->update();
  if (!ok) return;
  m_nSaveOption = choice.option;
  const std::vector<CVariable*> rows = all ? AllVariables() : SelectedVariables();
  const int total = static_cast<int>(rows.size());
  const std::string path = choice.path.toStdString();
  const ChildTableRule children = all ? ChildTableRule::kSkipAll : ChildTableRule::kSkipWhenParentListed;
  CSymbolHouse* house = Workbench().ProjectData();
  // Counts the variables handed to the writers and is compared with total at the end. Adding the
  // size of picks after each step relies on every collect call refilling picks and not appending
  // to it.
  int saved = 0;
  bool failed = false;
  ListPicks picks;
  switch (choice.type) {
    case 11: {
      // The first group that is written goes to the chosen sheet. After it the first empty sheet
      // is looked up in the file, so the lookup must follow the save, or the next group could land
      // on the same sheet.
      int sheet = choice.sheet;
      if (!failed && CollectMatrices(rows, true, nullptr, false, picks) && house) {
        failed = !SaveExcelRowWise(*house, path, picks.variables, sheet, choice.option);
        saved += static_cast<int>(picks.variables.size());
        sheet = FindFirstEmptySheet(path);
      }
      if (!failed && CollectMatrices(rows, false, nullptr, false, picks)) {
        failed = !SaveExcelColumnWise(path, picks.variables, sheet, choice.option);
        saved += static_cast<int>(picks.variables.size());
        sheet = FindFirstEmptySheet(path);
      }
      // The failed test in front of each group stops the work at the first writer that reports an
      // error, and also skips collecting for the groups after it.
      if (!failed && CollectOfKind(rows, tok::SCALAR_NAME, children, picks)) {
        failed = !SaveScalarsToExcel(path, picks.variables, sheet);
        saved += static_cast<int>(picks.variables.size());
        sheet = FindFirstEmptySheet(path);
      }
      if (!failed && CollectOfKind(rows, tok::C2DTABLE_NAME, children, picks)) {
        failed = !SaveExcelDataFile(path, picks.variables, sheet, choice.option);
        saved += static_cast<int>(picks.variables.size());
      }
      break;
    }
    case 10:
      if (CollectOfKind(rows, -1, children, picks)) failed = !SaveBinaryDataFile(path, picks.variables, 0);
      saved = total;
      break;
    case 13:
      if (CollectMatrices(rows, true, nullptr, false, picks)) failed = !SaveSpecialFormat(path, picks.variables);
      saved = total;
      break;
    case 12: {
      // Up to three groups go into one file. The matrix writes pass 0 for the first group and 1
      // once something has been written, which lets the writer tell a start from a continuation.
      bool wrote = false;
      if (CollectMatrices(rows, true, nullptr, false, picks)) {
        failed = !SaveTextDataFile(path, picks.variables, 0);
        saved += static_cast<int>(picks.variables.size());
        wrote = true;
      }
      if (!failed && CollectMatrices(rows, false, nullptr, false, picks)) {
        failed = !SaveTextDataFile(path, picks.variables, wrote ? 1 : 0);
        saved += static_cast<int>(picks.variables.size());
        wrote = true;
      }
      if (!failed && CollectOfKind(rows, tok::SCALAR_NAME, children, picks)) {
        failed = !SaveTextDataFile(path, picks.variables, all || wrote ? 1 : 0);
        saved += static_cast<int>(picks.variables.size());
      }
      break;
    }
    default:
      failed = true;
      break;
  }
  // A failure leaves before the recent files are touched. The same message also covers a type that
  // no case handles.
  if (failed) {
    ShowMessageBox(QString("%1\n%2").arg(Str(kSaveFailed), choice.path), kIconExclamation, this);
    return;
  }
  // With 12 variables listed and 10 written, the notice is filled with 10 and 12. It is
  // information only, and the file still joins the recent list.
  if (saved != total) ShowMessageBox(Str(kPartlySaved).arg(saved).arg(total), kIconInformation, this);
  Workbench().AddToRecentFileList(kRecentDataFiles, choice.path);
}

// ---------------------------------------------------------------- copy and drag

QString CLeftListCtrl::BuildClipboardText(bool namesOnly) {
  WaitCursor wait;
  const std::vector<int> rows = SelectedRows();
  // A null string, as opposed to an empty one, tells CopyToClipboard and startDrag that there is
  // nothing to deliver.
  if (!namesOnly && static_cast<int>(rows.size()) > kCopyLimit) return {};
  ListPicks picks;
  if (!CollectOfKind(SelectedVariables(), -1, ChildTableRule::kKeep, picks)) return {};
  if (namesOnly) return Q(JoinedNames(picks.variables));
  QString text;
  TipSettings settings = InfoTips::Instance().Settings();
  VariableTipRequest request;
  request.forTip = false;
  request.force = true;
  // Each text is preceded by a line break and one more closes the result, so two variables give a
  // leading break, the first text, a break, the second text and a final break.
  for (CVariable* v : picks.variables) text += "\n" + Q(GetVariableTipText(v, request, settings, nullptr).text);
  return text + "\n";
}

void CLeftListCtrl::CopyToClipboard(bool namesOnly) {
  const QString text = BuildClipboardText(namesOnly);
  // Leaving here keeps the clipboard's present content when nothing could be built.
  if (text.isNull()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void CLeftListCtrl::startDrag(Qt::DropActions) {
  if (SelectedRows().empty()) return;
  // Marks the time of the drag. exec() returns only when the drag has ended, so the flag must be
  // cleared after it, and also when no text was built.
  m_bDragging = true;
  // Shift is read once, before the text is built, and decides both the content and the drop
  // action: link for names, copy for data.
  const bool names = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
  Workbench().SetStatusText(names ? "Dragging Variable Names ... (Release Shift key to get data also)"
                                  : "Dragging Data ... (Press Shift key to get variable names only)");
  const QString text = BuildClipboardText(names);
  if (!text.isNull()) {
    // The drag takes ownership of the mime data, and Qt disposes of the drag object itself, so
    // neither is deleted here.
    auto* mime = new QMimeData;
    mime->setText(text);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(names ? Qt::LinkAction : Qt::CopyAction, names ? Qt::LinkAction : Qt::CopyAction);
  }
  m_bDragging = false;
}

// ---------------------------------------------------------------- rename and delete

void CLeftListCtrl::OnRename() {
  const std::vector<int> rows = SelectedRows();
  if (!rows.empty()) BeginLabelEdit(rows.front());
}

void CLeftListCtrl::OnDelete() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  const QString question = Str(kDeleteQuestion);
  if (ShowMessageBox(QString("%1 \n\n%2 items?").arg(question).arg(rows.size()), kBoxYesNo | kIconQuestion, this) != kAnswerYes)
    return;
  // Taken as a list of pointers before any row goes, because removing items changes the selection.
  const std::vector<CVariable*> variables = SelectedVariables();
  // Tables go only with their data file: a selection that holds one is
  // refused whole, before anything is deleted.
  for (CVariable* v : variables) {
    if (v && IsTableKind(v->m_nKind)) {
      ShowMessageBox(Str(kTableNotDeleted).arg(Q(v->GetName())), kIconExclamation, this);
      setFocus();
      return;
    }
  }
  CLeftTreeCtrl* tree = qobject_cast<CLeftTreeCtrl*>(Workbench().GetPane(kPaneProjectTree));
  for (CVariable* v : variables) {
    if (!v) continue;
    // The tree node and the list row let go of the variable first, since it may be destroyed right
    // after. A variable with an owner is removed through that owner so that its house does not
    // keep a dangling pointer; one without is deleted directly.
    if (tree) tree->DeleteVariableNode(v);
    RemoveVariableItem(v);
    if (CSymbolHouse* house = v->m_pOwner)
      house->RemoveVariable(v, 0);
    else
      delete v;
  }
  m_pModel->Settle();
  setFocus();
}

// ---------------------------------------------------------------- commands and menus

bool CLeftListCtrl::handleCommand(int id) {
  switch (id) {
    case kShowData: OnShowData(false); return true;
    case kShowCommonData: OnShowData(true); return true;
    case kReportSettings: Workbench().ShowOptionsSheet(10); return true;
    case kShowNoteList: OnShowNoteList(); return true;
    case kChartsToEditor:
    case kChartsToDrawing: OnInsertCharts(id); return true;
    case kSaveAll: SaveVariables(true); return true;
    case kSaveSelected: SaveVariables(false); return true;
    case kCovariance: OnCovariance(); return true;
    case kRegressChecked: OnRegressChecked(); return true;
    case kCopyData: CopyToClipboard(false); return true;
    case kCopyNames: CopyToClipboard(true); return true;
    case kRename: OnRename(); return true;
    case kDelete: OnDelete(); return true;
    // These two are handed to the workbench, and its answer is returned as the result.
    case kGoToDefinition:
    case kFindAll: return Workbench().SendCommand(id);
    default: break;
  }
  if (id >= kReportFormatFirst && id <= kReportFormatLast) {
    OnReportFormat(id);
    return true;
  }
  if (id >= kRegressionOutputFirst && id <= kRegressionOutputLast) {
    OnRegressionOutput(id);
    return true;
  }
  return false;
}

// Builds the menu afresh and reads the item's state from it, so keys and toolbars follow the same
// rules as the context menu. An id absent from the present menu returns false and leaves state
// untouched.
bool CLeftListCtrl::updateCommand(int id, CommandState& state) {
  std::vector<PaneMenuItem> menu = MenuItems();
  if (PaneMenuItem* item = FindMenuItem(menu, id)) {
    state.enabled = item->enabled;
    state.checked = item->checked;
    return true;
  }
  return false;
}

// Mode is looked at first, then the selection: report and recent lists have fixed menus, a single
// selected equation gets the list of its outputs, and everything else gets the general menu.
std::vector<PaneMenuItem> CLeftListCtrl::MenuItems() {
  const std::vector<int> rows = SelectedRows();
  const std::vector<CVariable*> selected = SelectedVariables();
  CVariable* first = selected.empty() ? nullptr : selected.front();
  const QString name = GetSelectedName();
  auto definitionItem = [&] {
    PaneMenuItem item{kGoToDefinition, PaneMenuText(kGoToDefinition), !name.isEmpty()};
    // For a selected name gdp the item reads "gdp = ..." followed by the ordinary menu text.
    if (!name.isEmpty()) item.text = name + " = ..." + item.text;
    return item;
  };
  if (mode() == kListReport) return {{kShowData, PaneMenuText(kShowData), true}};
  if (mode() == kListRecent) {
    std::vector<PaneMenuItem> items;
    // Kinds 0 to 2 map to ids 10070 to 10072 by addition. An item is disabled when the callback is
    // not set or reports no data for that kind.
    for (int kind = 0; kind < 3; ++kind)
      items.push_back({kShowProjectData + kind, PaneMenuText(kShowProjectData + kind),
                       recentDataAvailable && recentDataAvailable(kind)});
    items.push_back({0});
    items.push_back(definitionItem());
    items.push_back({0});
    items.push_back({kDeleteRecent, PaneMenuText(kDeleteRecent), !rows.empty()});
    return items;
  }
  if (rows.size() == 1 && first && first->m_nKind == tok::REGRESS_EQ_NAME) {
    std::vector<PaneMenuItem> items{{kShowData, PaneMenuText(kShowData), true}, {0}};
    for (int id = kRegressionOutputFirst; id <= kRegressionOutputLast; ++id) {
      // An output is enabled only if its matrix can be obtained, and the check mark shows the
      // output last asked for.
      Matrix* output = GetRegressionOutputMatrix(first, id);
      items.push_back({id, PaneMenuText(id), output != nullptr, id == m_nRegressionCommand});
    }
    items.push_back({0});
    items.push_back(definitionItem());
    return items;
  }
  const bool any = first != nullptr;
  const bool matrix = first && IsMatrixKind(first->m_nKind);
  std::vector<PaneMenuItem> formats;
  // The loop covers indexes 0 to 9 and leaves out those without a format. The id keeps the
  // original index, so OnReportFormat still finds the right one when there are gaps.
  for (int n = 0; n <= kReportFormatLast - kReportFormatFirst; ++n)
    if (const std::string* format = FindReportFormat(n)) formats.push_back({kReportFormatFirst + n, Q(*format), any});
  formats.push_back({0});
  formats.push_back({kReportSettings, PaneMenuText(kReportSettings), true});
  PaneMenuItem report{0, PaneMenuText(kReportDisplay), any};
  // Submenu heads carry -1 because they are not commands; ShowContextMenu ignores ids of 0 or
  // less.
  report.id = -1;
  report.submenu = formats;
  PaneMenuItem charts{-1, Str(64042), matrix};
  charts.submenu = {{kChartsToEditor, PaneMenuText(kChartsToEditor), matrix},
                    {kChartsToDrawing, PaneMenuText(kChartsToDrawing), matrix && DrawingChartInserterCall() != nullptr}};
  CVariable* current = m_pModel->Current();
  PaneMenuItem regress{kRegressChecked, PaneMenuText(kRegressChecked), current && !current->GetName().empty()};
  if (regress.enabled) regress.text += " " + Q(current->GetName()) + " = ...";
  PaneMenuItem save{-1, Str(64043), any};
  save.submenu = {{kSaveSelected, PaneMenuText(kSaveSelected), any}, {kSaveAll, PaneMenuText(kSaveAll), any}};
  // Showing the common period needs at least two rows. Renaming needs exactly one that is not a
  // table, and testing any first protects the access to first when nothing is selected.
  return {{kShowData, PaneMenuText(kShowData), any},
          {kShowCommonData, PaneMenuText(kShowCommonData), rows.size() >= 2},
          report,
          {kShowNoteList, PaneMenuText(kShowNoteList), !rows.empty()},
          charts,
          {0},
          save,
          {kCovariance, PaneMenuText(kCovariance), any},
          regress,
          {0},
          {kCopyData, PaneMenuText(kCopyData), any},
          {kCopyNames, PaneMenuText(kCopyNames), any},
          {kRename, PaneMenuText(kRename), any && rows.size() == 1 && !IsTableKind(first->m_nKind)},
          {kDelete, PaneMenuText(kDelete), !rows.empty()},
          {0},
          definitionItem(),
          {kFindAll, PaneMenuText(kFindAll), true}};
}

void CLeftListCtrl::ShowContextMenu(const QPoint& viewportPos) {
  m_bMenuOpen = true;
  const int id = RunPaneMenu(MenuItems(), viewport()->mapToGlobal(viewportPos), this);
  m_bMenuOpen = false;
  if (id <= 0) return;
  // In a recent list the callback receives every chosen command, including ids that handleCommand
  // has no case for.
  if (mode() == kListRecent && recentMenuCommand) {
    recentMenuCommand(id);
    return;
  }
  // Report rows are not shown through OnShowData, which works on selected variables, so the
  // command goes to the workbench instead.
  if (mode() == kListReport && id == kShowData) {
    Workbench().SendCommand(id);
    return;
  }
  handleCommand(id);
}

void CLeftListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  ShowContextMenu(event->pos());
  event->accept();
}
