/*
 * Shows variables, or plain text rows, in a table whose behaviour depends on the mode it was built
 * with: the project's variables, recent names, a report or a completion list. The rows live in the
 * model; this view turns clicks, keys and searches into model changes, status texts and calls to
 * callbacks that its host sets. A variable in a list other than the completion list records its
 * item number and this window, and searches find their way back to a row through that number.
 * Hovering runs in two steps: mouse moves start a timer, and its timeout fetches the variable
 * again and shows the tip.
 */
#include "panes/CLeftListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <set>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/CSymbFrame.h"
#include "panes/PaneKeys.h"
#include "panes/logic/VariableRename.h"
#include "services/UiEvaluation.h"

namespace {

constexpr int kVariablesCaption = 61548;
constexpr int kFindDone = 5223;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The QPointer turns null when the list is destroyed, so RecentList then returns null instead of a
// dangling pointer.
QPointer<CLeftListCtrl>& RecentInstance() {
  static QPointer<CLeftListCtrl> instance;
  return instance;
}

// The model calls this as a function instead of holding a copy, so changed options and a newly
// opened project count at its next call. Without a project the title count keeps its default.
ListTextSettings CurrentSettings() {
  ListTextSettings s;
  s.floatNum = Workbench().Options().m_nFloatNum;
  if (CSymbolHouse* house = Workbench().ProjectData())
    s.attributeTitleCount = std::max(0, static_cast<int>(house->m_aAttributeTitles.size()));
  return s;
}

}  // namespace

