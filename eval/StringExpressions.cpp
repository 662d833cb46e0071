/*
 * Turns string expression nodes into a text pointer. RunStringExpress passes the node to
 * StringOfNode, which picks a helper by subtype; the helpers run their operand nodes through
 * RunNode. A helper either returns text that already exists or stores a new one with Keep, so no
 * result points into a local string. Null means failure, and since raising an error may return,
 * helpers return null explicitly after it. An empty string is a valid result and must stay
 * distinct from null.
 */
#include "eval/StringExpressions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "util/StringArrayFields.h"
#include "lang/BuiltinFunctionCalls.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarOperators.h"
#include "lang/WorkbookCellRead.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The largest text that Str( text , n ) builds; beyond it the request is
// refused as memory not enough.
constexpr std::size_t kLargestRepeatedText = std::size_t{1} << 30;

const char* NameOf(const CVariable* variable) { return variable ? variable->GetName().c_str() : ""; }

double Number(CEnvironment& env, ProgramNode* operand) { return RunNode(env, operand).value; }

// The view does not own its characters, so callers that run another operand afterwards copy it
// first. A null text becomes an empty view, which makes a failed operand behave like "".
std::string_view Text(CEnvironment& env, ProgramNode* operand) {
  const char* text = RunNode(env, operand).text;
  return text ? std::string_view(text) : std::string_view();
}

// Results live until the statement that computed them ends.
const char* Keep(CEnvironment& env, std::string text) { return env.KeepStatementText(std::move(text)); }

// A string variable's text; none raises "%s has no value.".
const char* StringVariableText(const CVariable* variable) {
  const char* text = variable ? variable->GetValueAs<const char>() : nullptr;
  if (!text) RaiseError("%s has no value.", NameOf(variable));
  return text;
}

// With an index expression in child2 the member is picked by its one-based position; without one,
// the set has to be inside a loop and its current member is used.
const char* SetMemberText(CEnvironment& env, ProgramNode* node) {
  const CVariable* setVariable = node->child1.variable();
  const SetValue* set = setVariable ? setVariable->GetValueAs<SetValue>() : nullptr;
  if (ProgramNode* indexNode = node->child2.node()) {
    const std::int32_t index = TruncateToInt32(Number(env, indexNode));
    const std::size_t count = set ? set->m_aMembers.size() : 0;
    // A missing set has a count of 0, so every index fails here and the set is not dereferenced
    // below. With three members, index 3 reads element 2, while 0 and 4 raise.
    if (index < 1 || static_cast<std::size_t>(index) > count) {
      RaiseError("Index should be >= 1 and <= number of set elements (curr = %d) .", index);
      return nullptr;
    }
    return Keep(env, set->m_aMembers[static_cast<std::size_t>(index) - 1]);
  }
  if (!set || !set->m_bLooping) {
    RaiseError("Set %s must be looping.", NameOf(setVariable));
    return nullptr;
  }
  return Keep(env, set->m_strCurrentMember);
}

// The number truncated toward zero, in decimal: Str(3.9) is "3", Str(-2.5) "-2".
const char* NumberText(CEnvironment& env, ProgramNode* node) {
  // Adding 0.0 turns a truncated -0.0 into 0.
  const double whole = std::trunc(Number(env, node->child1.node())) + 0.0;
  // The largest double needs 309 digits in this format, so sign, digits and terminator fit without
  // being cut off.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return Keep(env, buffer);
}

const char* RepeatedText(CEnvironment& env, ProgramNode* node) {
  // Copied into a string of its own before the count operand runs, so that nothing this second run
  // does to the viewed storage can change the piece.
  const std::string piece(Text(env, node->child1.node()));
  const double count = std::trunc(Number(env, node->child2.node()));
  // Written as a negated comparison so that NaN also ends here, along with zero, negative counts
  // and fractions such as 0.9, which truncates to 0. The test for an empty piece also protects the
  // division below from a zero divisor.
  if (!(count >= 1.0) || piece.empty()) return Keep(env, std::string());
  // Compared as doubles before the cast, because converting a huge or infinite count to an integer
  // would be undefined. A piece of 3 characters may be repeated at most 357913941 times.
  if (count > static_cast<double>(kLargestRepeatedText / piece.size())) {
    RaiseErrorText("memory not enough.");
    return nullptr;
  }
  const auto times = static_cast<std::size_t>(count);
  std::string text;
  try {
    // Reserving the full length up front puts the one large allocation inside the try block; the
    // appends then fit in the reserved space.
    text.reserve(piece.size() * times);
  } catch (const std::bad_alloc&) {
    RaiseErrorText("memory not enough.");
    return nullptr;
  }
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return Keep(env, std::move(text));
}

