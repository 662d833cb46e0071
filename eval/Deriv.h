#pragma once
// The symbolic derivative engine: turns a scalar (82) or matrix (142)
// expression tree into a new tree of ordinary program nodes that is its
// derivative by one parameter, so that the normal evaluators compute it and
// the expression printer writes it back as program text.
//
// Names with a defining statement are followed into their definitions;
// definition cycles become derivative variables "Deriv[%d](%s On %s)" and,
// when the result refers to them, a chain of derivative equations (343)
// that a simulation solves over time.
//
// The engine owns every node it builds (they live as long as the engine,
// which the environment or a regression equation owns). Subtrees are shared
// between the terms of a derivative and with the program's own trees, so a
// simplification never changes the value of a node that others use: it
// rewrites only the engine's nodes and copies what it must change.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lang/ProgramNode.h"

class CEnvironment;
class CVariable;

// Dependency state of a defined variable with respect to the parameter.
enum class DependencyState : int { Unset = 0, Independent = 1, Depends = 2, Recursive = 3 };

class CDeriv {
 public:
  // Engine for derivative statements: simultaneous mode from the options.
  explicit CDeriv(CEnvironment* env);
  // Engine for one expression (a regression equation's).
  CDeriv(ProgramNode* root, CEnvironment* env);
  virtual ~CDeriv();
  CDeriv(const CDeriv&) = delete;
  CDeriv& operator=(const CDeriv&) = delete;

  // The derivative of node by param with simplification; a matrix result
  // when matrix is set (a missing or scalar derivative spread over the
  // current node's shape). reset clears the dependency states. Null: the
  // node does not depend on the parameter.
  ProgramNode* Derive(ProgramNode* node, ProgramNode* param, int matrix, int reset);
  // The bare recursive derivation (null: independent).
  ProgramNode* DeriveNode(ProgramNode* node, ProgramNode* param);

  // --- parameters, gradient and Hessian (DerivParameters.cpp) ---
  void CollectParameters();
  void DeriveByEachParameter();
  std::string GetParameterName(int n);
  double GetParameterValue(int n);
  void SetParameterValue(int n, double value);
  void AddToParameterValue(int n, double step);
  ProgramNode* CalcGradient(ProgramNode* expression);
  ProgramNode* CalcHessian();
  // Empties the memo and the per-parameter lists before a new parameter.
  void ClearPerParameterState();

  // --- node building (DerivNodes.cpp) ---
  // Builds a node positioned as from, folding constants and unit factors
  // first (the fold may return one of the children instead).
  ProgramNode* BuildNode(const ProgramNode* from, std::int32_t type, std::int32_t subtype, NodeSlot value,
                         NodeSlot child1, NodeSlot child2, NodeSlot child3 = {});
  // A constant: 92 when its first decimal digit is 0, 84 for 0.5, 88 for
  // -0.5, else 93.
  ProgramNode* MakeConstant(double value, const ProgramNode* from);
  ProgramNode* MakeSpread(ProgramNode* scalar, ProgramNode* shape);
  void Simplify(ProgramNode* node);
  ProgramNode* FoldNode(ProgramNode* node);
  bool OwnsNode(const ProgramNode* node) const { return m_Owned.count(node) != 0; }

  // Fields, as the callers read them.
  int m_bParamMet = 0;
  int m_bGradientMode = 0;
  int m_bDynamic = 0;
  int m_bRootRegistered = 0;
  int m_bSimultaneous = 0;
  int m_bChained = 0;
  std::vector<std::pair<CVariable*, ProgramNode*>> m_mapDerived;  // in the order built
  std::vector<ProgramNode*> m_listPending;
  std::vector<CVariable*> m_listRecords;
  std::vector<CVariable*> m_listInProgress;
  std::vector<CVariable*> m_listVisiting;
  std::vector<ProgramNode*> m_arGradient;
  std::vector<ProgramNode*> m_arHessian;
  ProgramNode* m_pGradientNode = nullptr;
  ProgramNode* m_pHessianNode = nullptr;
  ProgramNode* m_pResult = nullptr;
  ProgramNode* m_pParam = nullptr;
  ProgramNode* m_pRoot = nullptr;
  ProgramNode* m_pCurrent = nullptr;
  std::vector<std::int32_t> m_arParamIndex;
  CEnvironment* m_pEnv = nullptr;
  std::vector<ProgramNode*> m_arParams;
  std::vector<ProgramNode*> m_arFirstDerivs;
  std::int32_t m_nSequence = 0;  // the environment's derivative sequence number at construction

