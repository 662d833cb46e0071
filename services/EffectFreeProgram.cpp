#include "services/EffectFreeProgram.h"

#include <cctype>

#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"

namespace {

// What a node of the compiled program does when it has effects; empty for
// nodes that only compute or assign within the evaluation's own house.
std::string EffectOfNode(const ProgramNode& node) {
  switch (node.type) {
    case Statement_Type:
      // Statement lists only sequence; every other statement kind runs
      // Subs or models, loads model files, loops or stops.
      return node.subtype == Statement_List_Node ? std::string() : "control or run statement";
    case Print_Type: return "PRINT, REPORT or GRAPH statement";
    case Option_Type: return "OPTION statement";
    case Regression_Type: return "estimation statement";
    case TableStatement_Type: return "table statement";
    case General_Type:
      switch (node.subtype) {
        case Matrix_Save_Node:
        case Table_Save_Node:
        case Report_Save_Node: return "SAVEDATA statement";
        case Load_Data_Node:
        case Load_Data_Block_Node: return "LOADDATA statement";
        default: return {};
      }
    case ScalarExpr_Type:
      return node.subtype == Scalar_Load_Data_Node || node.subtype == File_Exists_Node
                 ? "file access" : std::string();
    case StringExpr_Type:
      return node.subtype == String_Load_Data_Node ? "file access" : std::string();
    case ElementAssign_Type:
      return node.subtype == Model_Define_Node || node.subtype == Sub_Define_Node
                 ? "model or Sub definition" : std::string();
    case Derivative_Type:
      return node.subtype == Maximize_Node ? "MAXIMIZE statement" : std::string();
    default:
      return {};
  }
}

}  // namespace

std::string FindEffectBeforeCompile(std::string_view text) {
  static constexpr std::string_view kWord = "LOADMODEL";
  for (std::size_t i = 0; i + kWord.size() <= text.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < kWord.size() && match; ++k)
      match = std::toupper(static_cast<unsigned char>(text[i + k])) == kWord[k];
    if (match) return "LOADMODEL statement";
  }
  return {};
}

std::string FindStatementWithEffects(const CEnvironment& env) {
  std::string found;
  ForEachNodeInChain(env.NodeChainHead(), [&](ProgramNode* node) {
    if (found.empty()) found = EffectOfNode(*node);
  });
  return found;
}