CLeftListCtrl::CLeftListCtrl(int mode, QWidget* parent) : QTableView(parent), m_pModel(new VariableListModel(mode, this)) {
  setObjectName(QString("variableList%1").arg(mode));
  setAccessibleName(Str(kVariablesCaption));
  // Both callbacks are in place before setModel, because the view may query the model as soon as
  // it is attached.
  m_pModel->settings = CurrentSettings;
  m_pModel->renameVariable = [this](CVariable* v, const QString& text) { return RenameRowVariable(v, text); };
  setModel(m_pModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With no triggers, a double click or a key does not open an editor by itself; BeginLabelEdit
  // opens it with an explicit edit call.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent starts
  // a hover only when none is, so no tip would ever appear.
  setMouseTracking(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CLeftListCtrl::OnHeaderClicked);
  connect(m_pModel, &VariableListModel::checkToggled, this, &CLeftListCtrl::ToggleCheck);
  m_tipTimer.setSingleShot(true);
  connect(&m_tipTimer, &QTimer::timeout, this, &CLeftListCtrl::ShowHoverTip);
  if (mode == kListRecent) RecentInstance() = this;
  ResetList();
}

CLeftListCtrl::~CLeftListCtrl() = default;

CLeftListCtrl* CLeftListCtrl::RecentList() { return RecentInstance().data(); }

CLeftListCtrl* CLeftListCtrl::ProjectList() {
  return qobject_cast<CLeftListCtrl*>(Workbench().GetPane(kPaneVariableList));
}

// ---------------------------------------------------------------- rows

void CLeftListCtrl::ResetList() {
  // This leaves the item numbers and window handles in the variables as they are; DeleteAllItems
  // clears those first. The last clicked variable is forgotten because its row is gone.
  m_pModel->Clear();
  m_picks = {};
  m_pLastClicked = nullptr;
  ResetColumns();
}

void CLeftListCtrl::ResetColumns() {
  // The model works out the widths and the view copies them column by column; 200 stands in while
  // the widget has no width.
  m_pModel->ResetColumns(width() > 0 ? width() : 200);
  for (int c = 0; c < m_pModel->columnCount(); ++c) setColumnWidth(c, m_pModel->ColumnWidth(c));
}

int CLeftListCtrl::InsertVariableItem(CVariable* variable) {
  if (!variable) return -1;
  const int row = m_pModel->AppendVariable(variable);
  // A completion list shows variables that another list may already hold, so it must not overwrite
  // their item number and window.
  if (mode() != kListCompletion) {
    // Item numbers count from 1: row 0 is stored as 1, and -1 means not listed.
    variable->m_iListItem = row + 1;
    // The handle is the address of the QObject base, so code that reads it back has to cast it to
    // QObject* before any other class.
    variable->m_hListWindow = reinterpret_cast<HostHandle>(static_cast<QObject*>(this));
  }
  return row;
}

void CLeftListCtrl::DeleteAllItems() {
  // The variables must be released before ResetList, which empties the model they are read from.
  if (mode() != kListCompletion)
    for (CVariable* v : AllVariables()) {
      v->m_iListItem = -1;
      v->m_hListWindow = 0;
    }
  ResetList();
}

int CLeftListCtrl::GetItemCount() const {
  m_pModel->Settle();
  return m_pModel->HoldsVariables() ? static_cast<int>(m_pModel->Variables().size()) : m_pModel->TextRowCount();
}

std::vector<ReportRow> CLeftListCtrl::ReportRows() const {
  std::vector<ReportRow> rows;
  if (mode() != kListReport) return rows;
  // Report rows are kept as text and parsed back here, so ParseReportRowText must understand what
  // InsertNamedItem writes with ReportRowText.
  for (int i = 0; i < m_pModel->TextRowCount(); ++i) rows.push_back(ParseReportRowText(m_pModel->TextAt(i).toStdString()));
  return rows;
}

void CLeftListCtrl::InsertNamedItem(const QString& name, int number, int kind) {
  if (name.isEmpty()) return;
  m_pModel->AppendText(Q(ReportRowText({name.toStdString(), number, kind})));
  const int row = m_pModel->TextRowCount() - 1;
  // Select without clearing adds to the selection, so several items inserted in a row all end up
  // selected.
  selectionModel()->select(m_pModel->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool CLeftListCtrl::RemoveVariableItem(const CVariable* variable) {
  // The pointer is only compared, but a later variable at the same address would pass for the one
  // clicked before.
  if (variable == m_pLastClicked) m_pLastClicked = nullptr;
  return m_pModel->RemoveVariable(variable);
}

void CLeftListCtrl::AddAttributeColumn(const QString& title, int index) {
  m_pModel->AddAttributeColumn(title, index);
  // Attribute columns follow four fixed ones: attribute 0 is view column 4.
  setColumnWidth(index + 4, 150);
}

void CLeftListCtrl::ToggleCheck(int row) {
  CVariable* v = m_pModel->VariableAt(row);
  if (!m_pModel->IsCheckable(v)) return;
  // At most one variable is current; toggling the current one leaves none, and toggling another
  // moves the mark.
  m_pModel->SetCurrent(m_pModel->Current() == v ? nullptr : v);
}

void CLeftListCtrl::ClearCurrentVariable() { m_pModel->SetCurrent(nullptr); }

void CLeftListCtrl::DeselectAll() { clearSelection(); }

std::vector<int> CLeftListCtrl::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt does not promise row order. Callers rely on the sorting: front() is the topmost selected
  // row, and DeleteSelectedItems walks from the back.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<CVariable*> CLeftListCtrl::SelectedVariables() const {
  m_pModel->Settle();
  std::vector<CVariable*> out;
  for (int row : SelectedRows()) out.push_back(m_pModel->VariableAt(row));
  return out;
}

std::vector<CVariable*> CLeftListCtrl::AllVariables() const {
  m_pModel->Settle();
  // The rows are returned as a copy, so a caller can keep looping over them while the list
  // changes.
  return m_pModel->Variables();
}

int CLeftListCtrl::DeleteSelectedItems() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return 0;
  // Removal goes from the bottom up. With rows 2 and 5 selected, removing 2 first would move the
  // other to row 4 and the second call would hit the wrong one. The result is 1 however many rows
  // go.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_pModel->RemoveRowAt(*it);
  m_pModel->Settle();
  return 1;
}

bool CLeftListCtrl::HasSelectedData() const {
  const std::vector<int> rows = SelectedRows();
  return !rows.empty() && (m_pModel->HoldsVariables() ? m_pModel->VariableAt(rows.front()) != nullptr
                                                      : !m_pModel->TextAt(rows.front()).isEmpty());
}

QString CLeftListCtrl::GetSelectedName() const {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return {};
  // In the recent list this is the entire entry, including any "(XYItem=...)" part, not just the
  // variable's name.
  if (mode() == kListRecent) return m_pModel->TextAt(rows.front());
  const CVariable* v = m_pModel->VariableAt(rows.front());
  return v ? Q(v->GetName()) : QString();
}

QString CLeftListCtrl::GetCheckedName() const {
  const CVariable* v = m_pModel->Current();
  return v ? Q(v->GetName()) : QString();
}

bool CLeftListCtrl::CollectSelectedVariables(bool withScalars, bool withEquations) {
  if (SelectedRows().empty()) {
    // Clearing the picks keeps those of an earlier selection from being used after a failed call.
    m_picks = {};
    return false;
  }
  // The leading :: is needed, since the member of the same name hides the free function.
  return ::CollectSelectedVariables(SelectedVariables(), withScalars, withEquations, m_picks);
}

void CLeftListCtrl::SelectItemByNumber(int number) {
  m_pModel->Settle();
  const std::vector<CVariable*>& rows = m_pModel->Variables();
  // Painting stays off until the end of the method, so a return added in between would leave the
  // list frozen.
  setUpdatesEnabled(false);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    CVariable* v = rows[static_cast<std::size_t>(row)];
    // Rows are matched by the number stored in the variable rather than by position, so the search
    // does not depend on how the rows are sorted.
    if (!v || v->m_iListItem != number) continue;
    clearSelection();
    const QModelIndex index = m_pModel->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    Workbench().SetStatusText(Q(GetVariableSummary(v, InfoTips::Instance().Settings())));
    CLeftTabCtrl* tabs = CLeftTabCtrl::LeftPane();
    CLeftTreeCtrl* tree = qobject_cast<CLeftTreeCtrl*>(Workbench().GetPane(kPaneProjectTree));
    // When the left pane shows its first tab, the variable is selected in the project tree and the
    // pane stays there. Otherwise the variable list is brought forward, and its caption decides
    // whether it is tab 1 or 2.
    if (tabs && tabs->CurrentIndex() == 0 && tree) {
      tree->SelectNode(tree->tree().FindVariableNode(v));
    } else if (tabs) {
      tabs->SelectTab(tabs->Caption(1) == Str(kVariablesCaption) ? 1 : 2);
      setFocus();
    }
  }
  setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- header, keys, mouse

void CLeftListCtrl::OnHeaderClicked(int column) {
  if (mode() == kListRecent) {
    // Clicks on the header of the recent list cycle the priority 0, 1, 2 and back to 0 instead of
    // sorting.
    const int next = m_pModel->PriorityData() >= 2 ? 0 : m_pModel->PriorityData() + 1;
    SetPriorityData(next);
    return;
  }
  // The direction flips on each click, also when a different column is clicked.
  m_bSortAscending = !m_bSortAscending;
  m_pModel->SortByColumn(column, m_bSortAscending);
  const std::vector<int> rows = SelectedRows();
  // Sorting moves the selected rows, so the topmost one is scrolled back into view.
  if (!rows.empty()) scrollTo(m_pModel->index(rows.front(), 0));
}

void CLeftListCtrl::ShowStatusCounts() {
  Workbench().SetStatusPane1Text(
      QString("Selected=%1/%2").arg(SelectedRows().size()).arg(m_pModel->rowCount()));
}

void CLeftListCtrl::BeginLabelEdit(int row) {
  const QModelIndex index = m_pModel->index(row, 0);
  // The model's flags decide whether the name can be edited; a row out of range gives an invalid
  // index and ends here too.
  if (!index.isValid() || !(m_pModel->flags(index) & Qt::ItemIsEditable)) {
    QApplication::beep();
    return;
  }
  setFocus();
  setCurrentIndex(index);
  edit(index);
}

bool CLeftListCtrl::RenameRowVariable(CVariable* variable, const QString& text) {
  if (!variable->m_pOwner) return true;
  return RenameHouseVariable(variable, text.toStdString(), true) != 0;
}

void CLeftListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  setFocus();
}

