#include "lang/ScalarExpressions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "lang/BuiltinFunctionCalls.h"
#include "lang/WorkbookCellRead.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarOperators.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kOrdinaryRun = 4;
constexpr int kSolvingPass = 3;
constexpr std::int32_t kDotId = 14;
constexpr std::int32_t kDeltId = 15;
constexpr std::int32_t kFirstRegressionSelector = 17;  // CBR_DW
constexpr std::int32_t kLastRegressionSelector = 25;   // CBR_TSS

NodeRunner g_scalarFromMatrix = nullptr;
NodeRunner g_recursiveDerivative = nullptr;
RegressionScalarReader g_regressionReader = nullptr;

// --- operands ---------------------------------------------------------------

double Number(CEnvironment& env, ProgramNode* operand) { return RunScalarNumber(env, operand); }

// The text of a string operand; a missing text reads as empty.
std::string_view Text(CEnvironment& env, ProgramNode* operand) {
  const char* text = RunNode(env, operand).text;
  return text ? std::string_view(text) : std::string_view();
}

double Truth(bool condition) { return condition ? 1.0 : 0.0; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Texts compared without case, byte by byte with ASCII letters folded to
// lower case; negative, zero or positive.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Lower(a[i]));
    const auto y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b) == 0; }

const char* NameOf(const CVariable* variable) { return variable ? variable->GetName().c_str() : ""; }

// --- names --------------------------------------------------------------------

// The value of a scalar name, with the bookkeeping a model pass does on it.
double ScalarNameValue(CEnvironment& env, ProgramNode* node, CVariable* variable) {
  if (!variable) return 0.0;
  ModelRecord* model = env.m_pCurrentModel;
  const bool modelPass = env.m_iRunMode >= 0 && env.m_iRunMode <= 3;
  if (!modelPass || !model || !model->m_pHouse) return variable->GetScalar();

  const std::string& name = variable->GetName();
  CVariable* own = model->m_pHouse->GetVariable(name);
  double value = variable->GetScalar();
  if (env.m_iRunMode == kSolvingPass) {
    if (!own) return value;
    value = own->GetScalar();
    if (own->m_iModelRole == 2) {
      const std::int32_t simulationType = model->m_SimulationSettings.SimulationType;
      if (simulationType == 0) {
        CVariable* outside = FindSymbol(env, name);
        value = (outside ? outside : own)->GetScalar();
      } else if (simulationType < 1 || simulationType > 3) {
        value = variable->GetScalar();
      }
    }
  } else if (!own) {
    // The model's copy is made now; it joins the model's bookkeeping at the
    // next pass.
    GetModelScalar(env, model, name);
    return value;
  }

  if (own->m_iModelRole != 2) own->m_iModelRole = 1;
  auto& used = model->m_aRightScalars;
  if (std::find(used.begin(), used.end(), own) == used.end()) used.push_back(own);
  own->m_pRunTarget = model;
  return value;
}

// Kinds whose value word is a number (a name not declared yet holds 0).
bool IsScalarKind(int kind) {
  return kind == tok::SCALAR_NAME || kind == tok::PARAM_SCALAR_NAME || kind == tok::BLANK_NAME;
}

// The scalar an array name stands for at the current members of its sets.
double ArrayScalarValue(CEnvironment& env, CVariable* arrayVariable) {
  std::vector<std::string> names;
  if (arrayVariable && HouseServices().setElementNames)
    HouseServices().setElementNames(arrayVariable, names);
  if (names.empty()) {
    RaiseError("Variable %s not found.", NameOf(arrayVariable));
    return 0.0;
  }
  if (names.size() > 1) {
    RaiseError("SET is not looping. SET must be looping. (%s)", NameOf(arrayVariable));
    return 0.0;
  }
  CSymbolHouse* house = env.m_pHouse.get();
  if (!house) return 0.0;
  CVariable* element = house->FindVariable(names.front());
  if (!element) {
    element = house->CreateVariable(names.front(), tok::SCALAR_NAME);
    if (element) element->SetScalar(0.0);
  }
  if (!element) return 0.0;
  // Any other kind holds a pointer, not a number.
  if (!IsScalarKind(element->m_nKind)) {
    RaiseError("%s is not a scalar variable", element->GetName().c_str());
    return 0.0;
  }
  return element->GetScalar();
}

