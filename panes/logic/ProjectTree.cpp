/*
 * Holds the project tree as slots in m_nodes, with m_alive beside it and ids counted from m_base.
 * Root and three categories are made by a reset; files go below the categories, and variables
 * below group nodes of a file. Structural changes run between Begin and End calls so that a
 * listener can follow them. Two indexes shadow the nodes, m_fileKeys from relative path to file
 * and m_variableNodes from variable to node, and must change together with them. A node's kind is
 * not stored but worked out from its place in the tree.
 */
#include "panes/logic/ProjectTree.h"

#include <algorithm>

#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/logic/VariableListTexts.h"
#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {

constexpr int kWebAddressKind = 12;
constexpr int kWebPageKind = 13;

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  return text.size() >= s.size() && EqualIgnoringCase(std::string_view(text).substr(text.size() - s.size()), s);
}

// The result indexes both m_categories and m_fileKeys, so the order data, program, result must be
// the same in all three places.
int CategoryIndex(int fileKind) {
  switch (fileKind) {
    case kNodeDataFile: return 0;
    case kNodeProgramFile: return 1;
    case kNodeResultFile: return 2;
    default: return -1;
  }
}

// These texts are more than labels: GetItemKind reads SCALAR and MATRIX back to tell groups apart,
// and FindOrInsertGroupItem sorts by them, comparing in upper case. Changing one changes both.
const char* GroupText(int variableKind) {
  if (IsMatrixKind(variableKind)) return "MATRIX";
  if (variableKind == tok::SCALAR_NAME) return "SCALAR";
  return "TABLE";
}

int GroupImage(const std::string& text) {
  if (text == "MATRIX") return kImageMatrixGroup;
  if (text == "SCALAR") return kImageScalarGroup;
  return kImageTableGroup;
}

int VariableNodeImage(const CVariable* v) {
  const int kind = v->m_nKind;
  if (IsMatrixKind(kind)) return kImageMatrix;
  if (kind == tok::SCALAR_NAME || IsTableKind(kind)) return VariableImage(v);
  return kImageOtherVariable;
}

}  // namespace

// The reset makes the root and categories at once, so later code can read the root's text without
// testing for a missing node.
ProjectTree::ProjectTree() { ResetProjectRoot("", "", "", ""); }

std::string ProjectTree::Key(const std::string& text) { return LowerAscii(text); }

// Rejects ids from before the last reset, ids past the end and deleted slots. With a base of 10
// and four slots, a reset moves the base to 14, and the old id 12 gives null from then on.
const TreeNode* ProjectTree::Node(TreeNodeId id) const {
  if (id < m_base || id - m_base >= m_nodes.size() || !m_alive[id - m_base]) return nullptr;
  return &m_nodes[id - m_base];
}

TreeNode* ProjectTree::Mutable(TreeNodeId id) { return const_cast<TreeNode*>(Node(id)); }

// The index kind - 1 relies on kNodeDataCategory being 1 and the three category kinds following
// one another.
TreeNodeId ProjectTree::Category(int kind) const {
  return kind >= kNodeDataCategory && kind <= kNodeResultCategory ? m_categories[kind - 1] : 0;
}

int ProjectTree::RowOf(TreeNodeId id) const {
  const TreeNode* node = Node(id);
  if (!node) return -1;
  const TreeNode* parent = Node(node->parent);
  if (!parent) return 0;
  // Stored rows are valid only while the parent is not marked dirty. Renumbering waits until a row
  // is asked for, so a run of inserts or removals costs one pass over the children rather than one
  // each.
  if (parent->childRowsDirty) {
    for (std::size_t i = 0; i < parent->children.size(); ++i)
      m_nodes[parent->children[i] - m_base].row = static_cast<int>(i);
    parent->childRowsDirty = false;
  }
  return node->row;
}

TreeNodeId ProjectTree::ChildAt(TreeNodeId parent, int row) const {
  const TreeNode* node = Node(parent);
  if (!node || row < 0 || row >= static_cast<int>(node->children.size())) return 0;
  return node->children[static_cast<std::size_t>(row)];
}

