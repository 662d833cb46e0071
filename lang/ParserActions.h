#pragma once
// Helpers the grammar actions call. They all work on the current
// environment (the one being compiled); names given to yyerror are always
// arguments, never formats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "lang/SourceLocation.h"
#include "matrix/Variable.h"

class CEnvironment;
class CLanguageScanner;
class CVariable;

// Ordered list of variables (sub parameters, data-block targets), kept by
// the environment.
using VariableList = std::vector<CVariable*>;

// A call of a sub: the sub's variable and the argument nodes in call order.
struct RunSubRecord {
  CVariable* m_pSub = nullptr;
  std::vector<ProgramNode*> m_aArguments;
};

// The value of a SUB_NAME variable: formal parameters and body, kept by the
// environment that parsed the definition.
struct SubDefinition {
  VariableList m_aParameters;
  ProgramNode* m_pBody = nullptr;
  std::int32_t m_nWord = 0;
};

// --- environment and tokens ---
bool IsSilentParse();
int ScanNextToken(CLanguageScanner& scanner);
bool CrossReferenceActive();
NodeBookkeeping& TermCounts();
void ResetTermCounts();
void SetParametersDeclared();
void SetHeadOption(int on);
void SetLastErrorLocation(const SourceLocation& location);

// --- nodes ---
ProgramNode* MakeNode(const SourceLocation& span, std::int32_t type, std::int32_t subtype, NodeSlot value = {},
                      NodeSlot child1 = {}, NodeSlot child2 = {}, NodeSlot child3 = {}, NodeSlot child4 = {});
ProgramNode* MakeNodeSpan(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                          std::int32_t subtype, NodeSlot value = {}, NodeSlot child1 = {}, NodeSlot child2 = {},
                          NodeSlot child3 = {}, NodeSlot child4 = {});
// A node that stands for a notation rather than program text: line -99
// and a display kind telling how its text is rebuilt.
ProgramNode* MarkGenerated(ProgramNode* node, std::int32_t displayKind);
// The next element of an in-line array after the part open. A plain
// number joins the run of numbers the array part ends with (a node of its
// own no more: a line of millions of numbers keeps eight bytes a number);
// any other element gets a Scalar_Row_More_Node.
ProgramNode* AppendArrayElement(const SourceLocation& span, ProgramNode* open, ProgramNode* element);
void SetValueKind(ProgramNode* node, std::int32_t kind);
double* NewNumberCell(double value);
int TruncateToInt(double value);

// --- variables ---
const char* VariableName(const CVariable* variable);
void SetKind(CVariable* variable, int kind);
// The kind and a fresh empty value of that kind (data scope, string array,
// time period, time point).
void GiveKindAndValue(CVariable* variable, int kind);
void SetTableDataValue(CVariable* variable, ProgramNode* node);
void MarkAssigned(CVariable* variable);
void DeclareArrayElement(CVariable* arrayVariable, int elementKind);
bool SameName(const CVariable* a, const CVariable* b);
// Kind of a table variable with the array forms mapped to 288/287/286.
int TableKindOf(const CVariable* variable);
VariableList* NewVariableList();
// The variable a data block fills: outside a collecting load a name found
// in an outer house gets a same-named variable of the environment's own.
CVariable* MatrixNameTarget(CVariable* variable);

// --- declarations, sets, groups, subs and models ---
ProgramNode* DeclareItem(const SourceLocation& span, int typeCode, CVariable* variable, ProgramNode* period,
                         NodeSlot value, ProgramNode* fallback);
void FreshSetValue(CVariable* setVariable);
GroupEntry* NewGroupEntry(double firstNumber);
void MakeGroupVariable(CVariable* variable);
RunSubRecord* NewRunSubRecord(CVariable* sub);
void AppendSubArgument(RunSubRecord* record, ProgramNode* argument);
ProgramNode* MakeRunSubStatement(const SourceLocation& span, RunSubRecord* record);
ProgramNode* DefineModel(const SourceLocation& span, CVariable* model, ProgramNode* body,
                         ProgramNode* derivativeExpression);
ProgramNode* DefineSub(const SourceLocation& span, CVariable* sub, const VariableList* parameters,
                       ProgramNode* body);
void SetRunTargetScope(ProgramNode* runNode, ProgramNode* scope);
void SetRunTargetRecord(ProgramNode* runNode, CVariable* modelName, CVariable* caseName);
ProgramNode* CloseForLoop(const SourceLocation& span, ProgramNode* head, ProgramNode* body, CVariable* nextName);
ProgramNode* TakePendingLoadModel();
// LOADMODEL: loads and parses the model file, then the rest of the input;
// false when the statement is refused (silent environment).
bool LoadModelStatement(CLanguageScanner& scanner, ProgramNode* fileNameExpression);