// An array of strings stands for the one element its loop is currently at. The house service
// supplies that element's name, the house finds the variable, and its text is copied into the
// statement's texts.
const char* ArrayStringText(CEnvironment& env, const CVariable* arrayVariable) {
  std::vector<std::string> names;
  if (arrayVariable && HouseServices().setElementNames)
    HouseServices().setElementNames(const_cast<CVariable*>(arrayVariable), names);
  // No name at all, as when the variable is null or the service is not installed, is reported in
  // the same way as several names.
  if (names.size() != 1) {
    RaiseError("%s must be looping.", NameOf(arrayVariable));
    return nullptr;
  }
  CVariable* member = env.m_pHouse ? env.m_pHouse->FindVariable(names.front()) : nullptr;
  if (!member) {
    RaiseError("%s is not found.", names.front().c_str());
    return nullptr;
  }
  // The kind has to be checked here because StringVariableText reads the value as characters
  // without looking at the kind.
  if (member->m_nKind != tok::STRING_NAME) {
    RaiseError("%s is not a string variable.", member->GetName().c_str());
    return nullptr;
  }
  const char* text = StringVariableText(member);
  return text ? Keep(env, text) : nullptr;
}

// Refused in a silent environment before any operand is run, so neither the operands nor the
// workbook are touched.
const char* WorkbookCellText(CEnvironment& env, ProgramNode* node) {
  if (env.m_bSilent) {
    RaiseErrorText("don't load data while silent");
    return nullptr;
  }
  // The file name is copied because three more operands run after it. The order is file, sheet,
  // row, column, with the row in the node's value slot and the column in child3.
  const std::string file(Text(env, node->child1.node()));
  const std::int32_t sheet = TruncateToInt32(Number(env, node->child2.node()));
  const std::int32_t row = TruncateToInt32(Number(env, node->value.node()));
  const std::int32_t column = TruncateToInt32(Number(env, node->child3.node()));
  double number = 0.0;
  std::string text;
  // The call fills both a number and a text; only the text is used here.
  if (!ReadWorkbookCellFromProgram(env, file, sheet, row, column, false, number, text)) return nullptr;
  return Keep(env, std::move(text));
}

// The text of a derivative: "Deriv(...)=tree;" framed by line breaks, or a
// whole derivative model when the tree is a chain of derivative equations.
const char* DerivativeText(CEnvironment& env, ProgramNode* node) {
  ProgramNode* expression = node->child1.node();
  const ProgramNode* tree = RunNode(env, expression).resultNode;
  const std::string source = env.GetNodeSourceText(expression);
  std::string text = env.ExpressionToText(tree);
  // Decided before the text is changed. An integer in the child3 slot marks a chain even when the
  // subtype is not the chain node; such a tree gets both the "source=" prefix below and the model
  // frame.
  const bool chain = tree && (tree->subtype == Derivative_Chain_Node || tree->child3.kind() == NodeSlot::Kind::Integer);
  if (tree && tree->subtype != Derivative_Chain_Node) text = "\r\n" + source + "=" + text;
  // Reached with an empty text when there is no tree or a chain printed nothing: the derivative is
  // then written as zero. A tree of another subtype already has its prefix and is not empty.
  if (text.empty()) text = source + "=0";
  text += ";\r\n";
  if (chain) {
    // A tab follows each line feed so the equations line up inside the model; the first line gets
    // its tab from the header text. The counter in the environment gives each model its own
    // number.
    std::string indented;
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += '\t';
    }
    text = "\nDeriv Model DerivModel" + std::to_string(++env.m_nDerivModelNumber) +
           " ( 0 /* or 1, 2, ...*/ )\r\n\t" + indented +
           "\nEnd Model;\n\n//Run DerivModel1([19?? To 19??], CBS_FORECAST);\n";
  }
  return Keep(env, std::move(text));
}

