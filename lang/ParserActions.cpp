/*
 * Builds program nodes and changes variables on behalf of the grammar rules. Most actions fetch
 * the current environment, check their operands, report trouble through yyerror and return a node,
 * a fallback or null. Assignments written with a function or operation around the target are
 * solved here, so that the resulting node has the bare target on its left. LoadModelStatement
 * re-enters the parser for a model file and again for the rest of the input, which is why the
 * chain head, the scanner and the parser's stack blocks are saved and restored in nested fashion.
 * TermCounts, shared by reference, tells the assignment actions whether AR or MA terms need
 * expanding.
 */
#include "lang/ParserActions.h"
#include "util/TextCase.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "lang/ArrayNumberRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/KeyWords.h"
#include "lang/NumberBuffer.h"
#include "lang/ParseErrors.h"
#include "lang/ParseTimeEvaluation.h"
#include "matrix/TokenCodes.h"
#include "host/Host.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TimePeriod.h"
#include "matrix/Variable.h"

extern ParseValue yylval;
int yyparse(CLanguageScanner& scanner);

namespace {

CEnvironment* Env() { return CurrentEnvironment(); }

// Function ids of the growth functions Dot, Delt, DotFreq and DeltFreq.
constexpr int kDotId = 14;
// IsDotDeltFamily tests a range from kDotId to kDeltFreqId, so the four ids must stay consecutive.
constexpr int kDeltId = 15;
constexpr int kDotFreqId = 16;
constexpr int kDeltFreqId = 17;

bool IsMatrixExpression(const ProgramNode* node) { return node && node->type == MatrixExpr_Type; }

// Node type and subtype of an operation (0 +, 1 -, 2 *, 3 /) between two
// operands, by whether each is a matrix: scalar-scalar 111, scalar-matrix
// 176, matrix-scalar 182, matrix-matrix 186.
std::int32_t OperationType(const ProgramNode* a, const ProgramNode* b) {
  // Anything that is not a matrix expression counts as scalar here, a null operand included.
  return IsMatrixExpression(a) || IsMatrixExpression(b) ? MatrixExpr_Type : ScalarExpr_Type;
}
std::int32_t OperationSubtype(const ProgramNode* a, const ProgramNode* b, int op) {
  const bool ma = IsMatrixExpression(a), mb = IsMatrixExpression(b);
  const std::int32_t base = ma && mb   ? Matrix_Plus_Matrix_Node
                            : !ma && mb ? Scalar_Plus_Matrix_Node
                            : ma        ? Matrix_Plus_Scalar_Node
                                        : Scalar_Plus_Node;
  // Relies on each family numbering its plus, minus, times and divide nodes in a row: matrix
  // divided by matrix is 186 + 3 = 189, scalar times matrix is 176 + 2 = 178.
  return base + op;
}

}  // namespace

// --- environment and tokens ---

bool IsSilentParse() {
  CEnvironment* env = Env();
  // With no environment the parse counts as silent, so callers can test this alone before they
  // build data nodes.
  return !env || env->m_bSilent;
}

int ScanNextToken(CLanguageScanner& scanner) {
  const int token = scanner.yylex();
  // The parser reads yylval and the error texts read the noted token, so both are refreshed on
  // each scan before the token is handed back.
  yylval = CurrentTokenValue();
  NoteLastToken(token, yylval);
  return token;
}

bool CrossReferenceActive() { return CrossReference().active; }

NodeBookkeeping& TermCounts() {
  // Stands in when there is no environment, so callers can write through the reference without a
  // check. It is shared, and what is written there lasts until the next write.
  static NodeBookkeeping none;
  CEnvironment* env = Env();
  return env ? env->m_Nodes.state() : none;
}

void ResetTermCounts() {
  NodeBookkeeping& counts = TermCounts();
  counts.arTermCount = 0;
  counts.maTermCount = 0;
}

void SetParametersDeclared() {
  if (CEnvironment* env = Env()) env->m_bParametersDeclared = 1;
}

void SetHeadOption(int on) {
  if (CEnvironment* env = Env()) env->m_bHeadOption = on;
}

void SetLastErrorLocation(const SourceLocation& location) {
  if (CEnvironment* env = Env()) env->m_LastErrorLocation = location;
}

// --- nodes ---

ProgramNode* MakeNode(const SourceLocation& span, std::int32_t type, std::int32_t subtype, NodeSlot value,
                      NodeSlot child1, NodeSlot child2, NodeSlot child3, NodeSlot child4) {
  return MakeNodeSpan(span, span, type, subtype, value, child1, child2, child3, child4);
}

ProgramNode* MakeNodeSpan(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                          std::int32_t subtype, NodeSlot value, NodeSlot child1, NodeSlot child2, NodeSlot child3,
                          NodeSlot child4) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  return env->NewNode(first, last, type, subtype, value, child1, child2, child3, child4);
}

// Changes the node itself instead of a copy, so it belongs on nodes just made for this purpose;
// marking an operand from the source would lose its real line.
ProgramNode* MarkGenerated(ProgramNode* node, std::int32_t displayKind) {
  if (node) {
    node->location.line = kGeneratedNodeLine;
    node->location.displayKind = displayKind;
  }
  return node;
}

