#pragma once
// The project tree, the first page of the left pane: the project, its data,
// program and result files, a data file's variables in their groups, a
// program's outline and a result's members. Double-clicks open and show by
// node kind; the context menu, F2, Delete, copy and drag act on the
// selected node; hovering shows the node in the status bar and, after the
// tip delay, in an information tip.
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "app/shell/NameAtCursor.h"
#include "panes/ProjectTreeModel.h"
#include "panes/logic/TreeOutline.h"

class CVariable;

class CLeftTreeCtrl : public QTreeView, public CommandTarget, public NameAtCursorSource {
  Q_OBJECT
 public:
  // Go to definition: the variable of the selected node.
  QString nameAtCursor(QString*) const override { return GetSelectedName(); }
  static constexpr int kControlId = 61476;

  explicit CLeftTreeCtrl(QWidget* parent = nullptr);
  ~CLeftTreeCtrl() override;

  ProjectTreeModel& model() const { return *m_pModel; }
  ProjectTree& tree() const { return m_pModel->tree(); }

  // --- building (the project and the loaders call these)
  // Empties the tree: the project's root and the three categories.
  bool InitProjectTree();
  TreeNodeId InsertFileItem(const QString& path, int kind);
  TreeNodeId FindFileItem(const QString& name) const;
  TreeNodeId InsertVariableItem(TreeNodeId file, CVariable* variable);
  void DeleteItemAndEmptyParents(TreeNodeId node);
  // Deletes a variable's node (and the groups it leaves empty).
  void DeleteVariableNode(const CVariable* variable);
  void RefreshProjectTitles();
  // Takes a data file's variables out of the project; with
  // removeFromProject the file's node and its place in the project too.
  void ReleaseFile(TreeNodeId file, const QString& path, bool removeFromProject);
  QString GetSelectedName() const;
  // The outline of a file from scanner marks (node 0: found from the path;
  // a result file's path names its summary); caret -1 without an editor.
  void RefreshFileChildren(TreeNodeId node, const QString& path, const std::vector<OutlineMark>& marks,
                           long long caret);
  void ScanProgramFile(const QString& path, TreeNodeId node);
  void InsertResultMembers(const QString& path, TreeNodeId node);

  // --- commands
  TreeNodeId SelectedNode() const;
  void SelectNode(TreeNodeId node);
  bool OpenSelectedItem(bool groupsToo);
  void ShowSelectedData(bool commonPeriod, const std::string* format);
  void BeginRename(TreeNodeId node);
  // The data text (or the names) of a node; null text when there is none.
  QString GetCopyData(TreeNodeId node, bool namesOnly);
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  // The context menu of the node at a point of the viewport.
  void ShowContextMenu(const QPoint& viewportPos);

  // --- find (the find dialog's next match, in the variable list)
  bool FindNext(const QString& text, bool matchCase, bool wholeWord);

  // --- tips
  QString GetItemTipText(TreeNodeId node, CVariable** variable, bool summary, bool force);
  void ShowMiniInfo();
  // The hover state (for tests): the node a tip was last prepared for.
  TreeNodeId hoverNode() const { return m_hoverNode; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void OnExpanded(const QModelIndex& index);
  void OnCollapsed(const QModelIndex& index);
  bool RenameVariableNode(TreeNodeId node, const QString& text);
  void HoverAt(const QPoint& viewportPos, const QPoint& globalPos);
  void ShowHoverTip();
  QWidget* OpenFileItem(TreeNodeId node);
  bool CollectSelectedVariables(TreeNodeId node);
  bool ShowSelectionInSheet(bool commonPeriod, const std::string* format);
  bool ShowSelectedScalars();
  void ShowSelectionInGraph(TreeNodeId node, bool commonPeriod);
  void ShowMarkPosition(long long position, QWidget* view);
  void DeleteSelectedVariable();
  void ReleaseSelectedFile();
  void ReloadSelectedFile();
  void OpenOtherFile();
  void OpenWithDefaultProgram();
  void SelectTableTab();

  ProjectTreeModel* m_pModel;
  std::vector<CVariable*> m_selectedVariables;
  bool m_bMenuOpen = false;
  bool m_bDragging = false;
  TreeNodeId m_hoverNode = 0;
  QPoint m_hoverPos{-1000, -1000};
  QTimer m_tipTimer;
};
