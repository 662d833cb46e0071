/*
 * Rebuilds program text from an expression tree by recursion: a node's text is assembled from the
 * texts of its children. Text writes names, constants, calls and derivative forms directly and
 * passes the remaining operators to OperatorText, which picks a symbol by operator class and adds
 * parentheses according to whether the children are atomic. An empty string stands for an absent
 * operand, which is how a one-operand form is told from a two-operand one. The environment
 * supplies source text and the current frequency.
 */
#include "eval/ExpressionText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "eval/Deriv.h"
#include "eval/OperationSubtypes.h"
#include "lang/Environment.h"
#include "lang/ExpressionPrinter.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// A slot without a variable gives an empty name, so the caller still writes the rest of its text,
// such as the brackets of a call.
std::string NameOf(const NodeSlot& slot) {
  const CVariable* v = slot.variable();
  return v ? v->GetName() : std::string();
}

// The comparison is exact, with no tolerance. A NaN is unequal even to itself, so it fails here
// and RoundTrip then runs on to 17 digits.
bool ReadsBackAs(const std::string& text, double value) { return std::strtod(text.c_str(), nullptr) == value; }

// The shortest text that reads back as exactly this double.
std::string RoundTrip(double value) {
  char buffer[40];
  // Precision grows until the text parses back to the value: 2.05 gives "2", "2" and then "2.05"
  // at three digits. Seventeen significant digits are enough for an IEEE double, so a finite value
  // is exact by the last pass.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (ReadsBackAs(buffer, value)) break;
  }
  return buffer;
}

// A whole constant is written as a whole number, a real one with "%f";
// either falls back to the shortest exact form where that text would read
// back as another number (2.05 as "2", 1e-7 as "0.000000", 1e20 past int).
std::string ConstantText(double value, bool whole) {
  if (!std::isfinite(value)) return RoundTrip(value);
  char buffer[64];
  if (whole) {
    // The limit lies just under 2^53, about 9.007e15, up to which a double holds whole numbers
    // without gaps.
    if (std::fabs(value) < 9.0e15) {
      std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value));
      if (ReadsBackAs(buffer, value)) return buffer;
    }
    return RoundTrip(value);
  }
  // Below this limit "%f" needs at most a sign, 15 digits, a point and six decimals, well inside
  // the buffer. 0.25 becomes "0.250000".
  if (std::fabs(value) < 1.0e15) {
    std::snprintf(buffer, sizeof buffer, "%f", value);
    if (ReadsBackAs(buffer, value)) return buffer;
  }
  return RoundTrip(value);
}

// The class number drives OperatorText: 0 is +, 1 is -, 2 is *, 3 is /, 8 is ^, 9 has no symbol
// and 11 is the minus sign of a negation.
int StrictClass(std::int32_t subtype) { return GetOperationClassOfSubtype(subtype, 1); }

// Keeps nothing but a reference to the environment, which must outlive it. No state passes between
// calls, so Text can recurse freely.
class Printer {
 public:
  explicit Printer(const CEnvironment& env) : env_(env) {}