// 1-based position of a name among a set's members, 0 when not a member.
double SetMemberPosition(CEnvironment& env, ProgramNode* node) {
  CVariable* setVariable = node->child1.variable();
  const SetValue* set = setVariable ? setVariable->GetValueAs<SetValue>() : nullptr;
  std::string name;
  if (ProgramNode* textNode = node->child2.node()) {
    name = std::string(Text(env, textNode));
  } else {
    if (!set || !set->m_bLooping) {
      RaiseError("Set %s is not looping", NameOf(setVariable));
      return 0.0;
    }
    name = set->m_strCurrentMember;
  }
  if (!set) return 0.0;
  for (std::size_t i = 0; i < set->m_aMembers.size(); ++i)
    if (EqualIgnoringCase(set->m_aMembers[i], name)) return static_cast<double>(i + 1);
  return 0.0;
}

double Increment(ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  if (!variable) return 0.0;
  const double before = variable->GetScalar();
  const double after = node->child2.integer() == 1 ? before + 1.0 : before - 1.0;
  variable->SetScalar(after);
  return node->value.integer() == 1 ? after : before;
}

// The lag of a growth function: one step for Dot and Delt, one year of
// sub-periods for the frequency forms.
double FunctionLag(CEnvironment& env, ProgramNode* node) {
  const CVariable* function = node->value.variable();
  const std::int32_t id = function ? function->m_iFunctionId : 0;
  if (id == kDotId || id == kDeltId) return -1.0;
  std::int32_t frequency = 0;
  if (env.m_bSimulationMode && env.m_pCurrentModel)
    frequency = env.m_pCurrentModel->m_Period.frequency;
  else if (env.m_pHouse)
    frequency = env.m_pHouse->m_tpCommon.frequency;
  return -static_cast<double>(frequency);
}

// --- parameters, results, files ----------------------------------------------

double ParamByNumber(CEnvironment& env, ProgramNode* node) {
  const double index = Number(env, node->child1.node());
  // A whole number at its first decimal: 2.05 passes and reads parameter 2.
  if (index < 0.0 || std::fmod(std::trunc(index * 10.0), 10.0) != 0.0) {
    RaiseError("Param index (curr=%f) should be an integer >= 0", index);
    return 0.0;
  }
  return env.m_pHouse ? env.m_pHouse->GetParamValue(TruncateToInt32(index)) : 0.0;
}

double RegressionResult(ProgramNode* node) {
  const CVariable* equation = node->child1.variable();
  const std::int32_t selector = node->child2.integer();
  if (selector < kFirstRegressionSelector || selector > kLastRegressionSelector) {
    RaiseErrorText("Index to get a scalar from a regression result is out of range");
    return 0.0;
  }
  if (!equation || !equation->HasValue()) return 0.0;
  if (!g_regressionReader) {
    RaiseError("Results of regression %s are not available", NameOf(equation));
    return 0.0;
  }
  return g_regressionReader(equation, selector);
}

// The value of a scalar derivative: its result node run as a scalar.
double DerivativeValue(CEnvironment& env, ProgramNode* node, RunValue& result) {
  const RunValue derivative = RunNode(env, node->child1.node());
  ProgramNode* resultNode = derivative.resultNode;
  node->child4 = NodeSlot(resultNode);  // the VAL node keeps the tree it evaluated
  result.resultNode = resultNode;
  if (!resultNode) return 0.0;
  if (resultNode->child3) {
    if (g_recursiveDerivative) {
      result = g_recursiveDerivative(env, resultNode);
      result.resultNode = resultNode;
      return result.value;
    }
    RaiseError("missing code for run scalar node type %d", 343);
    return 0.0;
  }
  if (resultNode->type == ScalarExpr_Type) return RunNode(env, resultNode).value;
  RaiseErrorText("derivative on scalar becomes a matrix or others.");
  return 0.0;
}

