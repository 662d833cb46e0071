/*
 * Keeps the outline nodes below a file in step with the marks found in its text. If every mark
 * already has a child at its start position, labels are updated in place; otherwise the children
 * are rebuilt, nested under definitions, and in an expanded file the node nearest the caret is
 * selected.
 */
#include "panes/logic/TreeOutline.h"

#include <cstdlib>

#include "util/TextCase.h"

std::string OutlineMarkLabel(const OutlineMark& mark) {
  std::string text = mark.text;
  // Trailing blanks go before tabs are widened, so only leading and inner tabs become four spaces.
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  if (text.empty()) return "line=" + std::to_string(mark.line);
  std::string out;
  for (char c : text) {
    if (c == '\t')
      out += "    ";
    else
      out += c;
  }
  return out;
}

bool MarksMatchChildren(const ProjectTree& tree, TreeNodeId node, const std::vector<OutlineMark>& marks) {
  const TreeNode* parent = tree.Node(node);
  if (!parent) return false;
  for (const OutlineMark& mark : marks) {
    // Closing key words have no node of their own.
    if (mark.kind == 2) continue;
    bool found = false;
    // Only direct children are searched, so a mark whose node sits under a definition leads to a
    // rebuild. An empty mark list matches.
    for (TreeNodeId child : parent->children)
      if (tree.Node(child)->data == mark.start) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

void RefreshFileChildren(ProjectTree& tree, TreeNodeId node, const std::vector<OutlineMark>& marks,
                         long long caret) {
  const TreeNode* file = tree.Node(node);
  if (!file) return;
  if (MarksMatchChildren(tree, node, marks)) {
    // Same places: labels change in place; a child without a mark goes.
    const std::vector<TreeNodeId> children = file->children;
    // Walks a copy, because DeleteNode changes the file's own child list.
    for (TreeNodeId child : children) {
      const OutlineMark* mark = nullptr;
      for (const OutlineMark& m : marks)
        if (m.kind != 2 && m.start == tree.Node(child)->data) {
          mark = &m;
          break;
        }
      if (!mark) {
        tree.DeleteNode(child);
        continue;
      }
      const std::string label = OutlineMarkLabel(*mark);
      // A label that differs only in case keeps its old text.
      if (!EqualIgnoringCase(label, tree.Node(child)->text)) tree.SetText(child, label);
    }
    return;
  }
  // Read before the children are deleted, so the rebuilt tree can be opened again as it was.
  const bool expanded = file->expanded;
  long long best = 99999999;
  tree.DeleteChildItems(node);
  TreeNodeId parent = node;
  for (const OutlineMark& mark : marks) {
    if (mark.kind == 2) {
      // A closing key word returns to the file's level.
      if (expanded) tree.SetExpanded(parent, true);
      parent = node;
      continue;
    }
    const int image = mark.kind == 1 ? kImageDefinition : kImageBookmark;
    const TreeNodeId added = tree.AppendChild(parent, OutlineMarkLabel(mark), image, mark.start);
    if (mark.kind == 1) parent = added;
    if (expanded && caret >= 0) {
      const long long d = std::llabs(mark.start - caret);
      // The strict comparison keeps the earlier mark on a tie: marks at 10 and 30 with the caret
      // at 20 select the one at 10.
      if (d < best) {
        tree.Select(added);
        best = d;
      }
    }
  }
  if (expanded) tree.SetExpanded(node, true);
}
