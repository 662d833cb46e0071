/*
 * Translates between operation codes and node subtypes through fixed tables, and resolves names
 * for the evaluators. GetOperationSubtype goes from operand types and an operation to a subtype,
 * and GetOperationClassOfSubtype goes back, so a subtype added to one table usually needs its
 * entry in the other. GetSetElementNames expands bracketed set references against the house that
 * owns the variable. Failures are raised with RaiseError and then answered with a fallback value,
 * and no state is kept between calls.
 */
#include "eval/OperationSubtypes.h"

#include <algorithm>
#include <string_view>

#include "util/WhiteSpaceTrim.h"
#include "lang/KeyWords.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kScalarType = 82;
constexpr std::int32_t kMatrixType = 142;

// The number tells the failing cases apart in the message; the answer is handed back so that
// callers can raise and return in one expression.
std::int32_t Undefined(int number, std::int32_t answer) {
  RaiseError("derivative operation not defined yet %d", number);
  return answer;
}

// The four basic operations need two scalar operands: multiplying gives 113, but with a matrix
// operand it raises number 20 and returns 2. Power and the unary signs do not look at the operand
// types.
std::int32_t ScalarSubtype(std::int32_t l, std::int32_t r, std::int32_t op) {
  const bool scalars = l == kScalarType && r == kScalarType;
  switch (op) {
    case 0: return scalars ? 111 : Undefined(18, op);
    case 1: return scalars ? 112 : Undefined(19, op);
    case 2: return scalars ? 113 : Undefined(20, op);
    case 3: return scalars ? 114 : Undefined(21, op);
    case 8: return 105;
    case 10: return 104;
    case 11: return 103;
    default: return Undefined(22, op);
  }
}

// The operand types choose the column and the operation the row. Subtracting a matrix from a
// scalar is pair 2 in the row of operation 1 and gives 177. Power and the unary signs have one
// subtype for all pairs.
std::int32_t MatrixSubtype(std::int32_t l, std::int32_t r, std::int32_t op) {
  // Column of the (L, R) pair: 0 (142, 142), 1 (142, 82), 2 (82, 142), -1 other.
  int pair = -1;
  if (l == kMatrixType && r == kMatrixType) pair = 0;
  else if (l == kMatrixType && r == kScalarType) pair = 1;
  else if (l == kScalarType && r == kMatrixType) pair = 2;
  struct Row {
    std::int32_t subtypes[3];
    int message;
  };
  // A pair outside the three columns raises the row's own message number instead of indexing the
  // array with -1.
  const auto pick = [&](const Row& row) { return pair < 0 ? Undefined(row.message, op) : row.subtypes[pair]; };
  switch (op) {
    case 0: return pick({{186, 182, 176}, 13});
    case 1: return pick({{187, 183, 177}, 14});
    case 2: return pick({{188, 184, 178}, 15});
    case 3: return pick({{189, 185, 179}, 16});
    case 7: case 13: return pick({{199, 201, 203}, 15});
    case 14: return pick({{200, 202, 204}, 15});
    case 8: return 191;
    case 10: return 174;
    case 11: return 173;
    default: return Undefined(17, op);
  }
}

// Null when there is no house, the name is unknown or it is not a set; the callers then take the
// name as literal text.
const SetValue* SetOf(CSymbolHouse* house, const std::string& name) {
  CVariable* v = house ? house->FindVariable(name) : nullptr;
  return v && v->m_nKind == tok::SET_NAME ? v->GetValueAs<SetValue>() : nullptr;
}

}  // namespace

std::int32_t GetOperationSubtype(std::int32_t resultType, const ProgramNode* left, const ProgramNode* right,
                                 std::int32_t operation) {
  // Both operands are required even for the unary codes, so a caller has to pass a node on each
  // side.
  if (!left || !right) return Undefined(12, operation);
  if (resultType == kScalarType) return ScalarSubtype(left->type, right->type, operation);
  if (resultType == kMatrixType) return MatrixSubtype(left->type, right->type, operation);
  return Undefined(23, operation);
}

std::int32_t CombineDerivNodeTypes(const ProgramNode* a, const ProgramNode* b) {
  if (!a && !b) return Undefined(11, 0);
  if (!a) return b->type;
  if (!b) return a->type;
  // With both nodes present, any type other than 142 counts as scalar.
  return a->type == kMatrixType || b->type == kMatrixType ? kMatrixType : kScalarType;
}