int ProjectTree::ChildCount(TreeNodeId id) const {
  const TreeNode* node = Node(id);
  return node ? static_cast<int>(node->children.size()) : 0;
}

int ProjectTree::GrandchildCount(TreeNodeId id) const {
  int count = 0;
  if (const TreeNode* node = Node(id))
    for (TreeNodeId child : node->children) count += ChildCount(child);
  return count;
}

// Adds the slot and hooks it into its parent, nothing more: callers make the Begin and End calls
// and fill the file and variable indexes. The row must lie between 0 and the parent's child count.
TreeNodeId ProjectTree::NewNode(TreeNodeId parentId, int row, std::string text, int image) {
  const TreeNodeId id = m_base + m_nodes.size();
  TreeNode node;
  node.id = id;
  node.parent = parentId;
  node.text = std::move(text);
  node.image = image;
  node.row = row;
  m_nodes.push_back(std::move(node));
  m_alive.push_back(true);
  ++m_live;
  // Looked up only after the push_back, so no node pointer is held while m_nodes grows.
  if (TreeNode* parent = Mutable(parentId)) {
    const auto at = parent->children.begin() + row;
    // An append moves no sibling and the new node already has its row, so only an insert further
    // up marks the rows dirty. The test has to precede the insert, which invalidates the iterator.
    if (at != parent->children.end()) parent->childRowsDirty = true;
    parent->children.insert(at, id);
  }
  return id;
}

// Gives 0 when the parent is gone. The data is set before EndInsert, so a listener reading the
// node then finds it filled.
TreeNodeId ProjectTree::AppendChild(TreeNodeId parent, const std::string& text, int image, long long data) {
  if (!Exists(parent)) return 0;
  const int row = ChildCount(parent);
  O().BeginInsert(parent, row);
  const TreeNodeId id = NewNode(parent, row, text, image);
  Mutable(id)->data = data;
  O().EndInsert();
  return id;
}

// Needs the node's parent and old text, so it must run before either is changed or wiped.
void ProjectTree::ForgetFileKey(const TreeNode& node) {
  for (int c = 0; c < 3; ++c)
    if (node.parent == m_categories[c]) {
      auto it = m_fileKeys[c].find(Key(node.text));
      // Two files can share a key, for instance after a rename. The entry goes only when it names
      // this very node, so removing the second file leaves the first one findable.
      if (it != m_fileKeys[c].end() && it->second == node.id) m_fileKeys[c].erase(it);
    }
}

void ProjectTree::RememberFileKey(const TreeNode& node) {
  // emplace leaves an existing entry alone, so the first holder of a key keeps it. Nodes that are
  // not directly below a category are ignored.
  for (int c = 0; c < 3; ++c)
    if (node.parent == m_categories[c]) m_fileKeys[c].emplace(Key(node.text), node.id);
}

// Clears a whole subtree, children first, from the indexes and the selection. It does not unhook
// the node from its parent's child list; DeleteNode has done that for the top node, and the lists
// further down are wiped with their slots.
void ProjectTree::Forget(TreeNodeId id) {
  TreeNode* node = Mutable(id);
  if (!node) return;
  for (TreeNodeId child : node->children) Forget(child);
  ForgetFileKey(*node);
  if (node->variable) {
    auto it = m_variableNodes.find(node->variable);
    if (it != m_variableNodes.end() && it->second == id) m_variableNodes.erase(it);
  }
  // The selection falls back to 0 without a Selected call.
  if (m_selected == id) m_selected = 0;
  m_alive[id - m_base] = false;
  --m_live;
  // The slot stays (ids are never reused); what it held goes.
  *node = TreeNode();
}

