/*
 * Shows the tree held in m_tree to Qt views and passes that tree's notifications on as model
 * signals. A node's id travels inside its QModelIndex as the internal id, so IndexOf and NodeOf
 * convert between the two, and the other methods build on them. A change of rows needs its Begin
 * call before the tree alters and the matching End call after it, because Qt views read the model
 * in between. Edits run the other way: setData hands the new name to the renameVariable callback.
 */
#include "panes/ProjectTreeModel.h"

#include "app/ui/Str.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/PaneIcons.h"

namespace {
constexpr int kMissingMark = 64030;
constexpr int kDamagedMark = 64031;
}  // namespace

ProjectTreeModel::ProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) { m_tree.SetObserver(this); }

// m_tree is destroyed after this body has run, so the observer is taken away first; otherwise a
// late notification would reach a model already being torn down.
ProjectTreeModel::~ProjectTreeModel() { m_tree.SetObserver(nullptr); }

QModelIndex ProjectTreeModel::IndexOf(TreeNodeId node) const {
  if (!m_tree.Exists(node)) return {};
  // The root has no siblings, so its row is 0 without asking RowOf.
  return createIndex(node == m_tree.Root() ? 0 : m_tree.RowOf(node), 0, static_cast<quintptr>(node));
}

TreeNodeId ProjectTreeModel::NodeOf(const QModelIndex& index) const {
  // Id 0 means "no node" here, which is what the invalid index of Qt's top level gives.
  return index.isValid() ? static_cast<TreeNodeId>(index.internalId()) : 0;
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // An invalid parent is the invisible top level; its single row 0 is the root node, in step with
  // rowCount.
  if (!parent.isValid()) return row == 0 ? IndexOf(m_tree.Root()) : QModelIndex();
  const TreeNodeId child = m_tree.ChildAt(NodeOf(parent), row);
  return child ? createIndex(row, 0, static_cast<quintptr>(child)) : QModelIndex();
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
  const TreeNode* node = m_tree.Node(NodeOf(child));
  // The root has parent 0 and so reports the top level as its parent.
  if (!node || !node->parent) return {};
  return IndexOf(node->parent);
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return m_tree.Exists(m_tree.Root()) ? 1 : 0;
  return m_tree.ChildCount(NodeOf(parent));
}

int ProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ProjectTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The tree shows no header; a screen reader names the column by it.
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return Str(61498);
  return {};
}

QString ProjectTreeModel::DisplayText(TreeNodeId id) const {
  const TreeNode* node = m_tree.Node(id);
  if (!node) return {};
  // A variable node returns here, so the file marks below are not added to it.
  if (node->variable) return QString::fromStdString(node->variable->GetName());
  QString text = QString::fromStdString(node->text);
  if (node->state == FileState::kMissing) text += "  " + Str(kMissingMark);
  // The stored reason is filled into the damaged mark's format text.
  if (node->state == FileState::kDamaged)
    text += "  " + cformat(Str(kDamagedMark), node->stateReason.c_str());
  return text;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
  const TreeNodeId id = NodeOf(index);
  const TreeNode* node = m_tree.Node(id);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return DisplayText(id);
    case Qt::EditRole:
      // The editor gets the bare text, without the marks DisplayText appends, so they cannot end
      // up in a new name.
      return node->variable ? QString::fromStdString(node->variable->GetName()) : QString::fromStdString(node->text);
    case Qt::DecorationRole:
      return PaneIcon(node->image);
    case Qt::ForegroundRole:
      if (node->state != FileState::kLoaded) return QColor(180, 30, 30);
      return {};
    default:
      return {};
  }
}

bool ProjectTreeModel::IsRenameable(TreeNodeId node) const {
  const int kind = m_tree.GetItemKind(node);
  return (kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME) && m_tree.Node(node)->variable;
}

bool ProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  const TreeNodeId node = NodeOf(index);
  // An unset std::function throws when called, so a missing callback counts as a refusal.
  if (!IsRenameable(node) || !renameVariable) return false;
  if (!renameVariable(node, value.toString())) return false;
  // The name is read from the variable at drawing time, so a signal is enough to show the new one.
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (IsRenameable(NodeOf(index))) f |= Qt::ItemIsEditable;
  return f;
}

QStringList ProjectTreeModel::mimeTypes() const { return {"text/plain"}; }

// First and last row are the same: one node is announced at a time, and EndInsert closes the pair.
void ProjectTreeModel::BeginInsert(TreeNodeId parent, int row) { beginInsertRows(IndexOf(parent), row, row); }

void ProjectTreeModel::BeginRemove(TreeNodeId parent, int row) { beginRemoveRows(IndexOf(parent), row, row); }

void ProjectTreeModel::Changed(TreeNodeId node) {
  const QModelIndex i = IndexOf(node);
  // A node that no longer exists gives an invalid index and no signal.
  if (i.isValid()) emit dataChanged(i, i);
}

void ProjectTreeModel::ExpandedChanged(TreeNodeId node, bool expanded) {
  emit expandRequested(IndexOf(node), expanded);
}

void ProjectTreeModel::Selected(TreeNodeId node) { emit selectRequested(IndexOf(node)); }