// The pane's own keys while no name is being edited.
bool CLeftListCtrl::event(QEvent* event) {
  if (state() != QAbstractItemView::EditingState && TakePaneOwnKey(event)) return true;
  return QTableView::event(event);
}

void CLeftListCtrl::keyPressEvent(QKeyEvent* event) {
  // While a name is being edited, Delete and Enter must not act on the rows.
  if (state() == QAbstractItemView::EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_F2: {
      const std::vector<int> rows = SelectedRows();
      // Renaming needs exactly one selected row, and tables cannot be renamed this way. In the
      // other cases the key beeps and goes on to the base class.
      const CVariable* v = rows.size() == 1 ? m_pModel->VariableAt(rows.front()) : nullptr;
      if (v && !IsTableKind(v->m_nKind)) {
        BeginLabelEdit(rows.front());
        event->accept();
        return;
      }
      QApplication::beep();
      break;
    }
    case Qt::Key_Delete:
      if (mode() == kListRecent) {
        DeleteSelectedItems();
        // The shortened list is stored at once, otherwise the removed names would remain in the
        // saved one.
        if (storeRecentNames) storeRecentNames();
      } else {
        handleCommand(33054);
      }
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mode() == kListRecent) {
        if (showPriorityData) showPriorityData();
      } else {
        OpenSelectedItem();
      }
      event->accept();
      return;
    default:
      break;
  }
  QTableView::keyPressEvent(event);
}

