/*
 * Answers questions about parsed programs: which statement defines a variable, which parts make up
 * an expression, and which texts label a result matrix. The definition lookup goes from one file's
 * node chain to at most one candidate per compiled file, and then to a list of lines from which a
 * function supplied by the caller picks a row. Term collection flattens a tree, by node subtype
 * and mode, into pointers and code words; the pointers still refer to the tree, so the list must
 * not outlive it. The label functions do nothing for a matrix without labels.
 */
#include "eval/DefinitionChooser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "host/Utf8Cut.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The file part of a path (its title).
std::string PathTitle(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A null operand is dropped, so an entry with a null node is a code word and cannot be mistaken
// for an absent operand.
void Append(std::vector<ExpressionTerm>& out, const ProgramNode* node) {
  if (node) out.push_back(ExpressionTerm{node, -1});
}
void AppendCode(std::vector<ExpressionTerm>& out, int code) { out.push_back(ExpressionTerm{nullptr, code}); }

// Subtypes whose left operand is collected first, in the same mode: sums
// and differences (mode 0), products and quotients (mode 2), parentheses
// and growth rates around them (mode 0).
bool ChainsLeft(int mode, int s) {
  if (mode == 0) {
    switch (s) {
      case 104: case 174: case 111: case 176: case 182: case 186: case 199:
      case 112: case 177: case 183: case 187: case 136: case 175: return true;
      default: return false;
    }
  }
  if (mode == 2) {
    switch (s) {
      case 113: case 178: case 184: case 188: case 114: case 179: case 185: case 189: return true;
      default: return false;
    }
  }
  return false;
}

// The terms of a node that does not chain left.
void CollectLeaf(std::vector<ExpressionTerm>& out, const ProgramNode* node, int mode, bool codes) {
  const ProgramNode* c1 = node->child1.node();
  const ProgramNode* c2 = node->child2.node();
  const int s = node->subtype;
  if (mode == 0) {
    switch (s) {
      // The operand goes in as one node and is not split further: -(a + b) gives code 1 and then
      // the node (a + b). Splitting it would leave the minus on a alone.
      case 103: case 173:
        if (codes) AppendCode(out, 1);
        Append(out, c1);
        return;
      case 128:
        if (codes) AppendCode(out, 19);
        Append(out, c1);
        return;
      default: Append(out, node); return;
    }
  }
  if (mode == 2) {
    Append(out, node);
    return;
  }
  // This mode writes its code words whether or not the caller asked for codes. A subtype without a
  // case here, such as a sum, adds nothing, so the list can stay empty for a valid expression.
  if (mode == 7) {
    switch (s) {
      case 105: case 191: Append(out, c1); AppendCode(out, 8); Append(out, c2); return;
      case 107: case 108: case 169: AppendCode(out, 7); Append(out, c1); Append(out, c2); return;
      case 109: case 170: Append(out, c2); Append(out, node->value.node()); return;
      case 110: case 171:
        Append(out, c2);
        Append(out, node->value.node());
        Append(out, node->child3.node());
        return;
      case 139: case 230: AppendCode(out, 12); Append(out, node->child4.node()); return;
      case 163: Append(out, c1); AppendCode(out, 9); Append(out, c2); return;
      default:
        if ((s >= 115 && s <= 127) || s == 129 || s == 130) {
          Append(out, c1);
          Append(out, c2);
        }
        return;
    }
  }
}

// A long sum or product is a left-deep tree as deep as it is long: it is
// walked down its left operands in a loop and its right operands appended
// on the way back up, so the chain's length costs no stack.
void CollectTerms(std::vector<ExpressionTerm>& out, const ProgramNode* node, int mode, bool codes) {
  // For a - b + c the loop stores the plus node and then the minus node, and stops at the leaf a.
  // Walking the chain backwards appends b for the minus and c for the plus, which restores the
  // written order: a, code 1, b, code 0, c.
  std::vector<const ProgramNode*> chain;
  while (node && ChainsLeft(mode, node->subtype)) {
    // A growth rate's code comes before its operand's terms.
    if (codes && (node->subtype == 136 || node->subtype == 175)) AppendCode(out, 5);
    chain.push_back(node);
    node = node->child1.node();
  }
  if (node) CollectLeaf(out, node, mode, codes);
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    const int s = (*step)->subtype;
    const ProgramNode* c2 = (*step)->child2.node();
    switch (s) {
      case 111: case 176: case 182: case 186: case 199:
      case 112: case 177: case 183: case 187:
      case 113: case 178: case 184: case 188:
      case 114: case 179: case 185: case 189: {
        const bool plus = s == 111 || s == 176 || s == 182 || s == 186 || s == 199;
        const bool minus = s == 112 || s == 177 || s == 183 || s == 187;
        const bool times = s == 113 || s == 178 || s == 184 || s == 188;
        // The operator's code goes before its right operand, which is appended whole: a - (b + c)
        // ends with code 1 and the single node (b + c).
        if (codes) AppendCode(out, plus ? 0 : minus ? 1 : times ? 2 : 3);
        Append(out, c2);
        break;
      }
      default: break;  // parentheses and growth rates add nothing after their operand
    }
  }
}