double FileExists(CEnvironment& env, ProgramNode* node) {
  const std::string path(Text(env, node->child1.node()));
  if (path.empty()) return 0.0;
  std::error_code error;
  return Truth(std::filesystem::exists(std::filesystem::path(path), error) && !error);
}

double WorkbookCellNumber(CEnvironment& env, ProgramNode* node) {
  if (env.m_bSilent) {
    RaiseErrorText("don't load data while silent");
    return 0.0;
  }
  const std::string file(Text(env, node->child1.node()));
  const std::int32_t sheet = TruncateToInt32(Number(env, node->child2.node()));
  const std::int32_t row = TruncateToInt32(Number(env, node->value.node()));
  const std::int32_t column = TruncateToInt32(Number(env, node->child3.node()));
  double number = 0.0;
  std::string text;
  if (!ReadWorkbookCellFromProgram(env, file, sheet, row, column, true, number, text)) return 0.0;
  return number;
}

// --- built-in functions -----------------------------------------------------

double FunctionWithOneArgument(CEnvironment& env, ProgramNode* node) {
  const CVariable* function = node->child1.variable();
  const double x = Number(env, node->child2.node());
  if (!LogSqrtArgumentAccepted(env, function, x)) return 0.0;
  return CallFunction1(function, x);
}

double FunctionWithIntArgument(CEnvironment& env, ProgramNode* node) {
  const std::int32_t x = TruncateToInt32(Number(env, node->child2.node()));
  CallFunctionInt(node->child1.variable(), x);
  return static_cast<double>(x);
}

double FunctionWithTwoArguments(CEnvironment& env, ProgramNode* node) {
  const double x = Number(env, node->child2.node());
  const double a = Number(env, node->value.node());
  return CallFunction2(node->child1.variable(), x, a);
}

double FunctionWithThreeArguments(CEnvironment& env, ProgramNode* node) {
  // Evaluated first, third, second; called in the written order.
  const double x = Number(env, node->child2.node());
  const double b = Number(env, node->child3.node());
  const double a = Number(env, node->value.node());
  return CallFunction3(node->child1.variable(), x, a, b);
}

// --- operators ------------------------------------------------------------------

bool CompareNumbers(std::int32_t subtype, double l, double r) {
  switch (subtype) {
    case Scalar_Less_Node: return l < r;
    case Scalar_Greater_Node: return l > r;
    case Scalar_Equal_Node: return l == r;
    case Scalar_Not_Equal_Node: return l != r;
    case Scalar_Greater_Equal_Node: return l >= r;
    default: return l <= r;  // Scalar_Less_Equal_Node
  }
}

bool CompareTexts(std::int32_t subtype, int order) {
  switch (subtype) {
    case String_Less_Node: return order < 0;
    case String_Greater_Node: return order > 0;
    case String_Equal_Node: return order == 0;
    case String_Not_Equal_Node: return order != 0;
    case String_Greater_Equal_Node: return order >= 0;
    default: return order <= 0;  // String_Less_Equal_Node
  }
}

double Combine(CEnvironment& env, ProgramNode* node, double l, double r) {
  switch (node->subtype) {
    case Scalar_Plus_Node: return l + r;
    case Scalar_Minus_Node: return l - r;
    case Scalar_Times_Node: return l * r;
    case Scalar_Divide_Node: return DivideScalar(env, node, l, r);
    case Scalar_Modulo_Node: return RemainderScalar(env, node, l, r);
    case Scalar_Power_Node: return PowerScalar(env, node, l, r);
    default: return Truth(CompareNumbers(node->subtype, l, r));
  }
}

bool IsArithmetic(std::int32_t subtype) {
  switch (subtype) {
    case Scalar_Power_Node:
    case Scalar_Plus_Node:
    case Scalar_Minus_Node:
    case Scalar_Times_Node:
    case Scalar_Divide_Node:
    case Scalar_Modulo_Node:
    case Scalar_Less_Node:
    case Scalar_Greater_Node:
    case Scalar_Equal_Node:
    case Scalar_Not_Equal_Node:
    case Scalar_Greater_Equal_Node:
    case Scalar_Less_Equal_Node: return true;
    default: return false;
  }
}