void ProjectTree::DeleteNode(TreeNodeId id) {
  const TreeNode* node = Node(id);
  if (!node || id == m_root) return;
  const TreeNodeId parentId = node->parent;
  // RowOf renumbers a dirty parent first, so the row can be used as an index into its children
  // below.
  const int row = RowOf(id);
  O().BeginRemove(parentId, row);
  if (TreeNode* parent = Mutable(parentId)) {
    parent->children.erase(parent->children.begin() + row);
    // Siblings after the gap have shifted; when the last child went, there are none and the rows
    // stay valid.
    if (row < static_cast<int>(parent->children.size())) parent->childRowsDirty = true;
  }
  Forget(id);
  O().EndRemove();
}

void ProjectTree::DeleteChildItems(TreeNodeId id) {
  // From the last child, so no sibling needs renumbering.
  while (ChildCount(id) > 0) DeleteNode(ChildAt(id, ChildCount(id) - 1));
}

void ProjectTree::SetText(TreeNodeId id, const std::string& text) {
  TreeNode* node = Mutable(id);
  if (!node || node->text == text) return;
  // The old key must go while the node still has its old text; after the assignment it could no
  // longer be looked up.
  ForgetFileKey(*node);
  node->text = text;
  RememberFileKey(*node);
  O().Changed(id);
}

void ProjectTree::SetImage(TreeNodeId id, int image) {
  TreeNode* node = Mutable(id);
  if (!node || node->image == image) return;
  node->image = image;
  O().Changed(id);
}

void ProjectTree::SetExpanded(TreeNodeId id, bool expanded) {
  TreeNode* node = Mutable(id);
  if (!node || node->expanded == expanded) return;
  node->expanded = expanded;
  const int kind = GetItemKind(id);
  if (kind >= kNodeDataCategory && kind <= kNodeResultCategory) {
    // An empty category keeps its closed folder when expanded, which is why InsertFileItem expands
    // the category only after adding the file.
    if (expanded && !node->children.empty()) SetImage(id, kImageOpenFolder);
    if (!expanded) SetImage(id, kImageClosedFolder);
  }
  O().ExpandedChanged(id, expanded);
}

void ProjectTree::Select(TreeNodeId id) {
  if (!Exists(id)) return;
  m_selected = id;
  O().Selected(id);
}

// Throws away every node and index entry and builds the four fixed nodes anew. Nothing is carried
// over, so callers must add their files again.
void ProjectTree::ResetProjectRoot(const std::string& rootText, const std::string& dataText,
                                   const std::string& programText, const std::string& resultText) {
  O().BeginReset();
  // Moved past all old slots before they are cleared, while the size is still known. Ids kept from
  // the old tree then lie below the base and are refused by Node.
  m_base += m_nodes.size();
  m_nodes.clear();
  m_alive.clear();
  m_live = 0;
  m_selected = 0;
  for (auto& keys : m_fileKeys) keys.clear();
  m_variableNodes.clear();
  m_root = NewNode(0, 0, rootText, kImageLogo);
  const std::string texts[3] = {dataText, programText, resultText};
  for (int c = 0; c < 3; ++c) m_categories[c] = NewNode(m_root, c, texts[c], kImageClosedFolder);
  O().EndReset();
  // Selecting and expanding wait until EndReset, when the new root can be looked up by whoever is
  // told.
  m_selected = m_root;
  O().Selected(m_root);
  SetExpanded(m_root, true);
}

// The root gives 0, a category 1, a file 2. An id that no longer exists also gives 0.
int ProjectTree::DepthBelowRoot(TreeNodeId id) const {
  int depth = 0;
  for (const TreeNode* n = Node(id); n && n->id != m_root; n = Node(n->parent)) ++depth;
  return depth;
}

// Zero levels gives the node itself; climbing past the root gives 0.
TreeNodeId ProjectTree::Ancestor(TreeNodeId id, int levels) const {
  const TreeNode* n = Node(id);
  for (int i = 0; n && i < levels; ++i) n = Node(n->parent);
  return n ? n->id : 0;
}

bool ProjectTree::IsInDataCategory(TreeNodeId id) const {
  for (const TreeNode* n = Node(id); n; n = Node(n->parent))
    if (n->id == m_categories[0]) return true;
  return false;
}