// Packs neighbouring plain numbers into one run instead of a node for each. After an opening node,
// 4 makes a run {4} with the opening node as its child, and 5 is pushed to give {4, 5}. An element
// that is not a plain number then wraps the run in a Scalar_Row_More_Node, and a 7 after it starts
// a second run whose child is that node.
ProgramNode* AppendArrayElement(const SourceLocation& span, ProgramNode* open, ProgramNode* element) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  const bool plainNumber = element && element->type == ScalarExpr_Type &&
                           (element->subtype == Integer_Node || element->subtype == Double_Node) &&
                           element->child1.numberCell();
  if (plainNumber && open) {
    // Copied out first, because the element's node may be given back below.
    const double number = *element->child1.numberCell();
    ProgramNode* run = open;
    if (!open->Is(General_Type, Scalar_Row_Numbers_Node)) {
      run = MakeNode(span, General_Type, Scalar_Row_Numbers_Node,
                     NodeSlot::Record(env->KeepObject(std::make_unique<ArrayNumberRun>())), open);
      if (!run) return nullptr;
    }
    auto* numbers = static_cast<ArrayNumberRun*>(run->value.record());
    numbers->values.push_back(number);
    // The run grows with its elements, so its end moves to the end of the newest one while its
    // start stays.
    run->location.endByte = span.endByte;
    run->location.endChar = span.endChar;
    // The number's node was made just before this action and only the
    // parser has seen it: its slot serves the next element.
    if (run == open) env->m_Nodes.TakeBackNewest(element);
    return run;
  }
  return MakeNode(span, General_Type, Scalar_Row_More_Node, {}, open, element);
}

void SetValueKind(ProgramNode* node, std::int32_t kind) {
  if (node) node->valueKind = kind;
}

double* NewNumberCell(double value) {
  CEnvironment* env = Env();
  return env ? env->NewNumberCell(value) : nullptr;
}

// Cuts toward zero and clamps what an int cannot hold: 2.9 gives 2, -2.9 gives -2 and 3e9 gives
// 2147483647. The negated test also catches NaN, which ends up as the smallest int.
int TruncateToInt(double value) {
  if (!(value > -2147483648.0 && value < 2147483648.0)) return value > 0 ? 2147483647 : -2147483647 - 1;
  return static_cast<int>(value);
}

// --- variables ---

const char* VariableName(const CVariable* variable) { return variable ? variable->GetName().c_str() : ""; }

void SetKind(CVariable* variable, int kind) {
  if (variable) variable->m_nKind = kind;
}

void GiveKindAndValue(CVariable* variable, int kind) {
  if (!variable) return;
  // The old value is released while the variable still has its old kind, and the new value is
  // stored last. MakeGroupVariable, DefineModel and DefineSub keep the same order.
  variable->FreeValue();
  variable->m_nKind = kind;
  switch (kind) {
    case tok::DATA_SCOPE_NAME:
      variable->StoreValue(VariableValue(new DataScope()));
      break;
    case tok::STRING_ARRAY_NAME:
      variable->StoreValue(VariableValue(new std::vector<std::string>()));
      break;
    case tok::TIME_PERIOD_NAME:
    case tok::TIME_NAME:
      variable->StoreValue(VariableValue(new TimePeriod()));
      break;
    default:
      // Other kinds are left without a fresh value; the variable just changes kind.
      break;
  }
}

void SetTableDataValue(CVariable* variable, ProgramNode* node) {
  if (variable) variable->StoreValue(VariableValue(static_cast<const void*>(node)));
}

void MarkAssigned(CVariable* variable) {
  if (variable) variable->m_bAssigned = 1;
}

void DeclareArrayElement(CVariable* arrayVariable, int elementKind) {
  CEnvironment* env = Env();
  if (!env || !arrayVariable || !env->m_pHouse) return;
  // Declares a variable in the house under the array's own name but with the kind of one element.
  env->m_pHouse->DeclareVariable(arrayVariable->GetName(), elementKind);
}

bool SameName(const CVariable* a, const CVariable* b) {
  // A null never matches, not even another null, so CloseForLoop treats a missing name as a
  // mismatch.
  return a && b && EqualIgnoringCase(a->GetName(), b->GetName());
}

int TableKindOf(const CVariable* variable) {
  if (!variable) return 0;
  switch (variable->m_nKind) {
    case tok::ARRAY_C2DTABLE_NAME: return tok::C2DTABLE_NAME;
    case tok::ARRAY_C3DTABLE_NAME: return tok::C3DTABLE_NAME;
    case tok::ARRAY_C4DTABLE_NAME: return tok::C4DTABLE_NAME;
    // Kinds other than the three table arrays pass through unchanged, so this can be called for
    // single tables as well.
    default: return variable->m_nKind;
  }
}

VariableList* NewVariableList() {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  return env->KeepObject(std::make_unique<VariableList>());
}

// Swaps the variable from the token for the one the environment's own house holds under that name,
// creating it there with the same kind if needed. While m_bCollectLoaded is set, or without a
// house, the token's variable is used as it is.
CVariable* MatrixNameTarget(CVariable* variable) {
  CEnvironment* env = Env();
  if (!env || !variable || env->m_bCollectLoaded || !env->m_pHouse) return variable;
  CVariable* own = env->m_pHouse->GetVariable(variable->GetName());
  if (own) return own;
  return env->m_pHouse->CreateVariable(variable->GetName(), variable->m_nKind);
}

// --- declarations, sets, groups, subs and models ---

ProgramNode* DeclareItem(const SourceLocation& span, int typeCode, CVariable* variable, ProgramNode* period,
                         NodeSlot value, ProgramNode* fallback) {
  CEnvironment* env = Env();
  // The name is declared before the node is made, so a refused declaration leaves no node behind
  // and the rule continues with the fallback.
  if (!env || !env->DeclareTypedName(typeCode, variable)) {
    yyerror("try to redefine %s ", VariableName(variable));
    return fallback;
  }
  ProgramNode* node = MakeNode(span, MatrixExpr_Type, period ? Declare_With_Period_Node : Declare_Node, value,
                               variable, period);
  SetValueKind(node, typeCode);
  return node;
}

void FreshSetValue(CVariable* setVariable) {
  if (!setVariable) return;
  // Drops the earlier members, so a set that is defined again starts empty. The kind is not
  // touched here.
  setVariable->FreeValue();
  setVariable->StoreValue(VariableValue(new SetValue()));
}

GroupEntry* NewGroupEntry(double firstNumber) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  auto entry = std::make_unique<GroupEntry>();
  // Fractions are cut off and the low 16 bits are kept, so whole numbers from 0 to 65535 come
  // through unchanged.
  entry->push_back(static_cast<std::uint16_t>(TruncateToInt(firstNumber)));
  return env->KeepGroupEntry(std::move(entry));
}