bool IsArithmeticNode(const ProgramNode* node) {
  return node && node->type == ScalarExpr_Type && IsArithmetic(node->subtype);
}

// Binary operators associate to the left, so a long chain (a + b + c + ...,
// as generated programs write them) is a tree as deep as it is long. It is
// run down its left operands and back up in a loop, each operator inside its
// own node frame as RunNode would put it, so its length costs no stack.
// Chains up to this length take the plain recursive path, which needs no list.
constexpr int kShortChain = 16;

bool IsShortChain(const ProgramNode* node) {
  int length = 0;
  for (const ProgramNode* left = node->child1.node(); IsArithmeticNode(left); left = left->child1.node())
    if (++length >= kShortChain) return false;
  return true;
}

double Arithmetic(CEnvironment& env, ProgramNode* node) {
  ProgramNode* left = node->child1.node();
  if (IsShortChain(node)) {
    const double l = Number(env, left);
    return Combine(env, node, l, Number(env, node->child2.node()));
  }
  std::vector<ProgramNode*> chain{node};
  while (IsArithmeticNode(left)) {
    chain.push_back(left);
    left = left->child1.node();
  }
  double value = RunInNodeFrame<double>(env, chain.back(), [&] { return Number(env, left); });
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    ProgramNode* op = *step;
    if (op == node) break;  // the chain's own node runs in the frame RunNode gave it
    value = RunInNodeFrame<double>(env, op, [&] { return Combine(env, op, value, Number(env, op->child2.node())); });
  }
  return Combine(env, node, value, Number(env, node->child2.node()));
}

double TextComparison(CEnvironment& env, ProgramNode* node) {
  // The left text is copied: running the right operand may add heap texts.
  const std::string left(Text(env, node->child1.node()));
  const std::string_view right = Text(env, node->child2.node());
  return Truth(CompareTexts(node->subtype, CompareIgnoringCase(left, right)));
}

bool IsScalarFromMatrix(std::int32_t subtype) {
  return subtype == Time_Value_Node || subtype == Trend_Node || subtype == Matrix_At_Time_Node ||
         (subtype >= Matrix_Cell_Node && subtype <= Growth_Rate_Node);
}

}  // namespace

void SetScalarFromMatrixRunner(NodeRunner runner) { g_scalarFromMatrix = runner; }
void SetRecursiveDerivativeRunner(NodeRunner runner) { g_recursiveDerivative = runner; }
void SetRegressionScalarReader(RegressionScalarReader reader) { g_regressionReader = reader; }