// Inside the data category a node with a variable answers with the variable's own token kind;
// other nodes are judged by their distance from a category. A node whose variable was detached,
// say a matrix below its group, fits none of these places and becomes kNodeNoKind.
int ProjectTree::GetItemKind(TreeNodeId id) const {
  const TreeNode* node = Node(id);
  if (!node) return kNodeNoKind;
  if (node->variable && IsInDataCategory(id)) return node->variable->m_nKind;
  if (id == m_root) return kNodeRoot;
  for (int c = 0; c < 3; ++c)
    if (id == m_categories[c]) return kNodeDataCategory + c;
  const TreeNodeId parent = Ancestor(id, 1), grand = Ancestor(id, 2), great = Ancestor(id, 3),
                   fourth = Ancestor(id, 4);
  const TreeNodeId data = m_categories[0], program = m_categories[1], result = m_categories[2];
  if (parent == data) return kNodeDataFile;
  if (grand == data) {
    if (node->text == "SCALAR") return kNodeScalarGroup;
    if (node->text == "MATRIX") return kNodeMatrixGroup;
    return kNodeOtherGroup;
  }
  if (parent == program) return kNodeProgramFile;
  if (parent == result) return kNodeResultFile;
  if (grand == result) return kNodeResultMember;
  if (grand == program) return kNodeProgramOutline1;
  if (great == program) return kNodeProgramOutline2;
  if (great == result) return kNodeResultOutline1;
  if (fourth == result) return kNodeResultOutline2;
  return kNodeNoKind;
}

std::string ProjectTree::SelectedName() const {
  const TreeNode* node = Node(m_selected);
  if (!node || !node->variable) return {};
  switch (GetItemKind(m_selected)) {
    case tok::MATRIX_NAME: case tok::SCALAR_NAME:
    case tok::C4DTABLE_NAME: case tok::C3DTABLE_NAME: case tok::C2DTABLE_NAME:
      return node->variable->GetName();
    default:
      return {};
  }
}

// The root's text is the base that file titles are relative to, so this makes sense only for nodes
// whose text is a path.
std::string ProjectTree::AbsolutePathOf(TreeNodeId id) const {
  const TreeNode* node = Node(id);
  const TreeNode* root = Node(m_root);
  if (!node || !root) return {};
  return MakeAbsolutePath(root->text, node->text);
}

// ---------------------------------------------------------------- files

TreeNodeId ProjectTree::InsertFileItem(const std::string& path, int kind) {
  // Stores the file under its path relative to the root. A file already listed in that category is
  // not added twice: its node is returned, and a result file has its members built afresh. Other
  // kinds give 0.
  const int c = CategoryIndex(kind);
  if (c < 0) return 0;
  const std::string rel = MakeRelativePath(Node(m_root)->text, path);
  int image = kImageTextFile;
  const int documentKindOfRel = documentKind ? documentKind(rel) : 0;
  if (kind == kNodeDataFile) {
    if (EndsWithIgnoringCase(rel, ".xls")) image = kImageWorkbook;
    else if (EndsWithIgnoringCase(rel, ".txt")) image = kImageTextFile;
    else if (EndsWithIgnoringCase(rel, ".rtf")) image = kImageRichText;
    else if (EndsWithIgnoringCase(rel, ".cbd")) image = kImageBinaryData;
    else image = rel.find('.') != std::string::npos ? kImageTextFile : kImageNoExtension;
  } else if (kind == kNodeProgramFile) {
    if (EndsWithIgnoringCase(rel, ".txt")) image = kImageRichText;
    else if (EndsWithIgnoringCase(rel, ".cbv")) image = kImageDrawing;
    else if (documentKindOfRel == kWebPageKind || documentKindOfRel == kWebAddressKind) image = kImageWebPage;
    else image = kImageRichText;
  } else {
    image = kImageResult;
  }
  auto found = m_fileKeys[c].find(Key(rel));
  // Keys ignore ASCII letter case, so a path that differs only in case finds the same node.
  if (found != m_fileKeys[c].end() && Exists(found->second)) {
    const TreeNodeId node = found->second;
    if (kind == kNodeResultFile) {
      DeleteChildItems(node);
      if (buildResultMembers) buildResultMembers(node, path);
      SetExpanded(node, true);
    }
    return node;
  }
  const TreeNodeId category = m_categories[c];
  const TreeNodeId node = AppendChild(category, rel, image);
  if (!node) return 0;
  // AppendChild does not touch the index, so the key is entered here; without it the next insert
  // would make a duplicate.
  m_fileKeys[c].emplace(Key(rel), node);
  if (kind == kNodeProgramFile && !EndsWithIgnoringCase(rel, ".cbv")) {
    // The image above was chosen by the relative title; the choice to build an outline asks about
    // the path as given.
    const int kindOfPath = documentKind ? documentKind(path) : 0;
    if (kindOfPath != kWebAddressKind && kindOfPath != kWebPageKind && buildProgramOutline)
      buildProgramOutline(node, path);
  } else if (kind == kNodeResultFile && buildResultMembers) {
    buildResultMembers(node, path);
  }
  SetExpanded(category, true);
  return node;
}