void MakeGroupVariable(CVariable* variable) {
  if (!variable) return;
  variable->FreeValue();
  variable->m_nKind = tok::GROUP_NAME;
  variable->StoreValue(VariableValue(new GroupValue()));
}

RunSubRecord* NewRunSubRecord(CVariable* sub) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  auto record = std::make_unique<RunSubRecord>();
  record->m_pSub = sub;
  return env->KeepRunSubRecord(std::move(record));
}

void AppendSubArgument(RunSubRecord* record, ProgramNode* argument) {
  if (record) record->m_aArguments.push_back(argument);
}

ProgramNode* MakeRunSubStatement(const SourceLocation& span, RunSubRecord* record) {
  if (!record) return nullptr;
  // The kind is tested before the value is read as a SubDefinition, since a variable of another
  // kind holds something else. A name without a definition counts as having no parameters and so
  // accepts just an empty argument list.
  const SubDefinition* definition =
      record->m_pSub && record->m_pSub->m_nKind == tok::SUB_NAME ? record->m_pSub->GetValueAs<SubDefinition>()
                                                                  : nullptr;
  const std::size_t formalCount = definition ? definition->m_aParameters.size() : 0;
  if (record->m_aArguments.size() != formalCount) {
    yyerror("argument number is not the same.");
    return nullptr;
  }
  for (std::size_t i = 0; i < formalCount; ++i) {
    const ProgramNode* argument = record->m_aArguments[i];
    const CVariable* formal = definition->m_aParameters[i];
    // Kinds must be equal; nothing is converted. An argument node whose valueKind was never set to
    // the parameter's kind fails here as well.
    if (!argument || !formal || argument->valueKind != formal->m_nKind) {
      yyerror("argument type is not the same.");
      return nullptr;
    }
  }
  return MakeNode(span, Statement_Type, Run_Sub_Node, {}, NodeSlot::Record(record));
}

ProgramNode* DefineModel(const SourceLocation& span, CVariable* model, ProgramNode* body,
                         ProgramNode* derivativeExpression) {
  // The returned pointer is dropped on purpose: no other node refers to this one, and what counts
  // is that it is made after the body and before the definition node.
  MakeNode(span, Statement_Type, End_Model_Node);
  if (model) {
    model->FreeValue();
    model->m_nKind = tok::MODEL_NAME;
    model->StoreValue(VariableValue(static_cast<const void*>(body)));
    // Changed when an expression is given and otherwise left alone, so a redefinition without one
    // keeps the earlier expression.
    if (derivativeExpression) model->m_pDerivModelExpression = derivativeExpression;
  }
  return MakeNode(span, ElementAssign_Type, Model_Define_Node, {}, model, body);
}

ProgramNode* DefineSub(const SourceLocation& span, CVariable* sub, const VariableList* parameters,
                       ProgramNode* body) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  auto definition = std::make_unique<SubDefinition>();
  // The parameters are copied, so later changes to the parser's list do not reach the definition.
  if (parameters) definition->m_aParameters = *parameters;
  definition->m_pBody = body;
  // The environment owns the definition and the variable just points to it, so the definition must
  // live as long as the environment does.
  SubDefinition* kept = env->KeepObject(std::move(definition));
  ProgramNode* node = MakeNode(span, ElementAssign_Type, Sub_Define_Node, {}, sub);
  if (sub) {
    sub->FreeValue();
    sub->m_nKind = tok::SUB_NAME;
    sub->StoreValue(VariableValue(static_cast<const void*>(kept)));
    sub->m_pSubDefiningNode = node;
  }
  return node;
}

void SetRunTargetScope(ProgramNode* runNode, ProgramNode* scope) {
  CVariable* model = runNode ? runNode->child1.variable() : nullptr;
  // The target is stored on the model variable, not on the run node, so a later statement for the
  // same model replaces it.
  if (model) model->m_pRunTarget = scope;
}

void SetRunTargetRecord(ProgramNode* runNode, CVariable* modelName, CVariable* caseName) {
  CEnvironment* env = Env();
  CVariable* model = runNode ? runNode->child1.variable() : nullptr;
  // A model named without a second name is looked up as "Untitled", while the message below then
  // leaves the second name out.
  const std::string second = caseName ? caseName->GetName() : std::string("Untitled");
  ModelRecord* record = nullptr;
  if (env && ParseTimeServicesHooks().findModelRecord)
    record = ParseTimeServicesHooks().findModelRecord(*env, VariableName(modelName), second);
  // Also reached when no lookup service is installed, so in that setting each such statement
  // reports that the model was not found.
  if (!record) {
    if (caseName)
      yyerror("Model %s[%s] not found.", VariableName(modelName), second.c_str());
    else
      yyerror("Model %s not found.", VariableName(modelName));
    return;
  }
  if (model) {
    model->m_pRunTarget = record;
    model->m_iListItem = 99;
  }
}

ProgramNode* CloseForLoop(const SourceLocation& span, ProgramNode* head, ProgramNode* body, CVariable* nextName) {
  CVariable* loopVariable = head ? head->child1.variable() : nullptr;
  // Names are compared without case, so a loop over i may be closed by I.
  if (loopVariable && SameName(loopVariable, nextName))
    return MakeNode(span, Statement_Type, For_Next_Node, {}, head, body);
  // A NEXT that names another variable leaves the loop without its body:
  // reported and counted, so the program is not run.
  char text[600];
  std::snprintf(text, sizeof text, "Expecting same symbol %s at line %d", VariableName(loopVariable),
                head ? head->location.line : 0);
  ReportCountedErrorLine(text, head ? head->location.line : 0);
  return head;
}

ProgramNode* TakePendingLoadModel() {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  ProgramNode* pending = env->m_pPendingLoadModel;
  // Cleared on reading, so the pending node is handed out once and a second call gets null.
  env->m_pPendingLoadModel = nullptr;
  return pending;
}