RunValue RunScalarExpress(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  double& value = result.value;
  switch (node->subtype) {
    // Constants of the derivative engine and the expansions.
    case Zero_Constant_Node: value = 0.0; break;
    case Half_Constant_Node: value = 0.5; break;
    case One_Constant_Node: value = 1.0; break;
    case Two_Constant_Node: value = 2.0; break;
    case Hundred_Constant_Node: value = 100.0; break;
    case Minus_Half_Constant_Node: value = -0.5; break;
    case Minus_One_Constant_Node: value = -1.0; break;
    case Minus_Two_Constant_Node: value = -2.0; break;
    case Function_Lag_Node: value = FunctionLag(env, node); break;
    case Integer_Node:
    case Double_Node: {
      const double* cell = node->child1.numberCell();
      value = cell ? *cell : 0.0;
      break;
    }

    case Scalar_Name_Node:
    case Scalar_Derivative_Name_Node:
      value = ScalarNameValue(env, node, node->child1.variable());
      break;
    case Array_Scalar_Name_Node: value = ArrayScalarValue(env, node->child1.variable()); break;
    case Param_Scalar_Name_Node: {
      const CVariable* parameter = node->child1.variable();
      value = parameter ? parameter->GetScalar() : 0.0;
      break;
    }
    case Param_Index_Node: value = ParamByNumber(env, node); break;
    case Increment_Node: value = Increment(node); break;

    case String_Value_Node: value = std::atof(std::string(Text(env, node->child1.node())).c_str()); break;
    case Set_Member_Value_Node: value = SetMemberPosition(env, node); break;
    case String_Length_Node: value = static_cast<double>(Text(env, node->child1.node()).size()); break;

    case Scalar_Negate_Node: value = -Number(env, node->child1.node()); break;
    case Scalar_Unary_Plus_Node:
    case Scalar_Paren_Node: value = Number(env, node->child1.node()); break;
    case Scalar_Power_Node:
    case Scalar_Plus_Node:
    case Scalar_Minus_Node:
    case Scalar_Times_Node:
    case Scalar_Divide_Node:
    case Scalar_Modulo_Node:
    case Scalar_Less_Node:
    case Scalar_Greater_Node:
    case Scalar_Equal_Node:
    case Scalar_Not_Equal_Node:
    case Scalar_Greater_Equal_Node:
    case Scalar_Less_Equal_Node: value = Arithmetic(env, node); break;
    case String_Less_Node:
    case String_Greater_Node:
    case String_Equal_Node:
    case String_Not_Equal_Node:
    case String_Greater_Equal_Node:
    case String_Less_Equal_Node: value = TextComparison(env, node); break;

    case Scalar_Not_Node: value = Truth(Number(env, node->child1.node()) == 0.0); break;
    // The second operand runs only when the first leaves the answer open.
    case Scalar_And_Node:
      value = Number(env, node->child1.node()) == 0.0 ? 0.0
                                                       : Truth(Number(env, node->child2.node()) != 0.0);
      break;
    case Scalar_Or_Node:
      value = Number(env, node->child1.node()) != 0.0 ? 1.0
                                                       : Truth(Number(env, node->child2.node()) != 0.0);
      break;

    case Function0_Node: value = CallFunction0(node->child1.variable()); break;
    case Function_Int_Node: value = FunctionWithIntArgument(env, node); break;
    case Function_Node: value = FunctionWithOneArgument(env, node); break;
    case Function2_Node: value = FunctionWithTwoArguments(env, node); break;
    case Function3_Node: value = FunctionWithThreeArguments(env, node); break;

    case Regression_Scalar_Node: value = RegressionResult(node); break;
    case Scalar_Derivative_Value_Node: value = DerivativeValue(env, node, result); break;
    case File_Exists_Node: value = FileExists(env, node); break;
    case Scalar_Load_Data_Node: value = WorkbookCellNumber(env, node); break;

    default:
      if (IsScalarFromMatrix(node->subtype) && g_scalarFromMatrix) return g_scalarFromMatrix(env, node);
      if (node->subtype == Derivative_Chain_Node && g_recursiveDerivative) return g_recursiveDerivative(env, node);
      RaiseError("missing code for run scalar node type %d", node->subtype);
      break;
  }
  return result;
}

// --- numbers without run values -------------------------------------------------
//
// The nodes of plain arithmetic on numbers and scalar names are evaluated
// here straight to a double, without a run value or a node frame per node:
// none of them can fail except a division, a remainder or a power whose
// operands make it an error, and only that case runs in a frame of its
// own, so an error line still names the failing operator. Every other node
// (and every node while a model pass keeps its scalar bookkeeping) goes
// through RunNode as before.