// --- data statements ---
ProgramNode* SaveDataNode(const SourceLocation& span, std::int32_t subtype, NodeSlot value, NodeSlot target,
                          NodeSlot fileName, NodeSlot child3);
ProgramNode* LoadDataNode(const SourceLocation& span, NodeSlot value, NodeSlot fileName, NodeSlot child2,
                          NodeSlot child3, ProgramNode* fallback);
ProgramNode* OpenDataBlock(const SourceLocation& span, VariableList* targets);
bool DataBlockActive(const ProgramNode* block);
void CloseDataBlock(ProgramNode* block);

// --- derivatives, functions and solved assignments ---
// The variable "Deriv(%s On %s)" (order < 0) or "Deriv[%d](%s On %s)".
CVariable* DerivativeVariable(CVariable* of, CVariable* on, double order, int kind);
ProgramNode* DerivativeListItem(const SourceLocation& span, ProgramNode* before, CVariable* variable,
                                int parameterKind);
bool IsDotDeltFamily(const CVariable* function);
// The inverse built-in of a function (Log/Exp, ...), or null.
CVariable* InverseFunction(const CVariable* function);
// Inverse of an operator (code 0-3) within a family based at base.
std::int32_t InverseSubtype(std::int32_t base, int operatorCode);
ProgramNode* ExpandTerms(CVariable* function, CVariable* target, int operatorCode, ProgramNode* operand,
                         ProgramNode* expression);
ProgramNode* MatrixAssignment(const SourceLocation& span, CVariable* target, ProgramNode* expression,
                              NodeSlot value, NodeSlot child3);
ProgramNode* SolvedMatrixAssignment(const SourceLocation& span, CVariable* target, int operatorCode,
                                    ProgramNode* operand, ProgramNode* rightSide, std::int32_t familyBase);
ProgramNode* SolvedScalarFunction(const SourceLocation& span, CVariable* function, CVariable* target,
                                  ProgramNode* rightSide, ProgramNode* fallback);
ProgramNode* SolvedScalarFunctionOperator(const SourceLocation& span, CVariable* function, CVariable* target,
                                          int operatorCode, ProgramNode* operand, ProgramNode* rightSide,
                                          ProgramNode* fallback);
// Productions 307-313: form is 307 (matrix operand, matrix side), 308
// (scalar operand), 309 (matrix operand, scalar side) or 313 (all scalar).
ProgramNode* SolvedMatrixFunction(const SourceLocation& span, int form, CVariable* function, CVariable* target,
                                  int operatorCode, ProgramNode* operand, ProgramNode* rightSide,
                                  ProgramNode* fallback);
ProgramNode* ExpandDotDelt(const SourceLocation& span, CVariable* function, ProgramNode* operand);
ProgramNode* BuildInverseFunctionAssignment(CVariable* function, const SourceLocation& functionLocation,
                                            CVariable* target, const SourceLocation& targetLocation,
                                            ProgramNode* rightSide, const SourceLocation& rightLocation,
                                            NodeSlot value);
ProgramNode* BuildElasticity(const SourceLocation& first, const SourceLocation& last, ProgramNode* expression,
                             CVariable* variable, int matrixFlag, const SourceLocation& variableLocation,
                             NodeSlot value);

// --- tables ---
ProgramNode* TableChild(const SourceLocation& span, ProgramNode* table, std::int32_t subtype, NodeSlot selector);
ProgramNode* TableWithTable(const SourceLocation& span, std::int32_t subtype, int operatorCode, ProgramNode* left,
                            ProgramNode* right);
ProgramNode* TableOperation(const SourceLocation& span, std::int32_t subtype, int operatorCode, NodeSlot left,
                            NodeSlot right, ProgramNode* kindFrom);

// --- parser stacks ---
// Blocks of the parser's grown stacks. A guard around each parse releases
// those its parse left behind when an exception unwinds it.
void* AllocateParserStack(std::size_t bytes);
void ReleaseParserStack(void* block);
std::size_t LiveParserStackBlocks();
class ParserStackGuard {
 public:
  ParserStackGuard();
  ~ParserStackGuard();
  ParserStackGuard(const ParserStackGuard&) = delete;
  ParserStackGuard& operator=(const ParserStackGuard&) = delete;

 private:
  std::size_t depth_;
};