void CLeftListCtrl::keyReleaseEvent(QKeyEvent* event) {
  // Counting on release takes in the selection that the key press has already changed.
  ShowStatusCounts();
  QTableView::keyReleaseEvent(event);
}

void CLeftListCtrl::mousePressEvent(QMouseEvent* event) {
  // The base class runs first because it updates the selection that the status counts read.
  QTableView::mousePressEvent(event);
  ShowStatusCounts();
  const QModelIndex index = indexAt(event->position().toPoint());
  CVariable* v = index.isValid() ? m_pModel->VariableAt(index.row()) : nullptr;
  if (event->button() == Qt::LeftButton && v) {
    // A click again on the same regression equation steps through the
    // detail levels of its tip.
    if (v->m_nKind == tok::REGRESS_EQ_NAME && v == m_pLastClicked) {
      InfoTips& tips = InfoTips::Instance();
      tips.m_nTipPage = tips.m_nTipPage >= 2 ? 0 : tips.m_nTipPage + 1;
    }
    // Set after the comparison, so the first click on an equation only marks it and the second
    // moves on from level 0 to 1, then 2, then 0.
    m_pLastClicked = v;
  }
}

void CLeftListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) {
    QTableView::mouseDoubleClickEvent(event);
    return;
  }
  if (mode() == kListRecent) {
    if (showPriorityData) showPriorityData();
  } else if (mode() != kListCompletion) {
    OpenSelectedItem();
  }
  event->accept();
}

void CLeftListCtrl::focusInEvent(QFocusEvent* event) {
  Workbench().SetLastFocusedView(this);
  QTableView::focusInEvent(event);
}

// ---------------------------------------------------------------- find

CVariable* CLeftListCtrl::FindNext(const QString& text, const FindOptions& options) {
  const std::vector<int> selected = SelectedRows();
  // The search starts from the topmost selected row, or from -1 when nothing is selected.
  const FindHit hit = FindNextItem(AllVariables(), selected.empty() ? -1 : selected.front(), text.toStdString(), options);
  return hit.variable;
}

bool CLeftListCtrl::FindAndShow(const QString& text, bool matchCase, bool wholeWord) {
  // The text and options are remembered before the search, so they are kept when nothing is found.
  Workbench().AddTextHistory(0, text);
  Workbench().SetFindOptions(matchCase, wholeWord);
  FindOptions options;
  options.matchCase = matchCase;
  options.wholeWord = wholeWord;
  if (CVariable* found = FindNext(text, options)) {
    SelectItemByNumber(found->m_iListItem);
    return true;
  }
  QApplication::beep();
  ShowMessageBox(Str(kFindDone) + "\n\n" + text, kIconInformation, this);
  return false;
}

int CLeftListCtrl::FindAllItems(const QString& text, const FindOptions& options, QPlainTextEdit* output) {
  const std::vector<std::string> lines = ::FindAllItems(AllVariables(), text.toStdString(), options);
  if (output) {
    QString all;
    for (const std::string& line : lines) all += Q(line);
    // insertPlainText writes at the cursor and replaces a selection, so the cursor first goes to
    // the end to keep the earlier output.
    output->moveCursor(QTextCursor::End);
    output->insertPlainText(QString(all).remove('\r'));
  }
  return static_cast<int>(lines.size());
}