namespace {

// Nested operators deeper than this leave the direct path for RunNode, so
// long expressions get whatever depth handling the dispatcher gives them.
constexpr int kDirectDepth = 48;

double DirectNumber(CEnvironment& env, ProgramNode* node, int depth);

// A node the direct path takes: a scalar node (of a subtype below). The
// path is entered only while the scalar runner is this file's own, which
// cannot change while one expression is evaluated.
bool TakesDirect(const ProgramNode* node) { return node && node->type == ScalarExpr_Type; }

double Operand(CEnvironment& env, ProgramNode* node, int depth) {
  if (depth < kDirectDepth && TakesDirect(node)) return DirectNumber(env, node, depth + 1);
  return RunNode(env, node).value;
}

template <class Operation>
double InOwnFrame(CEnvironment& env, ProgramNode* node, Operation operation) {
  return RunInNodeFrame<double>(env, node, operation);
}

double DirectArithmetic(CEnvironment& env, ProgramNode* node, int depth) {
  const double l = Operand(env, node->child1.node(), depth);
  const double r = Operand(env, node->child2.node(), depth);
  switch (node->subtype) {
    case Scalar_Plus_Node: return l + r;
    case Scalar_Minus_Node: return l - r;
    case Scalar_Times_Node: return l * r;
    case Scalar_Divide_Node:
      if (r != 0.0 && env.m_iRunMode != kSolvingPass) return l / r;
      return InOwnFrame(env, node, [&] { return DivideScalar(env, node, l, r); });
    case Scalar_Modulo_Node: {
      // Operands in the int range with a divisor other than 0 and -1 have
      // a plain remainder; RemainderScalar handles the rest.
      const bool inRange = l > -2147483649.0 && l < 2147483648.0 && r > -2147483649.0 && r < 2147483648.0;
      const auto divisor = inRange ? static_cast<std::int32_t>(r) : 0;
      if (divisor != 0 && divisor != -1) return static_cast<double>(static_cast<std::int32_t>(l) % divisor);
      if (TruncateToInt32(r) != 0) return RemainderScalar(env, node, l, r);
      return InOwnFrame(env, node, [&] { return RemainderScalar(env, node, l, r); });
    }
    case Scalar_Power_Node:
      if (!(l == 0.0 && r < 0.0) && env.m_iRunMode != kSolvingPass) return std::pow(l, r);
      return InOwnFrame(env, node, [&] { return PowerScalar(env, node, l, r); });
    default: return Truth(CompareNumbers(node->subtype, l, r));
  }
}

// A model pass keeps bookkeeping on every scalar name it reads.
bool ReadsPlainScalars(const CEnvironment& env) {
  return !(env.m_iRunMode >= 0 && env.m_iRunMode <= 3) || !env.m_pCurrentModel ||
         !env.m_pCurrentModel->m_pHouse;
}

double DirectNumber(CEnvironment& env, ProgramNode* node, int depth) {
  switch (node->subtype) {
    case Integer_Node:
    case Double_Node: {
      const double* cell = node->child1.numberCell();
      return cell ? *cell : 0.0;
    }
    case Scalar_Name_Node:
    case Scalar_Derivative_Name_Node:
      if (ReadsPlainScalars(env)) {
        const CVariable* variable = node->child1.variable();
        return variable ? variable->GetScalar() : 0.0;
      }
      break;
    case Param_Scalar_Name_Node: {
      const CVariable* parameter = node->child1.variable();
      return parameter ? parameter->GetScalar() : 0.0;
    }
    case Scalar_Negate_Node: return -Operand(env, node->child1.node(), depth);
    case Scalar_Unary_Plus_Node:
    case Scalar_Paren_Node: return Operand(env, node->child1.node(), depth);
    case Scalar_Power_Node:
    case Scalar_Plus_Node:
    case Scalar_Minus_Node:
    case Scalar_Times_Node:
    case Scalar_Divide_Node:
    case Scalar_Modulo_Node:
    case Scalar_Less_Node:
    case Scalar_Greater_Node:
    case Scalar_Equal_Node:
    case Scalar_Not_Equal_Node:
    case Scalar_Greater_Equal_Node:
    case Scalar_Less_Equal_Node: return DirectArithmetic(env, node, depth);
    case Scalar_Not_Node: return Truth(Operand(env, node->child1.node(), depth) == 0.0);
    case Scalar_And_Node:
      return Operand(env, node->child1.node(), depth) == 0.0
                 ? 0.0
                 : Truth(Operand(env, node->child2.node(), depth) != 0.0);
    case Scalar_Or_Node:
      return Operand(env, node->child1.node(), depth) != 0.0
                 ? 1.0
                 : Truth(Operand(env, node->child2.node(), depth) != 0.0);
    default: break;
  }
  return RunNode(env, node).value;
}

}  // namespace

double RunScalarNumber(CEnvironment& env, ProgramNode* node) {
  if (TakesDirect(node) && FindNodeRunner(RunnerId::ScalarExpress) == &RunScalarExpress)
    return DirectNumber(env, node, 0);
  return RunNode(env, node).value;
}

namespace {
const bool kRegistered = RegisterNodeRunner(RunnerId::ScalarExpress, &RunScalarExpress);
}  // namespace
