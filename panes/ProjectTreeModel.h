#pragma once
// The project tree's nodes as a Qt item model: one column, texts read when
// a row is drawn (a variable node shows its variable's current name),
// pictures by image number, the mark of a data file that is missing or
// damaged. Changes of the tree reach the view as row signals.
#include <QAbstractItemModel>

#include "panes/logic/ProjectTree.h"

class ProjectTreeModel : public QAbstractItemModel, public ProjectTree::Observer {
  Q_OBJECT
 public:
  explicit ProjectTreeModel(QObject* parent = nullptr);
  ~ProjectTreeModel() override;

  ProjectTree& tree() { return m_tree; }
  const ProjectTree& tree() const { return m_tree; }

  QModelIndex IndexOf(TreeNodeId node) const;
  TreeNodeId NodeOf(const QModelIndex& index) const;

  // Whether a node's label may be edited (matrix and scalar variables).
  bool IsRenameable(TreeNodeId node) const;
  // Set while the user renames a node: the editor's text goes to this
  // callback, which answers whether the new name was taken.
  std::function<bool(TreeNodeId node, const QString& text)> renameVariable;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;

  // The text a node shows (with the mark of a failed file).
  QString DisplayText(TreeNodeId node) const;

 signals:
  void expandRequested(const QModelIndex& index, bool expanded);
  void selectRequested(const QModelIndex& index);

 private:
  // ProjectTree::Observer
  void BeginReset() override { beginResetModel(); }
  void EndReset() override { endResetModel(); }
  void BeginInsert(TreeNodeId parent, int row) override;
  void EndInsert() override { endInsertRows(); }
  void BeginRemove(TreeNodeId parent, int row) override;
  void EndRemove() override { endRemoveRows(); }
  void Changed(TreeNodeId node) override;
  void ExpandedChanged(TreeNodeId node, bool expanded) override;
  void Selected(TreeNodeId node) override;

  ProjectTree m_tree;
};