// Indexes are one-based in the language and zero-based in the array, so index 1 reads entry 0. A
// missing array counts as empty, which makes every index fail before the dereference.
const char* StringArrayElement(CEnvironment& env, ProgramNode* node) {
  const std::vector<std::string>* array = RunNode(env, node->child1.node()).stringList;
  const std::int32_t index = TruncateToInt32(Number(env, node->child2.node()));
  const std::size_t count = array ? array->size() : 0;
  if (index < 1 || static_cast<std::size_t>(index) > count) {
    RaiseError("String index (curr=%d) (1 based) is out of index", index);
    return nullptr;
  }
  return Keep(env, GetArrayField(*array, index - 1, 0));
}

// False for a null node, which is what ends the walk down the left operands when an operand is
// missing.
bool IsConcatenation(const ProgramNode* node) {
  return node && node->type == StringExpr_Type && node->subtype == String_Concat_Node;
}

// a + b + c + ... associates to the left, a tree as deep as the chain is
// long: it is run down its left operands and the texts appended in a loop,
// each operator's right operand in the node frame RunNode would give it, so
// the chain costs neither stack nor a copy per operator.
const char* ConcatenatedText(CEnvironment& env, ProgramNode* node) {
  // Outermost operator first. For a + b + c the chain is {(a + b) + c, a + b} and first ends as a,
  // the leftmost operand.
  std::vector<ProgramNode*> chain{node};
  ProgramNode* first = node->child1.node();
  while (IsConcatenation(first)) {
    chain.push_back(first);
    first = first->child1.node();
  }
  std::string text(RunInNodeFrame<std::string_view>(env, chain.back(), [&] { return Text(env, first); }));
  // Walking backwards goes from the innermost operator outwards, so the operands run and are
  // appended in source order: after a comes b, then c.
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    ProgramNode* op = *step;
    if (op == node) {
      text += Text(env, op->child2.node());
    } else {
      text += RunInNodeFrame<std::string_view>(env, op, [&] { return Text(env, op->child2.node()); });
    }
  }
  return Keep(env, std::move(text));
}

// Only the literal and the plain string variable return a pointer that was not stored by Keep;
// callers must not modify or free either sort.
const char* StringOfNode(CEnvironment& env, ProgramNode* node) {
  switch (node->subtype) {
    case Quoted_String_Node: return node->child1.text();
    case String_Concat_Node: return ConcatenatedText(env, node);
    case String_Name_Node: return StringVariableText(node->child1.variable());
    case Set_Member_String_Node: return SetMemberText(env, node);
    case Number_To_String_Node: return NumberText(env, node);
    case String_Format_Node: return RepeatedText(env, node);
    case String_Function_Node: return Keep(env, CallTextFunction(node->child1.variable()));
    case Derivative_Text_Node: return DerivativeText(env, node);
    case Array_String_Name_Node: return ArrayStringText(env, node->child1.variable());
    case String_Load_Data_Node: return WorkbookCellText(env, node);
    case String_Array_Element_Node: return StringArrayElement(env, node);
    default:
      RaiseError("missing code for string node type %d", node->subtype);
      return nullptr;
  }
}

}  // namespace

// A null node is no error and leaves the text unset. A helper that failed has usually raised its
// own error already; if that returned, the general one below follows it.
RunValue RunStringExpress(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  result.text = StringOfNode(env, node);
  if (!result.text) RaiseErrorText("String has no value.");
  return result;
}

namespace {
// The constant exists for its initialiser, which registers the runner during static
// initialisation, before string nodes are run by the program.
const bool kRegistered = RegisterNodeRunner(RunnerId::StringExpress, &RunStringExpress);
}  // namespace
