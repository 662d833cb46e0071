#pragma once
// The outline of a program (or of a result's summary) below its file's
// node: one node per definition block and per bookmark line that the
// editor scanner marks. A refresh whose marks all still have their nodes
// only renames them in place; otherwise the outline is built anew, the
// node nearest the caret selected while the file's node is open.
#include <string>
#include <vector>

#include "panes/logic/ProjectTree.h"

// A mark of the editor scanner as the tree reads it.
struct OutlineMark {
  int line = 0;        // 1-based
  int kind = 0;        // 1 definition block name, 2 closing key word, 3 bookmark line
  long long start = 0; // character position of the mark's first character
  long long end = 0;
  std::string text;
};

// The mark's text without trailing white space ("line=%d" when that leaves
// nothing), each tab as four blanks.
std::string OutlineMarkLabel(const OutlineMark& mark);

// True when every mark but the closing key words (which have no node) has
// a direct child of node whose position is its start (true for no marks).
bool MarksMatchChildren(const ProjectTree& tree, TreeNodeId node, const std::vector<OutlineMark>& marks);

// Updates or rebuilds the outline under node; caret -1 when no editor.
void RefreshFileChildren(ProjectTree& tree, TreeNodeId node, const std::vector<OutlineMark>& marks,
                         long long caret);

// The largest program (bytes) and text (characters) the tree scans.
constexpr long long kMaxOutlineFileBytes = 1000000;
constexpr long long kMaxOutlineTextChars = 60000;