  // Gives an empty string for a null node or one of another node type. The subtypes named in the
  // switch are tried before the numeric operator ranges, so a subtype found in both is written by
  // its case here.
  std::string Text(const ProgramNode* node) {
    if (!node || (node->type != ScalarExpr_Type && node->type != MatrixExpr_Type && node->type != Derivative_Type))
      return {};
    if (node->type == Derivative_Type) return DerivativeText(node);
    const NodeSlot& c1 = node->child1;
    const std::int32_t s = node->subtype;
    switch (s) {
      case Scalar_Name_Node: case Param_Scalar_Name_Node: case Matrix_Name_Node: case Param_Matrix_Name_Node:
      case Matrix_Derivative_Name_Node: case Scalar_Derivative_Name_Node: return NameOf(c1);
      case Zero_Constant_Node: return "0";
      case Half_Constant_Node: return "0.5";
      case One_Constant_Node: return "1";
      case Two_Constant_Node: return "2";
      case Hundred_Constant_Node: return "100";
      case Minus_Half_Constant_Node: return "-0.5";
      case Minus_One_Constant_Node: return "-1";
      case Minus_Two_Constant_Node: return "-2";
      case Function_Lag_Node:
        // The lag follows the house's frequency at the moment of printing: a frequency of 4 gives
        // "-4", and no house gives "-1".
        return "-" + std::to_string(env_.m_pHouse ? env_.m_pHouse->m_tpCommon.frequency : 1);
      case Integer_Node:
      case Double_Node: {
        const double* cell = c1.numberCell();
        return ConstantText(cell ? *cell : 0.0, s == Integer_Node);
      }
      case String_Function_Node: case Function0_Node: return NameOf(c1) + "()";
      case Function_Int_Node: case Function_Node: case Matrix_Function_Node:
        return NameOf(c1) + "(" + Text(node->child2.node()) + ")";
      case Function2_Node: case Matrix_Function2_Node:
        return NameOf(c1) + "(" + Text(node->child2.node()) + "," + Text(node->value.node()) + ")";
      // The second argument sits in the node's value slot, between child2 and child3, so the slots
      // must be read in that order to keep the arguments in place.
      case Function3_Node: case Matrix_Function3_Node:
        return NameOf(c1) + "(" + Text(node->child2.node()) + "," + Text(node->value.node()) + "," +
               Text(node->child3.node()) + ")";
      case Param_Index_Node: return "Param(" + Text(c1.node()) + ")";
      case Constant_Matrix_Node: return "Const";
      case Matrix_Sum_Node: return "Sum(" + Text(c1.node()) + ")";
      case Matrix_Sum_Col_Node: return "SumCol(" + Text(c1.node()) + ")";
      case Matrix_Sum_Row_Node: return "SumRow(" + Text(c1.node()) + ")";
      case AR_Term_Node: return "AR(" + Text(c1.node()) + ")";
      case AR1TO_Term_Node: return "Ar1To(" + Text(c1.node()) + ")";
      case MA_Term_Node: return "Ma(" + Text(c1.node()) + ")";
      case MA1TO_Term_Node: return "Ma1To(" + Text(c1.node()) + ")";
      case Spread_Matrix_Node: return "Matrix(" + Text(c1.node()) + ")";
      case Zero_Matrix_Node: return "Zero[" + Text(node->child2.node()) + "," + Text(node->value.node()) + "]";
      case Unit_Matrix_Node: return "Unit[" + Text(node->child2.node()) + "," + Text(node->value.node()) + "]";
      case Matrix_Derivative_Value_Node: return "Val(" + env_.GetNodeSourceText(c1.node()) + ")";
      case Unit_Derivative_Node: return "ZeroIfLag( )";
      case Zero_If_Lag_Node:
        return node->child2.node() ? "ZeroIfLag( )(" + Text(node->child2.node()) + ")" : "ZeroIfLag( )";
      case Regression_Setup_Matrix_Node: return "Epsiron";
      case Lagged_Derivative_Node: return Text(c1.node()) + "(" + Text(node->child2.node()) + ")";
      case Derivative_Pair_Node: return "Deriv(" + NameOf(c1) + "," + NameOf(node->child2) + ")";
      case Derivative_Chain_Node: return ChainText(node);
      case Gradient_Matrix_Node: return GradientText(node);
      case Hessian_Matrix_Node: return HessianText(node);
      default: break;
    }
    // Both children are printed first; OperatorText works on finished texts and looks at the nodes
    // to decide on parentheses.
    if (IsOperatorSubtype(s)) return OperatorText(node, Text(c1.node()), Text(node->child2.node()));
    RaiseError("Could not expand this expression (type2=%d)", s);
    return {};
  }

 private:
  // Gate for OperatorText: a subtype that is neither here nor in the switch of Text raises an
  // error. A new operator also needs a symbol for its class in OperatorSymbol and an answer from
  // IsAtomicSubtype.
  static bool IsOperatorSubtype(std::int32_t s) {
    return s == 95 || (s >= 97 && s <= 105) || (s >= 111 && s <= 121) || (s >= 128 && s <= 132) ||
           (s >= 134 && s <= 136) || s == 139 || (s >= 143 && s <= 145) || s == 148 || s == 149 ||
           (s >= 158 && s <= 168) || (s >= 172 && s <= 192) || (s >= 195 && s <= 204) || (s >= 208 && s <= 217) ||
           (s >= 221 && s <= 229);
  }

