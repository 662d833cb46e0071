#pragma once
// The project tree as data: a root for the project, the categories of its
// data, program and result files, one node per file, below a data file its
// variables in "MATRIX", "SCALAR" and "TABLE" groups (a table inside its
// larger table), below a program file the outline of its definitions and
// bookmarks, below a result file the members of its result set.
//
// Nodes are named by ids that are never reused, so a stale id (a variable
// that records a node which has gone) finds nothing. An observer hears of
// every change before and after it happens, which is what a view's model
// needs; nothing here draws.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CVariable;

using TreeNodeId = std::uint64_t;

// Node kinds by position (variables: the variable's kind).
enum TreeNodeKind : int {
  kNodeRoot = 0,
  kNodeDataCategory = 1,
  kNodeProgramCategory = 2,
  kNodeResultCategory = 3,
  kNodeDataFile = 4,
  kNodeProgramFile = 5,
  kNodeResultFile = 7,
  kNodeResultMember = 8,
  kNodeProgramOutline1 = 9,
  kNodeProgramOutline2 = 10,
  kNodeResultOutline1 = 11,
  kNodeResultOutline2 = 12,
  kNodeScalarGroup = 13,
  kNodeMatrixGroup = 14,
  kNodeOtherGroup = 15,
  kNodeNoKind = -1,
};

// Image numbers of the node pictures.
enum TreeImage : int {
  kImageLogo = 0,
  kImageTextFile = 2,
  kImageMatrixGroup = 3,
  kImageMatrix = 4,
  kImageTableGroup = 5,
  kImageOtherVariable = 6,
  kImageDefinition = 10,
  kImageWorkbook = 12,
  kImageOpenFolder = 14,
  kImageClosedFolder = 15,
  kImageRichText = 16,
  kImageNoExtension = 23,
  kImageResult = 27,
  kImageBookmark = 28,
  kImageScalarGroup = 32,
  kImageBinaryData = 41,
  kImageDrawing = 44,
  kImageWebPage = 45,
};

// How a listed data file loaded: a file that is missing or could not be
// read keeps its node, marked, so that it can be located, reloaded or
// removed.
enum class FileState { kLoaded, kMissing, kDamaged };

struct TreeNode {
  TreeNodeId id = 0;
  TreeNodeId parent = 0;
  std::vector<TreeNodeId> children;
  std::string text;          // shown text (variables: their name, read when drawn)
  int image = 0;
  long long data = 0;        // outline nodes: the mark's start position
  CVariable* variable = nullptr;
  bool expanded = false;
  FileState state = FileState::kLoaded;
  std::string stateReason;
  // The node's place among its parent's children, renumbered lazily after
  // a change inside the parent's list (childRowsDirty).
  mutable int row = 0;
  mutable bool childRowsDirty = false;
};