const SetValue* SetMembersOf(CEnvironment& env, const std::string& name) {
  // A set without members is reported as null, like a name that is unknown or of another kind.
  // Callers may therefore use member 0 without a check.
  if (!env.m_pHouse) return nullptr;
  CVariable* v = env.m_pHouse->FindVariable(name);
  if (!v || v->m_nKind != tok::SET_NAME) return nullptr;
  const SetValue* set = v->GetValueAs<SetValue>();
  return set && !set->m_aMembers.empty() ? set : nullptr;
}

}  // namespace

ProgramNode* FindDefiningNode(const CVariable* variable, ProgramNode* chainHead) {
  if (!variable) return nullptr;
  for (ProgramNode* n = chainHead; n; n = n->allocationLink) {
    if (n->type != 60 && n->type != 42) continue;
    const CVariable* target = n->child1.variable();
    // The target slot holds either the variable itself or a node whose own first slot holds it, so
    // the second form is tried when the first gives nothing.
    if (!target) {
      const ProgramNode* child = n->child1.node();
      target = child ? child->child1.variable() : nullptr;
    }
    // Names are compared instead of pointers, so a statement matches even when its target is a
    // different variable object of the same name.
    if (target && target->m_pOwner && EqualIgnoringCase(target->GetName(), variable->GetName())) return n;
  }
  return nullptr;
}

std::vector<ProgramNode*> CollectDefinitions(const CEnvironment& env, const CVariable* variable) {
  std::vector<ProgramNode*> found;
  if (!variable) return found;
  // The search stops at the first match in each chain, so a file that assigns the variable several
  // times still contributes one candidate.
  for (const auto& [path, head] : env.m_CompiledFiles)
    if (ProgramNode* n = FindDefiningNode(variable, head)) found.push_back(n);
  return found;
}

std::string DefinitionLine(const CEnvironment& env, const ProgramNode* candidate) {
  const std::string source(Utf8Prefix(env.GetNodeSourceText(candidate), 260));
  const std::int32_t index = candidate->location.fileIndex;
  // An index outside the source file list leaves the path empty; the line is still built, with a
  // blank title and path.
  const std::string path = index >= 0 && static_cast<std::size_t>(index) < env.m_aSourceFiles.size()
                               ? env.m_aSourceFiles[static_cast<std::size_t>(index)]
                               : std::string();
  // The two labels take 15 characters and two 32-bit numbers at most 11 each, so 37 characters and
  // the terminator fit.
  char tail[64];
  std::snprintf(tail, sizeof tail, " ; Line=%i ; Pos=%i", candidate->location.line, candidate->location.startChar);
  return source + ";          ----> File= " + PathTitle(path) + " ; Path= " + path + tail;
}

ProgramNode* ChooseDefinition(CEnvironment& env, const CVariable* variable, const DefinitionLineChooser& chooser) {
  const std::vector<ProgramNode*> found = CollectDefinitions(env, variable);
  if (found.empty()) return nullptr;
  if (found.size() == 1) return found.front();
  if (!chooser) return nullptr;
  std::vector<std::string> lines;
  // The lines are listed last candidate first, and the row has to be mapped back below. With three
  // candidates, row 0 is found[2] and row 2 is found[0]; the two reversals must change together.
  for (auto it = found.rbegin(); it != found.rend(); ++it) lines.push_back(DefinitionLine(env, *it));
  const int row = chooser(lines);
  // This covers a cancelled choice (-1) and also a row past the list, which would otherwise make
  // the index below wrap around.
  if (row < 0 || static_cast<std::size_t>(row) >= found.size()) return nullptr;
  return found[found.size() - 1 - static_cast<std::size_t>(row)];
}

bool CollectExpressionTerms(std::vector<ExpressionTerm>& out, const ProgramNode* node, int mode, bool withCodes) {
  CollectTerms(out, node, mode, withCodes);
  return !out.empty();
}

void ClearMatrixColumnTexts(Matrix* matrix) {
  if (!matrix || !matrix->labels() || matrix->labels()->m_TimePeriod.frequency == -1) return;
  matrix->labels()->m_ColumnTexts.clear();
}