namespace {
// Puts the environment's scanner back on every path out; the chain head
// is put back once the model file is parsed (the nodes of the rest of the
// input then join the environment's chain again).
class ParseStateRestorer {
 public:
  explicit ParseStateRestorer(CEnvironment& env)
      : env_(env), chainHead_(env.m_Nodes.chainHead()), scanner_(env.m_pScanner) {}
  // Leaves the chain head alone on purpose. By the time this runs, LoadModelStatement has started
  // a new chain at the load node, and putting the old head back would lose the statements parsed
  // after it.
  ~ParseStateRestorer() { env_.m_pScanner = scanner_; }
  void Restore() {
    env_.m_Nodes.setChainHead(chainHead_);
    env_.m_pScanner = scanner_;
  }

 private:
  CEnvironment& env_;
  ProgramNode* chainHead_;
  CLanguageScanner* scanner_;
};
}  // namespace

// Parses the model file and then the rest of the current input inside this one call. The marker
// node is pending while the file is read; afterwards the load node takes its place and becomes the
// head of the chain on which parsing goes on. True means that the statement was carried out, while
// errors inside the file or the remaining input show up in the environment's error count.
bool LoadModelStatement(CLanguageScanner& scanner, ProgramNode* fileNameExpression) {
  CEnvironment* env = Env();
  if (!env || env->m_bSilent) {
    yyerror("dont call while silence");
    return false;
  }
  ParseStateRestorer saved(*env);
  // Copied now, because the nested parse of the model file overwrites yylval.
  const SourceLocation last = yylval.location;

  ProgramNode* marker = MakeNode(last, Statement_Type, Load_Model_Return_Node);
  env->m_pPendingLoadModel = marker;
  // The key is the address of the file name expression written as a decimal number, so whoever
  // looks up the return point needs the same node, not an equal one.
  env->m_ReturnPointMap[std::to_string(reinterpret_cast<std::uintptr_t>(fileNameExpression))] =
      env->NewestStatement();

  ProgramNode* modelChain = LoadModelFile(*env, fileNameExpression);
  // Has to come before the load node is made, so that the node joins the outer program and not the
  // chain of the model file.
  saved.Restore();

  // Made even when modelChain is null after a failed load, so the remaining input is still parsed
  // and its errors are reported too.
  ProgramNode* load = MakeNode(last, Statement_Type, Load_Model_Node, fileNameExpression, {}, modelChain);
  if (load) load->allocationLink = marker;  // the model file's nodes stay on the file's own chain
  env->m_Nodes.setChainHead(load);
  env->m_pPendingLoadModel = load;

  // The rest of the input must come from the caller's scanner. The destructor of saved puts the
  // earlier pointer back once ContinueParse returns.
  env->m_pScanner = &scanner;
  ContinueParse(scanner);
  return true;
}

// --- data statements ---

ProgramNode* SaveDataNode(const SourceLocation& span, std::int32_t subtype, NodeSlot value, NodeSlot target,
                          NodeSlot fileName, NodeSlot child3) {
  // Checked before any node is made: a silent parse gets a counted error and no node.
  if (IsSilentParse()) {
    yyerror("dont call while silence");
    return nullptr;
  }
  return MakeNode(span, General_Type, subtype, value, target, fileName, child3);
}

ProgramNode* LoadDataNode(const SourceLocation& span, NodeSlot value, NodeSlot fileName, NodeSlot child2,
                          NodeSlot child3, ProgramNode* fallback) {
  if (IsSilentParse()) {
    yyerror("dont load model while silence");
    return fallback;
  }
  return MakeNode(span, General_Type, Load_Data_Node, value, fileName, child2, child3);
}

ProgramNode* OpenDataBlock(const SourceLocation& span, VariableList* targets) {
  CEnvironment* env = Env();
  if (!env || env->m_bSilent) {
    yyerror("dont load model while silence");
    return nullptr;
  }
  // Returns without a message, since the earlier errors have been reported already. The null block
  // then makes DataBlockActive false for the statements that fill it.
  if (env->m_nCompileErrors > 0) return nullptr;
  // -1 means that no number of the current row has been stored yet; otherwise this is the column
  // of the last one stored.
  env->m_iNumberBufferColumn = -1;
  if (targets && !targets->empty()) {
    char status[600];
    std::snprintf(status, sizeof status, "Reading matrix variable %s ..", VariableName(targets->front()));
    Host().SetStatusText(status);
  }
  return MakeNode(span, General_Type, Load_Data_Block_Node, {}, NodeSlot::Record(targets), NodeSlot::Integer(0));
}

bool DataBlockActive(const ProgramNode* block) {
  CEnvironment* env = Env();
  // Asked again at each use, so an error in the middle of a block switches it off and
  // CloseDataBlock stores nothing.
  return block && env && !env->m_bSilent && env->m_nCompileErrors == 0;
}