class ProjectTree {
 public:
  // What a view hears. Rows count among the parent's children.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void BeginReset() {}
    virtual void EndReset() {}
    virtual void BeginInsert(TreeNodeId parent, int row) {}
    virtual void EndInsert() {}
    virtual void BeginRemove(TreeNodeId parent, int row) {}
    virtual void EndRemove() {}
    virtual void Changed(TreeNodeId node) {}
    virtual void ExpandedChanged(TreeNodeId node, bool expanded) {}
    virtual void Selected(TreeNodeId node) {}
  };

  ProjectTree();

  void SetObserver(Observer* observer) { m_pObserver = observer; }
  // Whether the project still lists a data file (its absolute path): a
  // file node that loses its last variable stays while it is listed.
  std::function<bool(const std::string& path)> isFileListed;
  // The document kind of a path (12 web address, 13 web page); programs
  // of other kinds get an outline.
  std::function<int(const std::string& path)> documentKind;
  // Builders of the children of program and result files (the outline, the
  // result members); called with the node and the file's absolute path.
  std::function<void(TreeNodeId node, const std::string& path)> buildProgramOutline;
  std::function<void(TreeNodeId node, const std::string& path)> buildResultMembers;

  // --- the fixed nodes
  // Deletes every node; the root (its text the project's path or title)
  // and the three categories anew.
  void ResetProjectRoot(const std::string& rootText, const std::string& dataText,
                        const std::string& programText, const std::string& resultText);
  TreeNodeId Root() const { return m_root; }
  TreeNodeId Category(int kind) const;  // kNodeDataCategory ... kNodeResultCategory

  // --- nodes
  const TreeNode* Node(TreeNodeId id) const;
  bool Exists(TreeNodeId id) const { return Node(id) != nullptr; }
  int RowOf(TreeNodeId id) const;
  TreeNodeId ChildAt(TreeNodeId parent, int row) const;
  int ChildCount(TreeNodeId id) const;
  int GrandchildCount(TreeNodeId id) const;
  std::size_t NodeCount() const { return m_live; }

  // --- files. kind: kNodeDataFile, kNodeProgramFile, kNodeResultFile.
  // The node of a file, new or existing (text its path relative to the
  // project file); a result file found again has its members rebuilt.
  TreeNodeId InsertFileItem(const std::string& path, int kind);
  // The file node, or the direct child of a file node, whose text equals
  // name (made relative to the project) without regard to case; 0 when none.
  TreeNodeId FindFileItem(const std::string& name) const;
  // After the project file got a new path: the root and every file node
  // show paths relative to it.
  void RefreshProjectTitles(const std::string& newRootText);
  void SetFileState(TreeNodeId file, FileState state, const std::string& reason);
  // The absolute path of a node's text, read against the root's text.
  std::string AbsolutePathOf(TreeNodeId node) const;

  // --- variables
  TreeNodeId FindOrInsertGroupItem(TreeNodeId file, int variableKind);
  // The variable's node under its group (or under the table it belongs
  // to); a node the variable had before goes first.
  TreeNodeId InsertVariableItem(TreeNodeId file, CVariable* variable);
  // The node of a variable, or 0.
  TreeNodeId FindVariableNode(const CVariable* variable) const;
  // Forgets a variable that has gone: its node stays without it.
  void DetachVariable(const CVariable* variable);
  // Deletes the node and then each parent it leaves empty, never the data
  // category nor a data file the project still lists.
  void DeleteItemAndEmptyParents(TreeNodeId node);
  // Every variable below a node, in tree order (the node's own first).
  std::vector<CVariable*> VariablesBelow(TreeNodeId node) const;

  // --- general editing
  TreeNodeId AppendChild(TreeNodeId parent, const std::string& text, int image, long long data = 0);
  void DeleteNode(TreeNodeId node);
  void DeleteChildItems(TreeNodeId node);
  void SetText(TreeNodeId node, const std::string& text);
  void SetImage(TreeNodeId node, int image);
  void SetExpanded(TreeNodeId node, bool expanded);
  void Select(TreeNodeId node);
  TreeNodeId Selected() const { return m_selected; }

  // --- kinds
  int GetItemKind(TreeNodeId node) const;
  bool IsInDataCategory(TreeNodeId node) const;
  // The name of the variable of a matrix, scalar or table node, else empty.
  std::string SelectedName() const;

 private:
  TreeNode* Mutable(TreeNodeId id);
  TreeNodeId NewNode(TreeNodeId parent, int row, std::string text, int image);
  void Forget(TreeNodeId id);
  void ForgetFileKey(const TreeNode& node);
  void RememberFileKey(const TreeNode& node);
  static std::string Key(const std::string& text);
  int DepthBelowRoot(TreeNodeId id) const;
  TreeNodeId Ancestor(TreeNodeId id, int levels) const;
  void MoveVariableNodeParent(CVariable* variable, TreeNodeId file, TreeNodeId& parent);

  Observer* m_pObserver = nullptr;
  Observer m_null;
  Observer& O() { return m_pObserver ? *m_pObserver : m_null; }
  std::vector<TreeNode> m_nodes;  // slot id - m_base
  std::vector<bool> m_alive;
  TreeNodeId m_base = 1;
  std::size_t m_live = 0;
  TreeNodeId m_root = 0, m_categories[3] = {0, 0, 0};
  TreeNodeId m_selected = 0;
  // Lower-cased texts of the file nodes of each category.
  std::unordered_map<std::string, TreeNodeId> m_fileKeys[3];
  std::unordered_map<const CVariable*, TreeNodeId> m_variableNodes;
};