  std::string DerivativeText(const ProgramNode* node) {
    switch (node->subtype) {
      case Matrix_Derivative_Variable_Node:
      case Scalar_Derivative_Variable_Node: return NameOf(node->child1);
      case Matrix_Derivative_Node:
      case Scalar_Derivative_Node:
        return "Deriv(" + env_.GetNodeSourceText(node->child1.node()) + "|" +
               env_.GetNodeSourceText(node->child2.node()) + ")";
      default:
        RaiseError("Could not expand this expression (type2=%d)", node->subtype);
        return {};
    }
  }

  // Links are joined through child1, and the recursion writes the earlier ones first. Two links d1
  // and d2 come out as a line break, "d1=...;", another line break and "d2=...".
  std::string ChainText(const ProgramNode* node) {
    const CVariable* derivative = node->child2.variable();
    const std::string tail =
        NameOf(node->child2) + "=" + Text(derivative ? derivative->m_pDerivModelExpression : nullptr);
    if (const ProgramNode* before = node->child1.node()) return Text(before) + ";\r\n" + tail;
    return "\r\n" + tail;
  }

  // A null entry stands for a zero derivative. An entry that is not a scalar expression is wrapped
  // in Sum( ), so that the text denotes one number.
  std::string EntryText(const ProgramNode* entry) {
    if (!entry) return "0";
    if (entry->type == ScalarExpr_Type) return Text(entry);
    return "Sum(" + Text(entry) + ")";
  }

  std::string GradientText(const ProgramNode* node) {
    // The record is cast without a check of its kind, so the node must have been built with a
    // CDeriv in child1.
    const CDeriv* engine = static_cast<const CDeriv*>(node->child1.record());
    if (!engine) return "Gradient has not been implemented";
    std::string text = "\r\n|";
    for (std::size_t i = 0; i < engine->m_arGradient.size(); ++i) {
      if (i) text += ", \t";
      text += EntryText(engine->m_arGradient[i]);
    }
    return text + "|\r\n";
  }

  std::string HessianText(const ProgramNode* node) {
    const CDeriv* engine = static_cast<const CDeriv*>(node->child1.record());
    if (!engine) return "Hessien has not been implemented";
    // The entries form one flat list of a square matrix, so the side is the root of the count.
    // With 4 entries k is 2, and a new row starts before entry 2.
    const auto k = static_cast<std::size_t>(std::sqrt(static_cast<double>(engine->m_arHessian.size())));
    std::string text = "\r\n|";
    for (std::size_t i = 0; i < engine->m_arHessian.size(); ++i) {
      if (i) text += (k && i % k == 0) ? "|:\r\n|" : ", \t";
      text += EntryText(engine->m_arHessian[i]);
    }
    return text + "|\r\n";
  }

  // Takes the left text by value because it may be wrapped in place; parentheses on the right side
  // are decided by NeedsParentheses.
  std::string OperatorText(const ProgramNode* node, std::string a, const std::string& b) {
    const int c = StrictClass(node->subtype);
    const ProgramNode* c1 = node->child1.node();
    const ProgramNode* c2 = node->child2.node();
    if (!a.empty() && !b.empty()) {
      if (c == 2 || c == 3) {
        if (!IsAtomic(c1) && !IsAtomic(c2)) {
          StrictClass(c1->subtype);
          StrictClass(c2->subtype);
          a = "(" + a + ")";
        } else if (!IsAtomic(c1)) {
          // With an atomic right side, a left operand needs wrapping just when it is a sum or
          // difference: (a+b)*c keeps its parentheses, while a*b*c goes without.
          const int inner = StrictClass(c1->subtype);
          if (inner == 0 || inner == 1) a = "(" + a + ")";
        }
      } else if (c == 8) {
        if (c1 && (c1->subtype == Scalar_Power_Node || c1->subtype == Matrix_Power_Node ||
                   c1->subtype == Scalar_Negate_Node || c1->subtype == Matrix_Negate_Node))
          a = "(" + a + ")";
      } else if (c == 9) {
        // Class 9 has an empty symbol and a right side in parentheses, giving a(b). An unwrapped
        // a+b on the left would bind just b to what follows.
        if (!IsAtomic(c1)) a = "(" + a + ")";
      }
      const std::string symbol = OperatorSymbol(c);
      if (NeedsParentheses(c2, c)) return a + symbol + "(" + b + ")";
      // A right side that starts with a minus brings its own sign: a and "-2" give "a-2", not
      // "a+-2".
      if (c == 0) return b[0] == '-' ? a + b : a + "+" + b;
      // Two minus signs cancel: a less "-2" is written "a+2". A compound right side has already
      // returned with parentheses above.
      if (c == 1) return b[0] == '-' ? a + "+" + b.substr(1) : a + "-" + b;
      return a + symbol + b;
    }
    if (!a.empty()) {
      if (c == 5) return "(" + a + ")";
      if (c == 11) return IsAtomic(c1) ? "-" + a : "-(" + a + ")";
      // Other one-operand operators leave no mark in the text; the operand stands alone.
      return a;
    }
    if (!b.empty()) {
      if (c == 11) return IsAtomic(c2) ? "-" + b : "-(" + b + ")";
      return b;
    }
    return {};
  }