 private:
  ProgramNode* DeriveRoot(ProgramNode* node, ProgramNode* param, int matrix);
  ProgramNode* SpreadToRoot(ProgramNode* result);
  bool IsGradientStep(const ProgramNode* node) const;
  bool IsParameter(const ProgramNode* node, const ProgramNode* param) const;
  bool SameParamIndex(const ProgramNode* node, const ProgramNode* param);
  void Operands(const ProgramNode* node, ProgramNode*& left, ProgramNode*& right) const;
  bool DependsOnParam(ProgramNode*& operand, ProgramNode* param, bool& cycle);
  bool WalkDependsOnParam(ProgramNode*& operand, ProgramNode* param, bool& cycle);
  bool DefinedNameDepends(CVariable* variable, bool& cycle);
  void ComputeState(CVariable* variable, bool& cycle);
  ProgramNode* DeriveName(ProgramNode* name, ProgramNode* param);
  ProgramNode* DeriveDefinition(CVariable* variable, ProgramNode* name, ProgramNode* param);
  ProgramNode* MakeDerivativeRef(CVariable* variable, ProgramNode* name, ProgramNode* param);
  ProgramNode* ReferenceNode(ProgramNode* name, CVariable* derivative);
  CVariable* GetDerivativeVariable(const ProgramNode* node, const ProgramNode* param);
  void RegisterRootDerivative(ProgramNode* root, ProgramNode* param, ProgramNode* d);
  std::size_t ProcessPendingEquations();
  ProgramNode* ChainRecords();
  ProgramNode* ChainDerivedVariables();
  void StripLaggedSelfRefs(ProgramNode* node);
  bool StripLagNear(ProgramNode* node, const CVariable* variable);

  ProgramNode* ApplyRule(ProgramNode* node, ProgramNode* dL, ProgramNode* dR);
  ProgramNode* DerivePower(ProgramNode* node, ProgramNode* u, ProgramNode* v, ProgramNode* du, ProgramNode* dv);
  ProgramNode* DeriveFunction(ProgramNode* node, ProgramNode* dL, ProgramNode* dR);

  // Helpers of the rules.
  ProgramNode* Op(const ProgramNode* from, ProgramNode* a, ProgramNode* b, std::int32_t operation);
  ProgramNode* Negate(const ProgramNode* from, ProgramNode* a);
  ProgramNode* FunctionCall(const ProgramNode* from, const char* name, ProgramNode* argument);
  ProgramNode* NewOwnedNode(const ProgramNode* from);

  CVariable* DefinedVariable(const ProgramNode* name) const;
  ProgramNode* DefinitionOf(const CVariable* variable) const;
  CVariable* CurrentVariable() const;
  DependencyState& StateOf(CVariable* variable) { return m_States[variable]; }
  ProgramNode* FindDerived(const CVariable* variable) const;
  bool FindNegationPath(const ProgramNode* node, std::vector<int>& path);
  void DropNegation(NodeSlot& start, const std::vector<int>& path);

  std::deque<ProgramNode> m_Nodes;
  std::unordered_set<const ProgramNode*> m_Owned;
  std::unordered_map<CVariable*, DependencyState> m_States;
  // DependsOnParam's answers for the program's subtrees, for m_pMemoParam.
  std::unordered_map<const ProgramNode*, bool> m_DependsMemo;
  const ProgramNode* m_pMemoParam = nullptr;
  std::size_t m_nImpureWalks = 0;  // walks that met a definition or a nested derivative
};

// Whether a node is a numeric constant of the engine's kinds (92, 93, 84,
// 88 and the fixed constants 83 to 90), and its value.
bool IsConstantNode(const ProgramNode* node, double* value = nullptr);
// Whether r's first decimal digit is 0 (trunc(10 r) divisible by 10).
bool FirstDecimalIsZero(double r);
