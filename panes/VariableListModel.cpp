/*
 * Feeds table views with rows that are either variables or plain texts. Variable rows change
 * lazily: adding one appends to m_rows, removing one leaves a null hole, and a single queued
 * Settle later closes the holes and announces the new rows. The view knows the first m_nShown
 * entries of m_rows; those behind them are still waiting. Text rows skip this and signal at once.
 * m_index maps a variable to its row and is rebuilt on demand once m_bIndexValid is false, so code
 * that moves rows must clear that flag.
 */
#include "panes/VariableListModel.h"

#include <QMetaObject>
#include <algorithm>

#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/PaneIcons.h"
#include "panes/logic/VariableListSort.h"

namespace {
// Scattered gaps beyond this many runs are closed by one reset.
constexpr int kMaxRemoveRuns = 16;
}  // namespace

VariableListModel::VariableListModel(int mode, QObject* parent) : QAbstractTableModel(parent), m_nMode(mode) {
  // A default callback, because calling an empty std::function would throw.
  settings = [] { return ListTextSettings(); };
  ResetColumns(200);
}

// Replaces the whole column list, so columns added by AddAttributeColumn are dropped and must be
// added again.
void VariableListModel::ResetColumns(int windowWidth) {
  beginResetModel();
  m_columns = ListColumns(m_nMode, windowWidth);
  endResetModel();
}

void VariableListModel::AddAttributeColumn(const QString& title, int index) {
  // Attribute columns start at position 4. With 6 columns, index 0 goes to position 4, while index
  // 5 gives 9 and is clamped to 6, the end.
  const int at = std::clamp(index + 4, 0, static_cast<int>(m_columns.size()));
  beginInsertColumns(QModelIndex(), at, at);
  m_columns.insert(m_columns.begin() + at, ListColumn{title.toStdString(), 150});
  endInsertColumns();
}

int VariableListModel::ColumnWidth(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<std::size_t>(column)].width
                                                                      : 50;
}

void VariableListModel::ScheduleSettle() {
  // However many rows change before control returns to the event loop, one Settle is queued: a
  // thousand appends cost the view one update.
  if (m_bSettleQueued) return;
  m_bSettleQueued = true;
  QMetaObject::invokeMethod(this, [this] { Settle(); }, Qt::QueuedConnection);
}

void VariableListModel::Settle() {
  // Cleared first, so a change made by a slot during the signals below can queue another pass.
  m_bSettleQueued = false;
  // Holes go before new rows are announced; in the other order Flush would show the view empty
  // rows, only to have them removed again.
  Compact();
  Flush();
}

void VariableListModel::Flush() {
  const int size = static_cast<int>(m_rows.size());
  if (size <= m_nShown) return;
  // rowCount returns m_nShown, so the count may change only between the begin and end calls.
  beginInsertRows(QModelIndex(), m_nShown, size - 1);
  m_nShown = size;
  endInsertRows();
}

void VariableListModel::Compact() {
  if (m_nHoles == 0) return;
  // Rows the view has not been told of go without a signal.
  auto firstUnshown = m_rows.begin() + m_nShown;
  m_rows.erase(std::remove(firstUnshown, m_rows.end(), nullptr), m_rows.end());
  std::vector<std::pair<int, int>> runs;
  // Gathers neighbouring holes among the shown rows into runs with both ends included: A, null,
  // null, B, null gives (1, 2) and (4, 4).
  for (int i = 0; i < m_nShown; ++i) {
    if (m_rows[static_cast<std::size_t>(i)]) continue;
    int j = i;
    while (j + 1 < m_nShown && !m_rows[static_cast<std::size_t>(j + 1)]) ++j;
    runs.emplace_back(i, j);
    i = j;
  }
  // Each run would cost the view one removal signal. Up to 16 runs are removed singly, which keeps
  // selection and scroll position; from 17 on, one reset is cheaper but loses them.
  if (static_cast<int>(runs.size()) > kMaxRemoveRuns) {
    beginResetModel();
    // Closes the holes in the shown part alone; the waiting rows behind it move up and remain
    // unannounced.
    m_rows.erase(std::remove(m_rows.begin(), m_rows.begin() + m_nShown, nullptr), m_rows.begin() + m_nShown);
    m_nShown -= [&] {
      int n = 0;
      for (auto& r : runs) n += r.second - r.first + 1;
      return n;
    }();
    endResetModel();
  } else {
    // Works from the last run to the first, so the row numbers of runs still to come stay right:
    // removing (4, 4) does not shift (1, 2).
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      beginRemoveRows(QModelIndex(), it->first, it->second);
      // The run's last row is included but erase stops before its end, hence the + 1.
      m_rows.erase(m_rows.begin() + it->first, m_rows.begin() + it->second + 1);
      m_nShown -= it->second - it->first + 1;
      endRemoveRows();
    }
  }
  m_nHoles = 0;
  // Rows behind a closed hole have moved, so the stored row numbers are stale.
  m_bIndexValid = false;
}

