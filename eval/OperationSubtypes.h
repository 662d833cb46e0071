#pragma once
// Small shared helpers of the evaluators: the node subtype and type of an
// arithmetic operation on two operands, the operation class of a subtype,
// the inverse of a built-in function, and the expansion of names with set
// references.
//
// Operation codes: 0 add, 1 subtract, 2 multiply, 3 divide, 7 and 13 join
// side by side, 8 power, 10 unary plus, 11 unary minus, 14 join one below
// the other.
#include <cstdint>
#include <string>
#include <vector>

class CVariable;
struct ProgramNode;

// The subtype of an operation whose result has node type resultType (82
// scalar, 142 matrix) on the given operands. A missing operand or an
// operation the table lacks raises "derivative operation not defined yet
// %d" (numbered as the cases say); after the message the operation code
// itself is returned.
std::int32_t GetOperationSubtype(std::int32_t resultType, const ProgramNode* left, const ProgramNode* right,
                                 std::int32_t operation);

// The node type of an operation on a and b: 142 when either is a matrix,
// else 82; one missing gives the other's type; both missing raise
// "derivative operation not defined yet 11" (then 0).
std::int32_t CombineDerivNodeTypes(const ProgramNode* a, const ProgramNode* b);

// No class.
inline constexpr int kNoOperationClass = 21;
// The operation class of a scalar or matrix expression subtype. Any other
// subtype: with raise, "operation not defined yet, type =%d" and the subtype
// itself; without, kNoOperationClass.
int GetOperationClassOfSubtype(std::int32_t subtype, int raise);

// The inverse of a built-in function (Log to Exp, Sin to ASin, ...), looked
// up by name in the key-word house; a function without one raises "Anti
// func not defined yet for  function %s( ) " and gives null.
CVariable* GetInverseFunctionName(const CVariable* function);

// The names a variable name with set references stands for: GDP.[Region]
// with Region = {BJ, SH} gives GDP.BJ and GDP.SH (only the current member
// while a loop runs over the set). A name without "[" gives one empty text.
void GetSetElementNames(const CVariable* variable, std::vector<std::string>& out);