void SetMatrixColumnTexts(Matrix* matrix, const std::string& text) {
  if (!matrix || !matrix->labels()) return;
  for (std::int32_t c = 0; c < matrix->cols(); ++c)
    for (int field : {0, 1, 3}) SetArrayField(matrix->labels()->m_ColumnTexts, c, field, text);
}

void MakeColumnTextsFromSource(CEnvironment& env, Matrix* matrix, const ProgramNode* node) {
  if (!matrix || !matrix->labels()) return;
  const std::string source = env.GetNodeSourceText(node);
  // Replacement is tried only when the text starts with a bracket or has one right after a dot, so
  // the bracket in a text like X[-1] is left as written.
  const bool expand = (!source.empty() && source[0] == '[') || source.find(".[", 1) != std::string::npos;
  // The count can shrink while column 0 is handled. For [S].Q with members A and B and a matrix of
  // four columns, columns 0 and 1 become A.Q and B.Q, and the texts of columns 2 and 3 are not
  // touched.
  std::int32_t columns = matrix->cols();
  for (std::int32_t c = 0; c < columns; ++c) {
    std::string text = source;
    if (expand) {
      std::size_t from = 0;
      while (true) {
        const std::size_t open = text.find('[', from);
        if (open == std::string::npos) break;
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        const SetValue* set = SetMembersOf(env, text.substr(open + 1, close - open - 1));
        // The first bracket that does not name a set with members ends the replacement for this
        // column; brackets further right stay as they are.
        if (!set) break;
        std::string member;
        // A looping set stands for its current member, so every column gets the same name and the
        // column count is not reduced.
        if (set->m_bLooping) {
          member = set->m_strCurrentMember;
        } else {
          if (static_cast<std::size_t>(c) < set->m_aMembers.size()) member = set->m_aMembers[static_cast<std::size_t>(c)];
          // The set's members label as many columns as it has (never more
          // than the matrix holds).
          columns = std::min<std::int32_t>(columns, static_cast<std::int32_t>(set->m_aMembers.size()));
        }
        text.replace(open, close - open + 1, member);
        // The search resumes behind the inserted member, so a bracket inside a member's own name
        // is not expanded again and the loop keeps moving forward.
        from = open + member.size();
      }
    }
    SetArrayField(matrix->labels()->m_ColumnTexts, c, 0, text);
    SetArrayField(matrix->labels()->m_ColumnTexts, c, 1, text);
  }
}

void ExpandSetRange(std::vector<std::string>& members, const std::string& name) {
  if (!members.empty()) {
    const std::string& last = members.back();
    const auto isDigit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    bool range = !last.empty() && !name.empty() && std::tolower(static_cast<unsigned char>(last[0])) ==
                                                       std::tolower(static_cast<unsigned char>(name[0]));
    range = range && std::isalpha(static_cast<unsigned char>(last[0])) && isDigit(last.back()) && isDigit(name.back());
    // Counting starts at 1 because character 0 has just been checked to be a letter. The prefix
    // ends at the first digit, so X1A2 splits into X and 1A2, and the second part then fails the
    // number test.
    std::size_t digits = 1;
    while (range && digits < last.size() && !isDigit(last[digits])) ++digits;
    const std::string prefix = last.substr(0, digits);
    range = range && name.size() > prefix.size() && EqualIgnoringCase(name.substr(0, prefix.size()), prefix);
    // Both numbers must be written plainly (no sign, no leading zeros) and
    // fit comfortably, so that the range is a real count.
    const auto plainNumber = [&](const std::string& text, std::size_t at, long long& value) {
      const std::string digitsText = text.substr(at);
      // Nine digits at most also keep the conversion below from overflowing.
      if (digitsText.empty() || digitsText.size() > 9) return false;
      if (!std::all_of(digitsText.begin(), digitsText.end(), isDigit)) return false;
      value = std::stoll(digitsText);
      return std::to_string(value) == digitsText;
    };
    long long from = 0, to = 0;
    range = range && plainNumber(last, prefix.size(), from) && plainNumber(name, prefix.size(), to);
    if (range) {
      // The prefix is copied before anything is appended, because last refers into the list and an
      // append may move its storage. The new names take the spelling of the earlier member: x1
      // followed by X4 adds x2 and x3.
      const std::string p = last.substr(0, prefix.size());
      // The numbers strictly between the two, rising, whichever comes first.
      for (long long k = std::min(from, to) + 1; k < std::max(from, to); ++k) members.push_back(p + std::to_string(k));
    }
  }
  // The name itself is appended in every case, even when it is already in the list or no range was
  // recognised. After X5, the name X2 adds X3, X4 and then X2.
  members.push_back(name);
}