// Turns the row-by-row number buffer into one column matrix per target. With 2 targets and 7
// numbers, 3 rows are complete and the last number sits in column 0 of the fourth: the buffer is
// grown to 8 cells, cell 7 becomes zero and each target gets 4 rows.
void CloseDataBlock(ProgramNode* block) {
  CEnvironment* env = Env();
  if (!DataBlockActive(block)) {
    yyerror("dont load model while silence");
    return;
  }
  const VariableList* targets = BlockTargets(block);
  const std::size_t columns = targets ? targets->size() : 0;
  const int rowsRead = BlockRowCount(block);
  const int column = env->m_iNumberBufferColumn;
  env->m_iNumberBufferColumn = -1;
  if (columns == 0) return;
  // No complete row and no started one means that the block held no numbers at all.
  if (column == -1 && rowsRead == 0) {
    yyerror("data not found for %s", VariableName(targets->front()));
    return;
  }
  // Asks for one row more than was completed, so the zeros for an unfinished row fit. The size is
  // checked again, because the loops below index the buffer directly.
  double* buffer = GrowNumberBuffer((static_cast<std::size_t>(rowsRead) + 1) * columns);
  if (!buffer || env->m_aNumberBuffer.size() < (static_cast<std::size_t>(rowsRead) + 1) * columns) return;
  int rows = rowsRead;
  if (column != -1) {
    // Adds the number of cells that had to be filled up: 2 columns with the last number in column
    // 0 add 2 - 0 - 1 = 1.
    env->m_nBlockRowZeros += static_cast<int>(columns) - column - 1;
    for (std::size_t i = static_cast<std::size_t>(rowsRead) * columns + static_cast<std::size_t>(column) + 1;
         i < (static_cast<std::size_t>(rowsRead) + 1) * columns; ++i)
      buffer[i] = 0.0;
    rows = rowsRead + 1;
  }
  for (std::size_t c = 0; c < columns; ++c) {
    CVariable* target = (*targets)[c];
    if (!target) continue;
    auto matrix = std::make_unique<Matrix>(rows, 1);
    // The value of row r and column c lies at r * columns + c, because the numbers arrive row by
    // row.
    for (int r = 0; r < rows; ++r) matrix->data()[r] = buffer[static_cast<std::size_t>(r) * columns + c];
    target->FreeValue();
    // Ownership passes from the unique_ptr to the variable, so the old value is freed just before.
    // A target listed twice ends up with its last column.
    target->StoreValue(VariableValue(static_cast<const void*>(matrix.release())));
  }
  // Comes last, so the data finisher finds the matrices already stored in their variables.
  FinishDataBlockAtParse(*env, block);
}

// --- derivatives, functions and solved assignments ---

CVariable* DerivativeVariable(CVariable* of, CVariable* on, double order, int kind) {
  CEnvironment* env = Env();
  if (!env || !env->m_pHouse) return nullptr;
  char name[1200];
  // A negative order means that none was written. Order 2 gives a name such as "Deriv[2](Y On X)",
  // without an order it is "Deriv(Y On X)".
  if (order < 0)
    std::snprintf(name, sizeof name, "Deriv(%s On %s)", VariableName(of), VariableName(on));
  else
    std::snprintf(name, sizeof name, "Deriv[%d](%s On %s)", TruncateToInt(order), VariableName(of),
                  VariableName(on));
  // The name is the key: asking for the same derivative again returns the same variable, whose
  // existing kind is kept.
  CVariable* variable = env->m_pHouse->GetVariable(name);
  if (!variable) variable = env->m_pHouse->CreateVariable(name, kind);
  if (variable) {
    variable->m_bDerivative = 1;
    // A derivative variable keeps one column per elapse of a derivative model.
    variable->m_bElapseColumns = 1;
  }
  return variable;
}

ProgramNode* DerivativeListItem(const SourceLocation& span, ProgramNode* before, CVariable* variable,
                                int parameterKind) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  env->m_bParametersDeclared = 1;
  // Runs for each item of the list, so a variable that is named twice is entered twice.
  if (variable) env->m_ParameterList.push_back(variable);
  SetKind(variable, parameterKind);
  const bool matrix = parameterKind == tok::PARAM_MATRIX_NAME;
  ProgramNode* reference = matrix ? MakeNode(span, MatrixExpr_Type, Param_Matrix_Name_Node, {}, variable)
                                  : MakeNode(span, ScalarExpr_Type, Param_Scalar_Name_Node, {}, variable);
  // The items form a chain: each node holds the list read so far in its first child and its own
  // reference in the second.
  return MakeNode(span, Derivative_Type,
                  matrix ? Derivative_Variable_Matrix_Node : Derivative_Scalar_Variable_Node, {}, before,
                  reference);
}

bool IsDotDeltFamily(const CVariable* function) {
  return function && function->m_iFunctionId >= kDotId && function->m_iFunctionId <= kDeltFreqId;
}

CVariable* InverseFunction(const CVariable* function) {
  static const char* const kPairs[][2] = {{"SIN", "ASIN"},   {"COS", "ACOS"},   {"TAN", "ATAN"},
                                          {"LOG", "EXP"},    {"LOG10", "EXP10"}, {"SQR", "SQRT"}};
  if (!function) return nullptr;
  // The table is read in both directions, so LOG finds EXP and EXP finds LOG. A function that is
  // not in it has no inverse, and the callers must handle the null.
  for (const auto& pair : kPairs)
    for (int side = 0; side < 2; ++side)
      if (EqualIgnoringCase(function->GetName(), pair[side])) return KeyWordHouse().GetVariable(pair[1 - side]);
  return nullptr;
}

std::int32_t InverseSubtype(std::int32_t base, int operatorCode) {
  // Plus and minus swap, and so do times and divide. Base 186 with operator 2 (times) gives 186 +
  // 3 = 189, matrix divided by matrix. The mask keeps the index within the four entries.
  static const int kInverse[4] = {1, 0, 3, 2};
  return base + kInverse[operatorCode & 3];
}

ProgramNode* ExpandTerms(CVariable* function, CVariable* target, int operatorCode, ProgramNode* operand,
                         ProgramNode* expression) {
  CEnvironment* env = Env();
  if (!env) return expression;
  const NodeBookkeeping& counts = env->m_Nodes.state();
  // Both counters come from the statement being parsed, so they must be reset between statements;
  // a leftover count would send a plain expression to the expander.
  if (counts.arTermCount < 1 && counts.maTermCount < 1) return expression;
  if (!ParseTimeServicesHooks().expandArMaTerms) return expression;
  return ParseTimeServicesHooks().expandArMaTerms(*env, function, target, operatorCode, operand, expression);
}

ProgramNode* MatrixAssignment(const SourceLocation& span, CVariable* target, ProgramNode* expression,
                              NodeSlot value, NodeSlot child3) {
  // Here -1 with a null operand tells the expander that nothing stands beside the target on the
  // left side.
  ProgramNode* expanded = ExpandTerms(nullptr, target, -1, nullptr, expression);
  MarkAssigned(target);
  return MakeNode(span, MatrixAssign_Type, Matrix_Assign_Node, value, target, expanded, child3);
}