// Walks the nodes instead of using m_fileKeys, because the children of a file, such as result
// members, can match too. Categories are searched as data, program, result, and a child of an
// earlier file wins over a later file.
TreeNodeId ProjectTree::FindFileItem(const std::string& given) const {
  const std::string name = Key(MakeRelativePath(Node(m_root)->text, given));
  for (int c = 0; c < 3; ++c) {
    const TreeNode* category = Node(m_categories[c]);
    if (!category) continue;
    for (TreeNodeId file : category->children) {
      const TreeNode* f = Node(file);
      if (Key(f->text) == name) return file;
      for (TreeNodeId child : f->children)
        if (Key(Node(child)->text) == name) return child;
    }
  }
  return 0;
}

// Each title is made absolute against the old root and then relative to the new one, so it still
// leads to the same file. Only nodes directly below the categories and the root itself are
// retitled, and a change of letter case alone is ignored.
void ProjectTree::RefreshProjectTitles(const std::string& newRoot) {
  const std::string old = Node(m_root)->text;
  for (TreeNodeId category : m_categories) {
    const std::vector<TreeNodeId> files = Node(category)->children;
    for (TreeNodeId file : files) {
      const std::string& text = Node(file)->text;
      const std::string relNew = MakeRelativePath(newRoot, MakeAbsolutePath(old, text));
      if (!EqualIgnoringCase(relNew, text)) SetText(file, relNew);
    }
  }
  if (!EqualIgnoringCase(old, newRoot)) SetText(m_root, newRoot);
}

void ProjectTree::SetFileState(TreeNodeId file, FileState state, const std::string& reason) {
  TreeNode* node = Mutable(file);
  if (!node) return;
  node->state = state;
  node->stateReason = reason;
  O().Changed(file);
}

// ---------------------------------------------------------------- variables

TreeNodeId ProjectTree::FindOrInsertGroupItem(TreeNodeId file, int variableKind) {
  const TreeNode* fileNode = Node(file);
  if (!fileNode) return 0;
  const std::string text = GroupText(variableKind);
  // Counts the groups that sort before the new one. With MATRIX and TABLE present, SCALAR gets row
  // 1 and lands between them.
  int row = 0;
  for (TreeNodeId child : fileNode->children) {
    const std::string& existing = Node(child)->text;
    if (EqualIgnoringCase(existing, text)) return child;
    if (UpperAscii(existing) < text) ++row;
  }
  O().BeginInsert(file, row);
  const TreeNodeId group = NewNode(file, row, text, GroupImage(text));
  O().EndInsert();
  return group;
}