// ---------------------------------------------------------------- tips

QString CLeftListCtrl::GetItemTipText(int row, CVariable** variable, bool summary) {
  // Cleared first, so that the early returns leave the caller with null and not an old pointer.
  if (variable) *variable = nullptr;
  if (mode() == kListReport) return {};
  const TipSettings settings = InfoTips::Instance().Settings();
  CVariable* v = nullptr;
  if (mode() == kListRecent) {
    // A recent entry names a variable of the priority data, else of the project.
    const std::string name = m_pModel->TextAt(row).section(' ', 0, 0).toStdString();
    if (CUiEvaluation* evaluation = Workbench().Evaluation()) v = evaluation->FindVariableInData(name, m_pModel->PriorityData(), 1, 0);
  } else {
    v = m_pModel->VariableAt(row);
  }
  if (variable) *variable = v;
  if (!v) return {};
  // The summary wins over the definition mode. ShowHoverTip asks for it merely to obtain the
  // variable.
  if (summary) return Q(GetVariableSummary(v, settings));
  if (settings.tipDefine) return Workbench().DefinitionText(Q(v->GetName()));
  VariableTipRequest request;
  return Q(GetVariableTipText(v, request, settings, nullptr).text);
}

void CLeftListCtrl::mouseMoveEvent(QMouseEvent* event) {
  QTableView::mouseMoveEvent(event);
  if (event->buttons() == Qt::NoButton) HoverAt(event->position().toPoint(), event->globalPosition().toPoint());
}

void CLeftListCtrl::HoverAt(const QPoint& viewportPos, const QPoint& globalPos) {
  IWorkbench& bench = Workbench();
  if (bench.IsCalculationRunning() || m_bDragging) return;
  const QModelIndex index = indexAt(viewportPos);
  if (!index.isValid()) {
    bench.SetStatusText(QString());
    return;
  }
  // Movement within the same row does not restart the timer, so a slightly moving mouse still gets
  // its tip.
  if (index.row() == m_nLastTipRow) return;
  InfoTips& tips = InfoTips::Instance();
  const bool near = tips.IsCursorNearTipWindow();
  bench.SetStatusText(GetItemTipText(index.row(), nullptr, true));
  // Near an open tip only the status text follows the mouse. The row is not recorded, so the next
  // move over it is handled in full once the cursor is away from the tip.
  if (near) return;
  m_nLastTipRow = index.row();
  tips.Hide();
  m_tipPos = globalPos;
  // The single-shot timer restarts with every new row, so only the row where the mouse rests gets
  // a tip. The delay is in seconds and the timer wants milliseconds: 2 becomes 2000.
  m_tipTimer.start(tips.m_nTipDelaySeconds * 1000);
}

void CLeftListCtrl::ShowHoverTip() {
  // The state is checked again because a drag or a menu may have started during the delay, and
  // ShowMiniInfo may have reset the row to -1.
  if (m_bDragging || m_bMenuOpen || m_nLastTipRow < 0) return;
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  if (!settings.tipsOn || !settings.AnyMode()) return;
  CVariable* variable = nullptr;
  GetItemTipText(m_nLastTipRow, &variable, true);
  if (!variable) return;
  if (settings.tipDefine) {
    tips.ShowDefinitionNow(this, Q(variable->GetName()), m_tipPos);
    return;
  }
  // The tip gets a function that looks the variable up again, as the one found now may be gone
  // later. The row is copied because the member follows the mouse.
  const int row = m_nLastTipRow;
  tips.ShowNow(this, variable, m_tipPos, [this, row]() -> CVariable* {
    CVariable* again = nullptr;
    GetItemTipText(row, &again, true);
    return again;
  });
}

void CLeftListCtrl::ShowMiniInfo() {
  const QModelIndex index = currentIndex();
  // Resetting the row makes a pending hover tip drop out and lets the next mouse move count as a
  // new row.
  m_nLastTipRow = -1;
  CVariable* variable = nullptr;
  if (index.isValid()) GetItemTipText(index.row(), &variable, true);
  InfoTips& tips = InfoTips::Instance();
  if (variable) tips.ShowNow(this, variable, viewport()->mapToGlobal(visualRect(index).bottomLeft()));
  if (!variable || !tips.TipProduced()) QApplication::beep();
}