ProgramNode* SolvedMatrixAssignment(const SourceLocation& span, CVariable* target, int operatorCode,
                                    ProgramNode* operand, ProgramNode* rightSide, std::int32_t familyBase) {
  MarkAssigned(target);
  // Moves the operand to the other side: X * 2 = Y becomes X = Y / 2. The family base describes
  // the right side first and the operand second, in the order in which they enter the solved node.
  const bool scalarResult = familyBase == Scalar_Plus_Node;
  ProgramNode* right = rightSide;
  // These are the two families whose right side is a matrix; a scalar right side goes in without
  // expansion.
  if (familyBase == Matrix_Plus_Matrix_Node || familyBase == Matrix_Plus_Scalar_Node)
    right = ExpandTerms(nullptr, target, operatorCode, operand, rightSide);
  ProgramNode* solved = MakeNode(span, scalarResult ? ScalarExpr_Type : MatrixExpr_Type,
                                 InverseSubtype(familyBase, operatorCode), {}, right, operand);
  return MakeNode(span, MatrixAssign_Type, scalarResult ? Matrix_Assign_Scalar_Node : Matrix_Assign_Node, {},
                  target, solved);
}

ProgramNode* SolvedScalarFunction(const SourceLocation& span, CVariable* function, CVariable* target,
                                  ProgramNode* rightSide, ProgramNode* fallback) {
  CVariable* inverse = InverseFunction(function);
  if (!inverse) {
    yyerror("Aniti function for %s not found.", VariableName(function));
    return fallback;
  }
  // Log(x) = y becomes x = Exp(y).
  ProgramNode* call = MakeNode(span, ScalarExpr_Type, Function_Node, {}, inverse, rightSide);
  return MakeNode(span, ElementAssign_Type, Scalar_Assign_Node, {}, target, call);
}

ProgramNode* SolvedScalarFunctionOperator(const SourceLocation& span, CVariable* function, CVariable* target,
                                          int operatorCode, ProgramNode* operand, ProgramNode* rightSide,
                                          ProgramNode* fallback) {
  MarkAssigned(target);
  // These functions compare a value with its lag and have no entry in the inverse table, so they
  // are refused with a message of their own.
  if (IsDotDeltFamily(function)) {
    yyerror("%s is illeagal, use Log, Exp,..", VariableName(function));
    return fallback;
  }
  CVariable* inverse = InverseFunction(function);
  if (!inverse) {
    yyerror("Aniti function for %s not found.", VariableName(function));
    return fallback;
  }
  // The inverse is applied to the whole right side first and the operand is undone on its result,
  // as Log(x * 2) = y requires: x = Exp(y) / 2.
  ProgramNode* call = MakeNode(span, ScalarExpr_Type, Function_Node, {}, inverse, rightSide);
  ProgramNode* solved =
      MakeNode(span, ScalarExpr_Type, InverseSubtype(Scalar_Plus_Node, operatorCode), {}, call, operand);
  return MakeNode(span, ElementAssign_Type, Scalar_Assign_Node, {}, target, solved);
}

ProgramNode* SolvedMatrixFunction(const SourceLocation& span, int form, CVariable* function, CVariable* target,
                                  int operatorCode, ProgramNode* operand, ProgramNode* rightSide,
                                  ProgramNode* fallback) {
  MarkAssigned(target);
  if (IsDotDeltFamily(function)) {
    if (form == 308)
      yyerror("Dot( ) and Delt( ) are illeagal for scalar expression.");
    else
      yyerror("Dot( ) and Delt( ) are illeagal for these special assignment.");
    return fallback;
  }
  CVariable* inverse = InverseFunction(function);
  if (!inverse) {
    yyerror("Aniti function for %s not found.", VariableName(function));
    return fallback;
  }
  ProgramNode* call = nullptr;
  std::int32_t base = 0;
  // The form tells which sides are matrices: 307 right side and operand, 308 the right side alone,
  // 309 the operand alone, and any other value neither. The base must agree with it, since the
  // operator is added to the base to get the node's subtype.
  switch (form) {
    case 307:
    case 308: {
      ProgramNode* right = ExpandTerms(function, target, operatorCode, operand, rightSide);
      call = MakeNode(span, MatrixExpr_Type, Matrix_Function_Node, {}, inverse, right);
      base = form == 307 ? Matrix_Plus_Matrix_Node : Matrix_Plus_Scalar_Node;
      break;
    }
    case 309:
      call = MakeNode(span, ScalarExpr_Type, Function_Node, {}, inverse, rightSide);
      base = Scalar_Plus_Matrix_Node;
      break;
    default:
      call = MakeNode(span, ScalarExpr_Type, Function_Node, {}, inverse, rightSide);
      base = Scalar_Plus_Node;
      break;
  }
  // Two scalars still assign to a matrix target, but through the node that takes a scalar value.
  const bool scalarResult = base == Scalar_Plus_Node;
  ProgramNode* solved = MakeNode(span, scalarResult ? ScalarExpr_Type : MatrixExpr_Type,
                                 InverseSubtype(base, operatorCode), {}, call, operand);
  return MakeNode(span, MatrixAssign_Type, scalarResult ? Matrix_Assign_Scalar_Node : Matrix_Assign_Node, {},
                  target, solved);
}