void ProjectTree::MoveVariableNodeParent(CVariable* v, TreeNodeId file, TreeNodeId& parent) {
  // A sheet of a book nests under the book, a book of a group under the
  // group, when that table is (or can be) shown under the same file.
  CVariable* owner = nullptr;
  // The levels from the owner up to the file when the owner is itself nested: a book below a group
  // climbs group, TABLE, file, which is 3. A book standing directly in TABLE needs one fewer,
  // hence the second test.
  int levels = 0;
  if (v->m_nKind == tok::C2DTABLE_NAME && v->HasValue()) {
    owner = v->GetValueAs<C2DTable>()->m_pParentVariable;
    levels = 3;
  } else if (v->m_nKind == tok::C3DTABLE_NAME && v->HasValue()) {
    owner = v->GetValueAs<C3DTable>()->m_pParentVariable;
    levels = 2;
  }
  if (!owner) return;
  TreeNodeId ownerNode = FindVariableNode(owner);
  const bool underFile = ownerNode && (Ancestor(ownerNode, levels) == file || Ancestor(ownerNode, levels - 1) == file);
  if (underFile) {
    parent = ownerNode;
    return;
  }
  if (owner->HasValue()) {
    // The owner is inserted by the same route, so a sheet can bring in its book, and the book its
    // group. An owner shown under another file moves here. If no owner node comes of it, the
    // parent stays the group node.
    ownerNode = InsertVariableItem(file, owner);
    if (ownerNode) parent = ownerNode;
  }
}

TreeNodeId ProjectTree::InsertVariableItem(TreeNodeId file, CVariable* v) {
  if (!v || !Exists(file)) return 0;
  // A variable has one node at most. The old one goes first, together with whatever was nested
  // below it.
  if (TreeNodeId old = FindVariableNode(v)) DeleteNode(old);
  TreeNodeId parent = FindOrInsertGroupItem(file, v->m_nKind);
  MoveVariableNodeParent(v, file, parent);
  const TreeNodeId node = AppendChild(parent, v->GetName(), VariableNodeImage(v));
  if (!node) return 0;
  Mutable(node)->variable = v;
  m_variableNodes[v] = node;
  return node;
}

TreeNodeId ProjectTree::FindVariableNode(const CVariable* v) const {
  auto it = m_variableNodes.find(v);
  return it != m_variableNodes.end() && Exists(it->second) ? it->second : 0;
}

// Keeps the node and its text but cuts the pointer. GetItemKind and SelectedName read through that
// pointer, so a variable must be detached or its node deleted before the variable is destroyed.
void ProjectTree::DetachVariable(const CVariable* v) {
  auto it = m_variableNodes.find(v);
  if (it == m_variableNodes.end()) return;
  if (TreeNode* node = Mutable(it->second)) {
    node->variable = nullptr;
    O().Changed(node->id);
  }
  m_variableNodes.erase(it);
}

// Climbs upward, deleting each parent the removal leaves empty, and stops at a category. Removing
// the last matrix of an unlisted data file takes the matrix, its MATRIX group and the file node.
void ProjectTree::DeleteItemAndEmptyParents(TreeNodeId id) {
  while (Exists(id)) {
    // Read before the deletion, which wipes the slot.
    const TreeNodeId parent = Node(id)->parent;
    DeleteNode(id);
    if (!Exists(parent) || ChildCount(parent) > 0) return;
    if (parent == m_categories[0] || parent == m_root) return;
    for (TreeNodeId category : m_categories)
      if (parent == category) return;
    // A data file the project lists keeps its node, empty or not.
    if (GetItemKind(parent) == kNodeDataFile && isFileListed && isFileListed(AbsolutePathOf(parent))) return;
    id = parent;
  }
}

// Gives the variables in the order the tree shows them, the node's own first, so a book precedes
// its sheets. Children are pushed in reverse because the stack hands back the last one first. A
// missing node gives an empty list.
std::vector<CVariable*> ProjectTree::VariablesBelow(TreeNodeId id) const {
  std::vector<CVariable*> out;
  std::vector<TreeNodeId> stack{id};
  while (!stack.empty()) {
    const TreeNode* node = Node(stack.back());
    stack.pop_back();
    if (!node) continue;
    if (node->variable) out.push_back(node->variable);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}