// Holes are left out, and a variable listed twice maps to its later row.
void VariableListModel::RebuildIndex() {
  m_index.clear();
  m_index.reserve(static_cast<int>(m_rows.size()));
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
    if (m_rows[static_cast<std::size_t>(i)]) m_index.insert(m_rows[static_cast<std::size_t>(i)], i);
  m_bIndexValid = true;
}

// The returned row counts holes and may shift at the next Settle; until then rowCount does not
// include it.
int VariableListModel::AppendVariable(CVariable* variable) {
  if (!variable) return -1;
  const int row = static_cast<int>(m_rows.size());
  m_rows.push_back(variable);
  if (m_bIndexValid) m_index.insert(variable, row);
  ScheduleSettle();
  return row;
}

int VariableListModel::RowOf(const CVariable* variable) {
  if (!variable) return -1;
  // The rebuild is put off until a row is asked for, so a batch of changes pays for it once.
  if (!m_bIndexValid) RebuildIndex();
  auto it = m_index.constFind(variable);
  return it == m_index.constEnd() ? -1 : it.value();
}

bool VariableListModel::RemoveVariable(const CVariable* variable) {
  const int row = RowOf(variable);
  if (row < 0) return false;
  // The row stays as a null entry, so other variables keep their row numbers and the index needs
  // no rebuild for each removal in a batch. Until Settle runs, a shown hole draws as an empty row.
  m_rows[static_cast<std::size_t>(row)] = nullptr;
  m_index.remove(variable);
  if (m_pCurrent == variable) m_pCurrent = nullptr;
  ++m_nHoles;
  ScheduleSettle();
  return true;
}