// Writes the growth functions out as arithmetic on the operand and its lag. Delt becomes x - lag
// and Dot becomes (x - lag) / lag * 100, so 110 after 100 gives 10 for both.
ProgramNode* ExpandDotDelt(const SourceLocation& span, CVariable* function, ProgramNode* operand) {
  // The function sits in the value slot, which leaves the size of the lag to be worked out from it
  // later.
  ProgramNode* lagAmount = MakeNode(span, ScalarExpr_Type, Function_Lag_Node, function);
  ProgramNode* lagged =
      MarkGenerated(MakeNode(span, MatrixExpr_Type, Matrix_Lag_Node, {}, operand, lagAmount), 2);
  const int id = function ? function->m_iFunctionId : 0;
  if (id == kDeltId || id == kDeltFreqId)
    return MakeNode(span, MatrixExpr_Type, Matrix_Minus_Matrix_Node, {}, operand, lagged);
  ProgramNode* difference =
      MarkGenerated(MakeNode(span, MatrixExpr_Type, Matrix_Minus_Matrix_Node, {}, operand, lagged), 7);
  // The lagged node is used twice, in the difference and as the divisor, so the result is not a
  // strict tree and changing that node in place affects both uses.
  ProgramNode* quotient = MakeNode(span, MatrixExpr_Type, Matrix_Divide_Matrix_Node, {}, difference, lagged);
  ProgramNode* hundred = MarkGenerated(MakeNode(span, ScalarExpr_Type, Hundred_Constant_Node), 4);
  return MakeNode(span, MatrixExpr_Type, Matrix_Times_Scalar_Node, {}, quotient, hundred);
}

ProgramNode* BuildInverseFunctionAssignment(CVariable* function, const SourceLocation& functionLocation,
                                            CVariable* target, const SourceLocation& targetLocation,
                                            ProgramNode* rightSide, const SourceLocation& rightLocation,
                                            NodeSlot value) {
  // Solves f(target) = right side for the target. Dot and Delt are turned round with the target's
  // own lagged values; other functions go through InverseFunction.
  CEnvironment* env = Env();
  if (!env) return nullptr;
  const bool matrix = IsMatrixExpression(rightSide);
  ProgramNode* e = rightSide;
  if (matrix && env->m_Nodes.state().arTermCount >= 1) e = ExpandTerms(function, target, -1, nullptr, rightSide);
  // Tested after the AR expansion and before the target is marked as assigned, so this way out
  // leaves the target unmarked.
  if (matrix && env->m_Nodes.state().maTermCount >= 1) {
    RaiseError("MA matrix has not been completed.");
    return nullptr;
  }
  MarkAssigned(target);

  // Covers the statement from the start of the function to the end of the right side; the start
  // fields come from the copied location.
  SourceLocation whole = functionLocation;
  whole.endByte = rightLocation.endByte;
  whole.endChar = rightLocation.endChar;

  const int id = function ? function->m_iFunctionId : 0;
  // Dot(X) = e becomes X = lag(X) * (1 + e / 100). With a lagged value of 100 and e = 10 the
  // result is 100 * 1.1 = 110, which reverses the Dot branch of ExpandDotDelt.
  if (id == kDotId || id == kDotFreqId) {
    ProgramNode* hundred = MarkGenerated(MakeNode(rightLocation, ScalarExpr_Type, Hundred_Constant_Node), 4);
    ProgramNode* rate = MarkGenerated(
        MakeNode(rightLocation, matrix ? MatrixExpr_Type : ScalarExpr_Type,
                 matrix ? Matrix_Divide_Scalar_Node : Scalar_Divide_Node, {}, e, hundred),
        5);
    ProgramNode* one = MarkGenerated(MakeNode(rightLocation, ScalarExpr_Type, One_Constant_Node), 3);
    ProgramNode* factor = MarkGenerated(
        MakeNode(rightLocation, matrix ? MatrixExpr_Type : ScalarExpr_Type,
                 matrix ? Scalar_Plus_Matrix_Node : Scalar_Plus_Node, {}, one, rate),
        6);
    ProgramNode* lagAmount = MakeNode(functionLocation, ScalarExpr_Type, Function_Lag_Node, function);
    ProgramNode* name = MakeNode(targetLocation, MatrixExpr_Type, Matrix_Name_Node, {}, target);
    ProgramNode* lagged =
        MarkGenerated(MakeNode(targetLocation, MatrixExpr_Type, Matrix_Lag_Node, {}, name, lagAmount), 2);
    ProgramNode* product = MakeNode(whole, MatrixExpr_Type,
                                    matrix ? Matrix_Times_Matrix_Node : Matrix_Times_Scalar_Node, {}, lagged,
                                    factor);
    // The target appears on the right side as well, through its lag, which is why this differs
    // from the plain matrix assignment.
    return MakeNode(whole, MatrixAssign_Type, Matrix_Assign_With_Lag_Node, value, target, product);
  }
  // Delt(X) = e becomes X = lag(X) + e, so a lagged value of 100 and e = 10 give 110.
  if (id == kDeltId || id == kDeltFreqId) {
    ProgramNode* lagAmount =
        MarkGenerated(MakeNode(functionLocation, ScalarExpr_Type, Function_Lag_Node, function), 3);
    ProgramNode* name = MakeNode(targetLocation, MatrixExpr_Type, Matrix_Name_Node, {}, target);
    ProgramNode* lagged =
        MarkGenerated(MakeNode(targetLocation, MatrixExpr_Type, Matrix_Lag_Node, {}, name, lagAmount), 2);
    ProgramNode* sum = MakeNode(whole, MatrixExpr_Type,
                                matrix ? Matrix_Plus_Matrix_Node : Matrix_Plus_Scalar_Node, {}, lagged, e);
    return MakeNode(whole, MatrixAssign_Type, Matrix_Assign_With_Lag_Node, value, target, sum);
  }
  CVariable* inverse = InverseFunction(function);
  if (!inverse) {
    yyerror("Aniti function for %s not found.", VariableName(function));
    return nullptr;
  }
  ProgramNode* call = MakeNode(rightLocation, matrix ? MatrixExpr_Type : ScalarExpr_Type,
                               matrix ? Matrix_Function_Node : Function_Node, {}, inverse, e);
  return MakeNode(whole, MatrixAssign_Type, matrix ? Matrix_Assign_Node : Matrix_Assign_Scalar_Node, value,
                  target, call);
}