// ---------------------------------------------------------------- recent names

void CLeftListCtrl::PutHistoryEntryFirst(const QString& name, int number, const QString& item, const QString& data) {
  if (name.isEmpty()) return;
  QString text = name;
  // With name GDP, number 3 and data " Left " the entry reads "GDP(Left =GDP[3])"; a number of -1
  // leaves the plain name.
  if (number != -1) text += QString("(%1 =%2[%3])").arg(data.trimmed(), name).arg(number);
  if (!item.isEmpty()) text += " (XYItem=" + item + ")";
  for (int row = 0; row < m_pModel->TextRowCount(); ++row) {
    if (m_pModel->TextAt(row) != text) continue;
    // An entry already on top needs no change, and neither the selection nor the name box is
    // touched.
    if (row == 0) return;
    m_pModel->RemoveRowAt(row);
    break;
  }
  m_pModel->InsertTextAt(0, text);
  // In the recent list, selecting the new row also runs entryChosen through selectionChanged.
  selectionModel()->setCurrentIndex(m_pModel->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (showNameBoxText) showNameBoxText(text);
}

void CLeftListCtrl::AddHistoryEntry(CVariable* variable, const QString& name, int number, const QString& item,
                                    const QString& data) {
  if (!variable) return;
  if (m_bHistoryLock) return;
  PutHistoryEntryFirst(name.isEmpty() ? Q(variable->GetName()) : name, number, item, data);
  if (!IsMatrixKind(variable->m_nKind) && storeRecentNames) storeRecentNames();
}

void CLeftListCtrl::AddHistoryEntry(CVariable& variable) {
  // The project list hands the names it shows to the browser's list.
  if (mode() != kListRecent) {
    if (historyForwarder) historyForwarder(&variable);
    return;
  }
  AddHistoryEntry(&variable, QString(), -1, QString(), QString());
}

void CLeftListCtrl::AddHistoryEntries(const std::vector<CVariable*>* variables) {
  if (m_bHistoryLock || !variables) return;
  QString joined;
  // Each name is put on top, so going backwards leaves the first on top: A, B, C ends as A, B, C.
  for (auto it = variables->rbegin(); it != variables->rend(); ++it)
    if (*it) PutHistoryEntryFirst(Q((*it)->GetName()), -1, QString(), QString());
  for (CVariable* v : *variables)
    if (v) joined += Q(v->GetName()) + " ";
  if (storeRecentNames) storeRecentNames();
  // This has to come last, since every PutHistoryEntryFirst call may have put its single name into
  // the box.
  if (showNameBoxText) showNameBoxText(joined);
}

void CLeftListCtrl::SetPriorityData(int priority) {
  // An unchanged priority sends no signal, so receivers that set the priority back cannot start a
  // loop.
  if (priority == m_pModel->PriorityData()) return;
  const int names[3] = {62047, 62048, 62049};
  m_pModel->SetHeaderText(0, Str(62039) + (priority >= 0 && priority <= 2 ? Str(names[priority]) : QString()));
  m_pModel->SetPriorityData(priority);
  // Emitted once the model holds the new value, so receivers that read the priority get the new
  // one.
  emit priorityChanged(priority);
}

bool CLeftListCtrl::ShowDataText(const QString& text, bool expression, int priority) {
  CSymbFrame* browser = CSymbFrame::Instance();
  if (!browser || mode() != kListProject) return false;
  if (expression) return browser->EvaluateExpression(text);
  return browser->ShowNamedData(priority, CSymbFrame::DataHouse(priority), text, true);
}

QStringList CLeftListCtrl::RecentTexts() const {
  QStringList out;
  for (int row = 0; row < m_pModel->TextRowCount(); ++row) out << m_pModel->TextAt(row);
  return out;
}

void CLeftListCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  // A change that only deselects rows is not reported. When several rows are added at once, only
  // the first index counts.
  if (mode() == kListRecent && entryChosen && !selected.indexes().isEmpty())
    entryChosen(m_pModel->TextAt(selected.indexes().front().row()));
}