// The way back is not one to one: codes 7 and 13 share the subtypes 199, 201 and 203, which come
// back as 13.
int GetOperationClassOfSubtype(std::int32_t subtype, int raise) {
  switch (subtype) {
    case 111: case 176: case 182: case 186: return 0;
    case 112: case 177: case 183: case 187: return 1;
    case 113: case 178: case 184: case 188: return 2;
    case 114: case 179: case 185: case 189: return 3;
    case 136: case 175: return 5;
    case 106: case 107: case 108: case 109: case 110: case 169: case 170: case 171: case 172: return 7;
    case 105: case 191: return 8;
    case 163: case 232: return 9;
    case 104: case 174: return 10;
    case 103: case 173: return 11;
    case 94: case 139: case 146: case 230: return 12;
    case 199: case 201: case 203: return 13;
    case 200: case 202: case 204: return 14;
    case 133: return 15;
    case 194: return 16;
    case 193: return 17;
    default:
      if (!raise) return kNoOperationClass;
      RaiseError("operation not defined yet, type =%d", subtype);
      return subtype;
  }
}

CVariable* GetInverseFunctionName(const CVariable* function) {
  if (!function) return nullptr;
  // Indexed by the function id; entry 0 is a filler because valid ids start at 1. Id 1 gives ASIN
  // and id 4 gives SIN. An id outside 1 to 12, or a name the key-word house lacks, raises and
  // gives null.
  static const char* const kInverse[] = {nullptr, "ASIN", "ACOS", "ATAN", "SIN", "COS", "TAN",
                                         "EXP",   "EXP10", "LOG", "LOG10", "SQRT", "SQR"};
  const std::int32_t id = function->m_iFunctionId;
  CVariable* inverse = nullptr;
  if (id >= 1 && id <= 12) inverse = KeyWordHouse().FindVariable(kInverse[id]);
  if (!inverse) RaiseError("Anti func not defined yet for  function %s( ) ", function->GetName().c_str());
  return inverse;
}

void GetSetElementNames(const CVariable* variable, std::vector<std::string>& out) {
  // Cleared first, so a null variable leaves an empty list, which differs from the single empty
  // text of a name without brackets.
  out.clear();
  if (!variable) return;
  const std::string& name = variable->GetName();
  CSymbolHouse* house = variable->m_pOwner;
  const std::size_t groups = static_cast<std::size_t>(std::count(name.begin(), name.end(), '['));
  if (groups == 0) {
    out.emplace_back();
    return;
  }
  // Separator kinds: 0 for "&", 1 for "." (or when none is left).
  std::vector<int> kinds;
  std::size_t from = 0;
  for (std::size_t i = 0; i < groups; ++i) {
    const std::size_t at = name.find_first_of("&.", from);
    if (at == std::string::npos) {
      kinds.push_back(1);
      continue;
    }
    kinds.push_back(name[at] == '&' ? 0 : 1);
    from = at + 1;
  }
  const std::size_t firstOpen = name.find('[');
  // The character before the first bracket is the separator and is dropped: GDP.[Region] has the
  // base GDP. A name that starts with a bracket has an empty base, and its results then begin with
  // the member itself.
  const std::string base = firstOpen >= 1 ? name.substr(0, firstOpen - 1) : std::string();
  // A base that is itself the name of a set starts the expansion with all of that set's members.
  if (const SetValue* set = SetOf(house, base)) out = set->m_aMembers;
  else out.push_back(base);

  std::vector<std::vector<std::string>> members;
  std::size_t open = firstOpen;
  std::size_t lastClose = std::string::npos;
  // At most ten bracket groups are expanded, and a bracket that is not closed ends the loop.
  while (open != std::string::npos && members.size() < 10) {
    // The search begins two characters past the opening bracket, so a group holds at least one
    // character.
    const std::size_t close = name.find(']', std::min(open + 2, name.size()));
    if (close == std::string::npos) break;
    const std::string inner = TrimWhiteSpace(std::string_view(name).substr(open + 1, close - open - 1));
    std::vector<std::string> group;
    if (const SetValue* set = SetOf(house, inner)) {
      if (set->m_aMembers.empty()) {
        RaiseError("Set_Name has 0 element");
        return;
      }
      // A looping set contributes its current member alone, which is how ArrayMember arrives at
      // exactly one name.
      if (set->m_bLooping) group.push_back(set->m_strCurrentMember);
      else group = set->m_aMembers;
    } else {
      group.push_back(inner);
    }
    members.push_back(std::move(group));
    lastClose = close;
    open = name.find('[', close + 1);
  }
  const std::string suffix = lastClose == std::string::npos ? std::string() : name.substr(lastClose + 1);
  // Each pass combines every name so far with every member of the next group, the last group
  // varying fastest. One base with sets of 2 and 3 members gives 2 names and then 6.
  for (std::size_t g = 0; g < members.size(); ++g) {
    std::vector<std::string> next;
    for (const std::string& t : out) {
      for (const std::string& x : members[g]) {
        if (t.empty()) next.push_back(x + suffix);
        else if (g == 0 || kinds[g - 1] == 1) next.push_back(t + "." + x + suffix);
        else next.push_back(t + x + suffix);
      }
    }
    out = std::move(next);
  }
}
