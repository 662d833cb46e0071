/*
 * Backs the list on a result page: inserting turns a variable or a printed item into an entry, and
 * the model makes the cell texts from the entries on request. Inserting also writes the row and
 * the list's handle into the variable, and emptying the list takes them back, so the variables
 * must live until then. The page reads variables back by selection, kind, dating or model. Mouse
 * moves over a row lead to a status text and a tip.
 */
#include "windows/result/CResultList.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "host/HostTypes.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }
bool IsScalarKind(int kind) { return kind == tok::SCALAR_NAME || kind == tok::PARAM_SCALAR_NAME; }

// A variable without a matrix, a matrix without labels and a frequency of 0 all count as undated.
bool IsDated(const CVariable* v) {
  const Matrix* m = v->GetMatrix();
  return m && m->labels() && m->labels()->m_TimePeriod.frequency > 0;
}

// What a row says of its variable beside the name: a matrix's size and
// period, a scalar's value.
QString DescribeVariable(const CVariable* v) {
  // Ten significant digits without trailing zeros: 1234567.891234 shows as 1234567.891.
  if (IsScalarKind(v->m_nKind)) return QString::number(v->GetScalar(), 'g', 10);
  // A matrix variable that holds no matrix falls through to its description at the end.
  if (const Matrix* m = IsMatrixKind(v->m_nKind) ? v->GetMatrix() : nullptr) {
    QString text = QString("%1 x %2").arg(m->rows()).arg(m->cols());
    if (IsDated(v)) text += " " + FromUtf8(m->labels()->m_TimePeriod.Format());
    return text;
  }
  // A table tells the size of its data when it has no description.
  if (v->m_strDescription.empty() && v->m_nKind == tok::C2DTABLE_NAME)
    if (const C2DTable* table = v->GetValueAs<C2DTable>(); table && table->m_pMatrix)
      return QString("%1 x %2").arg(table->m_pMatrix->rows()).arg(table->m_pMatrix->cols());
  return FromUtf8(v->m_strDescription);
}

}  // namespace

ResultListModel::ResultListModel(Mode mode, QObject* parent) : QAbstractTableModel(parent), m_mode(mode) {}

// The new row's number is the count before the insertion: with three entries it is row 3. The
// begin and end calls must enclose the change, or attached views lose step with the entries.
void ResultListModel::Append(ResultListEntry entry) {
  const int row = static_cast<int>(m_entries.size());
  beginInsertRows({}, row, row);
  m_entries.push_back(std::move(entry));
  endInsertRows();
}

// Drops the entries without touching their variables; DeleteAllItems clears the variables' places
// first.
void ResultListModel::Clear() {
  beginResetModel();
  m_entries.clear();
  endResetModel();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat. Without this test the tree view would find the whole list again beneath
  // each row.
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return m_mode == Mode::kModels ? 4 : 2;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The tooltip repeats the cell's text, which helps where a column is too narrow for it.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const ResultListEntry& e = m_entries[static_cast<std::size_t>(index.row())];
  // An entry without a variable is a printed item: its name, then its first report row as a
  // number.
  if (!e.variable) {
    if (index.column() == 0) return FromUtf8(e.name);
    return index.column() == 1 ? QVariant(e.row) : QVariant();
  }
  switch (index.column()) {
    case 0: return FromUtf8(e.variable->GetName());
    // The description is made afresh at each request, so a changed value shows at the next
    // repaint.
    case 1: return m_mode == Mode::kModels ? FromUtf8(e.model) : DescribeVariable(e.variable);
    // This column and the next exist only in the models mode; the other modes have two columns.
    case 2: return FromUtf8(e.caseName);
    // A role other than 2 or 1, including the default 0, gets the third text.
    case 3: return Str(e.role == 2 ? 61522 : e.role == 1 ? 61523 : 61524);
    default: return {};
  }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (m_mode == Mode::kModels) {
    switch (section) {
      case 0: return QString::fromUtf8("名称");
      case 1: return Str(61517);
      case 2: return Str(61518);
      case 3: return Str(61521);
      default: return {};
    }
  }
  if (section == 0) return QString::fromUtf8("名称");
  return m_mode == Mode::kReport ? QString::fromUtf8("行") : QString::fromUtf8("内容");
}

CResultList::CResultList(ResultListModel::Mode mode, int controlId, QWidget* parent)
    : QTreeView(parent), m_pModel(new ResultListModel(mode, this)), m_nControlId(controlId) {
  setModel(m_pModel);
  setRootIsDecorated(false);
  // Spares the view from measuring every row, which counts in long lists.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setStretchLastSection(true);
  setAccessibleName(QString::fromUtf8("结果列表"));
  // Without tracking, moves arrive only while a button is held, and mouseMoveEvent ignores those,
  // so no tip would appear.
  setMouseTracking(true);
  // Must follow setModel, which creates the selection model; setting another model later would
  // leave this connection on the old one.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionShown(); });
}

void CResultList::InsertVariableItem(CVariable* variable) {
  if (!variable) return;
  ResultListEntry entry;
  entry.variable = variable;
  // Places count from 1 and are taken before the append: the first variable gets 1. A variable
  // listed twice keeps only the later place.
  variable->m_iListItem = GetItemCount() + 1;
  // The cast to QObject first fixes which base address is stored, so the handle must be turned
  // back into a QObject pointer before any other type.
  variable->m_hListWindow = reinterpret_cast<HostHandle>(static_cast<QObject*>(this));
  m_pModel->Append(std::move(entry));
}