// Builds the elasticity of an expression E with respect to a variable V as dE/dV * (V / E). For E
// = V * V at V = 4 that is 8 * (4 / 16) = 2.
ProgramNode* BuildElasticity(const SourceLocation& first, const SourceLocation& last, ProgramNode* expression,
                             CVariable* variable, int matrixFlag, const SourceLocation& variableLocation,
                             NodeSlot value) {
  CEnvironment* env = Env();
  if (!env) return nullptr;
  env->m_bTrackLocation = 1;
  if (variable) env->m_ParameterList.push_back(variable);
  SetKind(variable, matrixFlag ? tok::PARAM_MATRIX_NAME : tok::PARAM_SCALAR_NAME);

  // Makes a new node on each call, so the quotient and the derivative list do not share one
  // reference to the variable.
  auto reference = [&]() {
    return matrixFlag ? MakeNode(variableLocation, MatrixExpr_Type, Param_Matrix_Name_Node, {}, variable)
                      : MakeNode(variableLocation, ScalarExpr_Type, Param_Scalar_Name_Node, {}, variable);
  };
  ProgramNode* p = reference();
  // Operator 3 gives the quotient V / E. The variable comes first, which decides between the
  // scalar-matrix and matrix-scalar families.
  ProgramNode* q = MarkGenerated(MakeNodeSpan(first, last, OperationType(p, expression),
                                              OperationSubtype(p, expression, 3), {}, p, expression),
                                 8);
  const bool matrixExpression = IsMatrixExpression(expression);
  ProgramNode* rhs = MakeNode(variableLocation, Derivative_Type,
                              matrixFlag ? Derivative_Variable_Matrix_Node : Derivative_Scalar_Variable_Node, {},
                              {}, reference());
  ProgramNode* d = MarkGenerated(
      MakeNodeSpan(first, last, Derivative_Type, matrixExpression ? Matrix_Derivative_Node : Scalar_Derivative_Node,
                   value, expression, rhs),
      8);
  // The derivative node is wrapped in a value node, which gives it an expression type that
  // OperationType can tell apart as matrix or scalar.
  ProgramNode* w = MarkGenerated(
      MakeNodeSpan(first, last, matrixExpression ? MatrixExpr_Type : ScalarExpr_Type,
                   matrixExpression ? Matrix_Derivative_Value_Node : Scalar_Derivative_Value_Node, {}, d),
      8);
  return MarkGenerated(
      MakeNodeSpan(first, last, OperationType(w, q), OperationSubtype(w, q, 2), {}, w, q), 8);
}

// --- tables ---

ProgramNode* TableChild(const SourceLocation& span, ProgramNode* table, std::int32_t subtype, NodeSlot selector) {
  if (!table) return nullptr;
  // A two-dimensional table is the lowest level, so a child of it is an error. The message gives
  // the table's name when the node is a plain table name.
  if (table->valueKind == tok::C2DTABLE_NAME) {
    const CVariable* named = table->subtype == Table_Name_Node ? table->child1.variable() : nullptr;
    yyerror("2D-dimension %s has no child tables.", named ? VariableName(named) : "table");
    return nullptr;
  }
  ProgramNode* node = MakeNode(span, TableExpr_Type, subtype, {}, table, selector);
  // A sheet is two-dimensional whatever table it is taken from. Other children get the next kind
  // code, so the table codes must stay in an order where adding one leads from a table to its
  // child.
  SetValueKind(node, subtype == Table_Sheet_Node ? tok::C2DTABLE_NAME : table->valueKind + 1);
  return node;
}

ProgramNode* TableWithTable(const SourceLocation& span, std::int32_t subtype, int operatorCode, ProgramNode* left,
                            ProgramNode* right) {
  // Both tables must have the same number of dimensions, which their kind codes express; a null
  // operand left by an earlier error ends here as well.
  if (!left || !right || left->valueKind != right->valueKind) {
    yyerror("Not compatible tables found.");
    return nullptr;
  }
  ProgramNode* node = MakeNode(span, TableExpr_Type, subtype,
                               operatorCode >= 0 ? NodeSlot::Integer(operatorCode) : NodeSlot{}, left, right);
  SetValueKind(node, left->valueKind);
  return node;
}

ProgramNode* TableOperation(const SourceLocation& span, std::int32_t subtype, int operatorCode, NodeSlot left,
                            NodeSlot right, ProgramNode* kindFrom) {
  if (!kindFrom) return nullptr;
  ProgramNode* node = MakeNode(span, TableExpr_Type, subtype, NodeSlot::Integer(operatorCode), left, right);
  // One operand may have no table kind of its own, so the caller names the node from which the
  // result takes its kind.
  SetValueKind(node, kindFrom->valueKind);
  return node;
}

// --- parser stacks ---

namespace {
// Lists the live blocks in the order they were allocated. Nested parses share the list, so the
// blocks of an inner parse lie above those of the outer one.
std::vector<void*>& StackBlocks() {
  static std::vector<void*> blocks;
  return blocks;
}
}  // namespace

void* AllocateParserStack(std::size_t bytes) {
  void* block = std::malloc(bytes);
  // A failed allocation is not entered and the null goes back to the caller.
  if (block) StackBlocks().push_back(block);
  return block;
}

void ReleaseParserStack(void* block) {
  if (!block) return;
  auto& blocks = StackBlocks();
  // Searched from the newest end, where the block of the innermost parse is found at once.
  auto found = std::find(blocks.rbegin(), blocks.rend(), block);
  // Turns the reverse iterator into a forward one for the same element: for the last of three
  // blocks, found is rbegin and the result points to index 2.
  if (found != blocks.rend()) blocks.erase(std::next(found).base());
  std::free(block);
}

std::size_t LiveParserStackBlocks() { return StackBlocks().size(); }

// Must be created before the parse allocates its first block, since the size at this moment
// separates its blocks from those of the outer parses.
ParserStackGuard::ParserStackGuard() : depth_(StackBlocks().size()) {}

ParserStackGuard::~ParserStackGuard() {
  // A parse that returned has freed its blocks; one left by an exception
  // still owns those above the depth it started at.
  auto& blocks = StackBlocks();
  while (blocks.size() > depth_) {
    std::free(blocks.back());
    blocks.pop_back();
  }
}
