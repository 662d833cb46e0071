#pragma once
// The language's built-in functions: one static table in six groups, one
// group per call form. Each row names a function, its number, its routine
// and the description text that the editor shows for it.
#include <cstdint>
#include <string>
#include <variant>

class CVariable;

// As matrix/Variable.h spells it: the erased address a variable stores.
using BuiltinFunctionAddress = void (*)();

// Routines, one signature per call form.
using BuiltinTextRoutine = std::string (*)();                      // FUNCTIONSTR: name ( )
using BuiltinNoArgRoutine = double (*)();                          // FUNCTION0: name ( )
using BuiltinOneArgRoutine = double (*)(double);                   // FUNCTION: name ( x )
using BuiltinIntRoutine = double (*)(std::int32_t);                // FUNCTION_INT: name ( x ), x truncated
using BuiltinTwoArgRoutine = double (*)(double, double);           // FUNCTION2: name ( x , a )
using BuiltinThreeArgRoutine = double (*)(double, double, double); // FUNCTION3: name ( x , a , b )

// The routine of one row; empty (monostate) while the computing function is
// not built yet. The alternative held always matches the row's call form.
using BuiltinRoutine = std::variant<std::monostate, BuiltinTextRoutine, BuiltinNoArgRoutine,
                                    BuiltinOneArgRoutine, BuiltinIntRoutine, BuiltinTwoArgRoutine,
                                    BuiltinThreeArgRoutine>;

struct BuiltinFunctionRow {
  std::int32_t kind;          // call form: tok::FUNCTIONSTR ... tok::FUNCTION_INT
  std::int32_t id;            // function number, unique: 1 to 58 (19 and 20 unused)
  const char* name;           // null ends a group
  BuiltinRoutine function;
  const char* description;    // argument list or formula; may be null
};

// The six groups in registration order (FUNCTIONSTR, FUNCTION0, FUNCTION,
// FUNCTION_INT, FUNCTION2, FUNCTION3); each ends with a row whose name is null.
inline constexpr int kBuiltinGroupCount = 6;
const BuiltinFunctionRow* const* BuiltinFunctionGroups();

// The row with the given number, or null.
const BuiltinFunctionRow* FindBuiltinFunction(std::int32_t id);

// The address a variable stores for the row's routine (null when the row
// has none yet).
BuiltinFunctionAddress BuiltinFunctionAddressOf(const BuiltinFunctionRow& row);

// The routine of a built-in function's variable, typed by the variable's
// call form; empty when the variable is not a built-in function or its
// routine is not built yet.
BuiltinRoutine BuiltinRoutineOf(const CVariable* variable);