void CResultList::InsertModelVariableItem(CVariable* variable, const ModelRecord& model, int role) {
  if (!variable) return;
  ResultListEntry entry;
  entry.variable = variable;
  // The address identifies the model: CollectMatrixVariables compares it, so a copy of the record
  // would not match.
  entry.owner = &model;
  entry.role = role;
  entry.model = model.m_strModelName;
  entry.caseName = model.m_strCaseName;
  variable->m_iListItem = GetItemCount() + 1;
  variable->m_hListWindow = reinterpret_cast<HostHandle>(static_cast<QObject*>(this));
  m_pModel->Append(std::move(entry));
}

// Leaves variable null, so the methods that collect variables pass over the entry.
void CResultList::InsertNamedItem(const std::string& name, int row, int kind) {
  ResultListEntry entry;
  entry.name = name;
  entry.row = row;
  entry.kind = kind;
  m_pModel->Append(std::move(entry));
}

void CResultList::DeleteAllItems() {
  // Must run before Clear, while the entries still lead to the variables. Each one is written to,
  // so a variable destroyed earlier would be a dangling pointer here.
  for (const ResultListEntry& e : m_pModel->entries()) {
    if (!e.variable) continue;
    e.variable->m_iListItem = -1;
    e.variable->m_hListWindow = 0;
  }
  m_pModel->Clear();
}

std::vector<CVariable*> CResultList::Variables() const {
  std::vector<CVariable*> out;
  for (const ResultListEntry& e : m_pModel->entries())
    if (e.variable) out.push_back(e.variable);
  return out;
}

std::vector<CVariable*> CResultList::SelectedVariables() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  // The selection need not come in row order: rows picked as 5, then 2 are returned as 2, 5.
  std::sort(rows.begin(), rows.end());
  std::vector<CVariable*> out;
  for (int row : rows) {
    const ResultListEntry& e = m_pModel->entries()[static_cast<std::size_t>(row)];
    if (e.variable) out.push_back(e.variable);
  }
  return out;
}

// With a model given, timeSeries has no effect and the owner alone decides. Without one, true
// takes only dated matrices and false only undated ones.
std::vector<CVariable*> CResultList::CollectMatrixVariables(bool timeSeries, const ModelRecord* model) const {
  std::vector<CVariable*> out;
  for (const ResultListEntry& e : m_pModel->entries()) {
    // Matrix variables without data are left out, so callers can rely on GetMatrix() being
    // non-null in the result.
    if (!e.variable || !IsMatrixKind(e.variable->m_nKind) || !e.variable->GetMatrix()) continue;
    if (model) {
      if (e.owner == model) out.push_back(e.variable);
    } else if (IsDated(e.variable) == timeSeries) {
      out.push_back(e.variable);
    }
  }
  return out;
}

std::vector<CVariable*> CResultList::CollectTableVariables(int kind) const {
  std::vector<CVariable*> out;
  for (const ResultListEntry& e : m_pModel->entries())
    if (e.variable && (kind == -1 || e.variable->m_nKind == kind)) out.push_back(e.variable);
  return out;
}

// Gives null for a row outside the list as well as for a printed item, which lets the tip callback
// ask with an outdated row.
CVariable* CResultList::VariableAt(int row) const {
  const std::vector<ResultListEntry>& entries = m_pModel->entries();
  return row >= 0 && row < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(row)].variable : nullptr;
}

void CResultList::mouseMoveEvent(QMouseEvent* event) {
  QTreeView::mouseMoveEvent(event);
  // During a drag or a running program the status text and the remembered row stay as they are.
  if (event->buttons() != Qt::NoButton || Workbench().IsCalculationRunning()) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  CVariable* variable = index.isValid() ? VariableAt(index.row()) : nullptr;
  if (!variable) {
    // Forgetting the row lets the same variable show again when the pointer comes back to it.
    m_nLastTipRow = -1;
    Workbench().SetStatusText(QString());
    return;
  }
  // Moves within one row stop here; otherwise each would rebuild the summary and restart the tip's
  // delay.
  if (index.row() == m_nLastTipRow) return;
  m_nLastTipRow = index.row();
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  // Comes before the tip settings are tested, so the summary appears even with tips switched off.
  Workbench().SetStatusText(QString::fromStdString(GetVariableSummary(variable, settings)));
  // A tip close to the pointer is left standing instead of being hidden and replaced.
  if (tips.IsCursorNearTipWindow()) return;
  tips.Hide();
  if (!settings.tipsOn || !settings.AnyMode()) return;
  const QPoint at = event->globalPosition().toPoint();
  if (settings.tipDefine) {
    tips.HoverDefinition(this, QString::fromStdString(variable->GetName()), at);
    return;
  }
  // The tip finds its variable again by the row, so a list emptied
  // meanwhile shows nothing.
  QPointer<CResultList> self(this);
  const int row = index.row();
  // The row is captured by value, and self turns null if the list is destroyed during the delay,
  // so the callback then returns null.
  tips.Hover(this, variable, at, [self, row]() -> CVariable* { return self ? self->VariableAt(row) : nullptr; });
}