// Null means either a row out of range or a hole, so callers must test the result.
CVariable* VariableListModel::VariableAt(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

void VariableListModel::AppendText(const QString& text) { InsertTextAt(static_cast<int>(m_texts.size()), text); }

void VariableListModel::InsertTextAt(int row, const QString& text) {
  // A row outside the list is moved to the nearest end: in a list of 3 texts, -1 inserts at 0 and
  // 9 appends at 3.
  row = std::clamp(row, 0, static_cast<int>(m_texts.size()));
  beginInsertRows(QModelIndex(), row, row);
  m_texts.insert(m_texts.begin() + row, text);
  endInsertRows();
}

QString VariableListModel::TextAt(int row) const {
  return row >= 0 && row < static_cast<int>(m_texts.size()) ? m_texts[static_cast<std::size_t>(row)] : QString();
}

void VariableListModel::RemoveRowAt(int row) {
  if (HoldsVariables()) {
    if (CVariable* v = VariableAt(row)) RemoveVariable(v);
    // Settles at once, so the row has gone when this returns; the call already queued then finds
    // nothing left to do.
    Settle();
    return;
  }
  if (row < 0 || row >= static_cast<int>(m_texts.size())) return;
  beginRemoveRows(QModelIndex(), row, row);
  m_texts.erase(m_texts.begin() + row);
  endRemoveRows();
}

void VariableListModel::Clear() {
  beginResetModel();
  m_rows.clear();
  m_texts.clear();
  m_index.clear();
  // An empty index is correct for an empty list. m_bSettleQueued is left alone, since a queued
  // call may still arrive and will handle rows added meanwhile.
  m_bIndexValid = true;
  m_nShown = 0;
  m_nHoles = 0;
  m_pCurrent = nullptr;
  endResetModel();
}

bool VariableListModel::IsCheckable(const CVariable* v) const {
  return v && IsMatrixKind(v->m_nKind) && m_nMode != kListCompletion && HoldsVariables();
}

void VariableListModel::SetCurrent(CVariable* variable) {
  CVariable* old = m_pCurrent;
  // Changed before the signals, so a view that reads back at once sees the old row unchecked and
  // the new one checked.
  m_pCurrent = variable;
  for (CVariable* v : {old, variable}) {
    const int row = RowOf(v);
    // Rows not yet announced are skipped; the view reads their check state when Flush adds them.
    if (row >= 0 && row < m_nShown) emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
  }
}

void VariableListModel::SortByColumn(int column, bool ascending) {
  // Sorting needs a list without holes in which all rows are shown, so pending changes are
  // finished first.
  Settle();
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Taken after layoutAboutToBeChanged, because views may create persistent indexes in answer to
  // that signal.
  const QModelIndexList before = persistentIndexList();
  std::vector<CVariable*> rowsBefore;
  rowsBefore.reserve(static_cast<std::size_t>(before.size()));
  // An index holds just a position, so the variable behind it is remembered to find its new row
  // after sorting.
  for (const QModelIndex& i : before) rowsBefore.push_back(VariableAt(i.row()));
  if (HoldsVariables()) {
    SortVariableRows(m_rows, m_nMode, column, ascending, settings());
  } else if (m_nMode == kListReport) {
    std::vector<std::string> texts;
    for (const QString& t : m_texts) texts.push_back(t.toStdString());
    SortReportRows(texts, column, ascending);
    for (std::size_t i = 0; i < texts.size(); ++i) m_texts[i] = QString::fromStdString(texts[i]);
  }
  // Must come before the loop, whose RowOf calls would otherwise return the rows from before the
  // sort.
  m_bIndexValid = false;
  QModelIndexList after;
  for (int i = 0; i < before.size(); ++i) {
    // If a selected variable moves from row 0 to row 5, its index follows to 5. Text rows have no
    // such key, and their indexes keep the row number.
    const int row = HoldsVariables() ? RowOf(rowsBefore[static_cast<std::size_t>(i)]) : before[i].row();
    after << (row >= 0 ? index(row, before[i].column()) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void VariableListModel::SetPriorityData(int priority) {
  m_nPriority = priority;
  // An empty list has no valid corner indexes to signal.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void VariableListModel::SetHeaderText(int column, const QString& text) {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
  m_columns[static_cast<std::size_t>(column)].title = text.toStdString();
  emit headerDataChanged(Qt::Horizontal, column, column);
}

int VariableListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a cell has no children.
  if (parent.isValid()) return 0;
  return HoldsVariables() ? m_nShown : static_cast<int>(m_texts.size());
}

int VariableListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString VariableListModel::CellText(int row, int column) const {
  if (m_nMode == kListRecent) return column == 0 ? TextAt(row) : QString();
  if (m_nMode == kListReport) {
    // Report rows are stored as one text and taken apart each time a cell is read.
    const ReportRow r = ParseReportRowText(TextAt(row).toStdString());
    if (column == 0) return QString::fromStdString(r.name);
    if (column == 1) return QString::number(r.number);
    return {};
  }
  const CVariable* v = VariableAt(row);
  // A hole, or a row out of range, shows as empty.
  if (!v) return {};
  const ListTextSettings s = settings();
  switch (m_nMode) {
    case kListModel: return QString::fromStdString(ModelListText(v, column, s));
    case kListCompletion: return QString::fromStdString(CompletionListText(v, column, s));
    case kListProject:
    case kListResultVariables: return QString::fromStdString(DataListText(v, column, s));
    default: return {};
  }
}

QVariant VariableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return CellText(row, index.column());
    case Qt::EditRole:
      return index.column() == 0 ? CellText(row, 0) : QVariant();
    case Qt::DecorationRole:
      if (index.column() != 0) return {};
      if (m_nMode == kListRecent) return PaneIcon(RecentNameImage(m_nPriority));
      if (m_nMode == kListReport) return PaneIcon(ReportRowImage(ParseReportRowText(TextAt(row).toStdString()).kind));
      if (const CVariable* v = VariableAt(row)) return PaneIcon(VariableImage(v));
      return {};
    case Qt::CheckStateRole:
      // An invalid value, unlike Unchecked, makes the view draw no check box at all.
      if (index.column() != 0 || !IsCheckable(VariableAt(row))) return {};
      // The state is derived from m_pCurrent, so no row stores its own check mark and setting
      // another current variable unchecks the old one.
      return VariableAt(row) == m_pCurrent ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool VariableListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  if (role == Qt::CheckStateRole) {
    // Nothing is stored here and the new value is not looked at; the receiver of the signal
    // decides, and the box changes when SetCurrent is called.
    emit checkToggled(index.row());
    return true;
  }
  if (role == Qt::EditRole && index.column() == 0 && renameVariable) {
    CVariable* v = VariableAt(index.row());
    // The callback decides whether the name is taken; on refusal the view gets false and no change
    // signal.
    if (!v || !renameVariable(v, value.toString())) return false;
    emit dataChanged(index, index);
    return true;
  }
  return false;
}

QVariant VariableListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
  return QString::fromStdString(m_columns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags VariableListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  const CVariable* v = VariableAt(index.row());
  if (index.column() == 0 && IsCheckable(v)) f |= Qt::ItemIsUserCheckable;
  // Text rows have no variable behind them, so they are not editable; neither are tables or
  // entries of the completion list.
  if (index.column() == 0 && v && !IsTableKind(v->m_nKind) && m_nMode != kListCompletion) f |= Qt::ItemIsEditable;
  return f;
}
