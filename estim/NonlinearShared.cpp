// What the non-linear estimators share: the values of parameter nodes, the
// refresh of variables defined from the parameters, and the texts of the
// dependent side and of the estimated equation.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "estim/RegressEquation.h"
#include "estim/NonlinearSteps.h"
#include "estim/RegressionReport.h"
#include "eval/Deriv.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

bool IsExpression(const ProgramNode* n) { return n && (n->type == ScalarExpr_Type || n->type == MatrixExpr_Type); }

bool IsParameterNode(const ProgramNode* n) {
  return n && n->type == ScalarExpr_Type && (n->subtype == Param_Scalar_Name_Node || n->subtype == Param_Index_Node);
}

// Every operand of an expression node: both children and the further
// arguments of functions of two and three arguments.
template <class F>
void ForEachOperand(ProgramNode* node, F&& f) {
  for (ProgramNode* child : {node->child1.node(), node->child2.node(), node->value.node(), node->child3.node()})
    if (IsExpression(child)) f(child);
}

void Refresh(ProgramNode* node, CEnvironment& env, std::unordered_set<const CVariable*>& done,
             std::vector<const CVariable*>& path) {
  if (!IsExpression(node)) return;
  ForEachOperand(node, [&](ProgramNode* child) { Refresh(child, env, done, path); });
  if (node->subtype != Scalar_Name_Node && node->subtype != Matrix_Name_Node) return;
  const CVariable* variable = node->child1.variable();
  ProgramNode* definition = variable ? env.DefiningNode(variable) : nullptr;
  if (!definition || done.count(variable)) return;
  // A definition that refers to itself (through others) is run once.
  if (std::find(path.begin(), path.end(), variable) != path.end()) return;
  path.push_back(variable);
  Refresh(definition->child2.node(), env, done, path);
  path.pop_back();
  done.insert(variable);
  RunNode(env, definition);
}

void CollectParameterNodes(ProgramNode* node, std::vector<ProgramNode*>& out) {
  if (!IsExpression(node)) return;
  if (IsParameterNode(node) || (node->type == MatrixExpr_Type && node->subtype == Param_Matrix_Name_Node)) {
    out.push_back(node);
    return;
  }
  ForEachOperand(node, [&](ProgramNode* child) { CollectParameterNodes(child, out); });
}

// The value as the estimated equation shows it: negative values in
// parentheses, so that "b - (-1.5)" reads back as written.
std::string ValueText(double value) {
  const std::string text = FormatNumberText(value);
  return value < 0 ? "(" + text + ")" : text;
}

// The dependent side of the statement's regression (the likelihood of an
// ML statement), as the set-up found it.
ProgramNode* DependentNode(const ProgramNode* statement) {
  const ProgramNode* proper = statement ? statement->child1.node() : nullptr;
  if (!proper) return nullptr;
  ProgramNode* dependent = proper->child1.node();
  if (proper->subtype == Regress_Single_Node) {
    while (dependent && dependent->Is(MatrixExpr_Type, Matrix_Join_Rows_Node)) dependent = dependent->child1.node();
  }
  return dependent;
}

}  // namespace

double CRegressEquation::GetParamNodeValue(const ProgramNode* node) const {
  if (!node || !m_pEnv) return 0.0;
  switch (node->subtype) {
    case Param_Scalar_Name_Node: return node->child1.variable() ? node->child1.variable()->GetScalar() : 0.0;
    case Param_Index_Node:
      return m_pEnv->m_pHouse->GetParamValue(static_cast<std::int32_t>(RunNode(*m_pEnv, node->child1.node()).value));
    default: RaiseError("Matrix param value not available yet."); return 0.0;
  }
}

void CRegressEquation::RefreshDefinitions(ProgramNode* node, CEnvironment& env) {
  // The definitions run as assignment statements inside the estimation,
  // and an assignment frees the environment's temporary matrices when it
  // ends: among them the estimation's own data (a dependent series cut to
  // the program's period is one). They are kept while the definitions run;
  // what the definitions leave behind goes when the refresh ends.
  struct KeepOuterTemporaries {
    CEnvironment& env;
    int kept = KeepTemporaryMatrices(env);
    explicit KeepOuterTemporaries(CEnvironment& e) : env(e) { KeepTemporaryMatrices(env) = 1; }
    ~KeepOuterTemporaries() { KeepTemporaryMatrices(env) = kept; }
  };
  TemporaryMatrixScope own(env);
  KeepOuterTemporaries keep(env);
  std::unordered_set<const CVariable*> done;
  std::vector<const CVariable*> path;
  Refresh(node, env, done, path);
}

std::string CRegressEquation::GetDependentText() const {
  if (!m_pEnv) return {};
  std::string text = m_pEnv->GetNodeSourceText(DependentNode(m_pNode));
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '='; }), text.end());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  if (!text.empty() && text.back() == ';') text.pop_back();
  return text;
}

std::string CRegressEquation::GetEstimatedEquationText() const {
  if (!m_pEnv || !m_pModel) return {};
  std::vector<ProgramNode*> parameters;
  CollectParameterNodes(m_pModel, parameters);
  for (const ProgramNode* p : parameters)
    if (p->subtype == Param_Matrix_Name_Node) {
      RaiseError("matrix param value not yet implemented.");
      return {};
    }
  std::string right;
  const SourceLocation& whole = m_pModel->location;
  const bool written = whole.line != kGeneratedNodeLine && whole.displayKind != kExpressionTextKind;
  bool placed = false;
  if (written) {
    // The program text of the model with each parameter's text replaced,
    // in source order.
    right = m_pEnv->GetSourceSpan(whole);
    std::sort(parameters.begin(), parameters.end(),
              [](const ProgramNode* a, const ProgramNode* b) { return a->location.startByte > b->location.startByte; });
    placed = right.size() == static_cast<std::size_t>(whole.endByte - whole.startByte + 1);
    for (const ProgramNode* p : parameters) {
      const long from = p->location.startByte - whole.startByte;
      const long length = p->location.endByte - p->location.startByte + 1;
      if (!placed || p->location.line == kGeneratedNodeLine || from < 0 || length < 1 ||
          from + length > static_cast<long>(right.size())) {
        placed = false;
        break;
      }
      right.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(length), ValueText(GetParamNodeValue(p)));
    }
  }
  if (!placed) {
    // A generated model (AR and MA terms written out): its printed text
    // with the indexed parameters replaced.
    right = m_pEnv->ExpressionToText(m_pModel);
    for (const ProgramNode* p : parameters) {
      if (p->subtype != Param_Index_Node) continue;
      const auto index = static_cast<std::int32_t>(RunNode(*m_pEnv, p->child1.node()).value);
      const std::string name = "Param(" + std::to_string(index) + ")";
      const std::string value = ValueText(GetParamNodeValue(p));
      for (std::size_t at = right.find(name); at != std::string::npos; at = right.find(name, at + value.size()))
        right.replace(at, name.size(), value);
    }
  }
  return GetDependentText() + " = " + right + ";";
}