  static std::string OperatorSymbol(int c) {
    switch (c) {
      case 0: case 10: return "+";
      case 1: case 11: return "-";
      case 2: return "*";
      case 3: return "/";
      case 8: return "^";
      case 9: return "";
      case 13: return ",";
      case 14: return ":";
      case 18: return "\r\n";
      case 7: RaiseError("func not"); return "";
      case 12: RaiseError("oself not yet"); return "";
      default: RaiseError("could not expand this operation %s", std::to_string(c).c_str()); return "";
    }
  }

  // Decides for the right operand. After - or / a compound child must be wrapped, since a-(b+c)
  // would otherwise read as a-b+c; after + it can stay bare.
  static bool NeedsParentheses(const ProgramNode* child, int c) {
    if (!child) return true;
    switch (c) {
      case 0: return false;
      case 1: case 8: case 13: case 14: case 3: return !IsAtomic(child);
      case 2:
        // A lag of a plain matrix name may follow * without parentheses; a lag of something else
        // gets them.
        if (child->subtype == Matrix_Lag_Node) {
          const ProgramNode* inner = child->child1.node();
          return !(inner && inner->subtype == Matrix_Name_Node);
        }
        return !IsAtomic(child);
      case 9: case 10: case 11: return true;
      case 7: RaiseError("func( ) operation should be checked first by cb."); return true;
      case 12: RaiseError("oself operation not understandable"); return true;
      default: RaiseError("operation not defined yet for string"); return true;
    }
  }

 public:
  // An absent operand counts as atomic, which lets OperatorText test both children without null
  // checks.
  static bool IsAtomic(const ProgramNode* node) { return !node || IsAtomicSubtype(node->subtype); }

 private:
  const CEnvironment& env_;
};

std::string PrintExpression(const CEnvironment& env, const ProgramNode* node) { return Printer(env).Text(node); }

// Registration happens during static initialisation, with no explicit set-up call.
const bool registered = RegisterExpressionPrinter(&PrintExpression);

}  // namespace

int IsAtomicSubtype(std::int32_t s) {
  // Subtypes outside 77 to 236 are atomic at once, without a message.
  if (s < 77 || s > 236) return 1;
  switch (s) {
    case 103: case 104: case 105: case 111: case 112: case 113: case 114: case 136: case 158: case 163:
    case 191: case 232:
      return 0;
    default: break;
  }
  if ((s >= 173 && s <= 179) || (s >= 182 && s <= 189) || (s >= 199 && s <= 204)) return 0;
  // Sums print as calls of Sum(...): atomic.
  if (s == Matrix_Sum_Node) return 1;
  const bool unsupported = s == 95 || (s >= 97 && s <= 102) || (s >= 115 && s <= 121) || (s >= 128 && s <= 135) ||
                           s == 139 || s == 144 || s == 145 || s == 148 || s == 149 || (s >= 159 && s <= 162) ||
                           s == 180 || s == 181 || s == 190 || s == 192 || (s >= 195 && s <= 198) ||
                           (s >= 208 && s <= 217) || (s >= 221 && s <= 229);
  if (unsupported) {
    RaiseError("cb has not support this operation %d", s);
    RaiseError("cb should have deleted this operation ");
    return 1;
  }
  if (s == 172) {
    RaiseError("cb should have deleted this operation ");
    return 1;
  }
  if ((s >= 164 && s <= 168) || s == 206 || s == 207 || s == 219 || s == 220) {
    RaiseError("need more codes for this operation %d", s);
    return 1;
  }
  return 1;
}

std::string ExpressionToText(const CEnvironment& env, const ProgramNode* node) {
  (void)registered;
  return PrintExpression(env, node);
}
