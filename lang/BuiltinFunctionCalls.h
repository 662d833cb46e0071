#pragma once
// The call of a built-in function's variable by the scalar, string and
// element runners.
//
// A routine is looked for first in the variable (the address the key-word
// house stored from the function table), then among the routines that the
// evaluators register by function number (the time texts, the
// distributions). A function that has neither cannot be called: the call
// is a run error.
#include <cstdint>
#include <string>

#include "lang/BuiltinFunctions.h"

class CVariable;

// The routines kept outside the function table, by function number (empty
// when none); the evaluators install it at start-up.
using BuiltinRoutineFinder = BuiltinRoutine (*)(std::int32_t id);
void SetBuiltinRoutineFinder(BuiltinRoutineFinder finder);

// The routine to call for a built-in function's variable: the variable's
// own, else the registered one for its number; empty when neither exists
// or the registered one is of another call form.
BuiltinRoutine ResolveBuiltinRoutine(const CVariable* function);

// Raises the run error of a call of a function without routine:
// "<name>() function is not available". Returns when the error routine does.
void RaiseFunctionNotAvailable(const CVariable* function);

// Calls of each form. Each raises the error above and gives 0 (the empty
// text for the text form) when the function has no routine of that form.
std::string CallTextFunction(const CVariable* function);
double CallFunction0(const CVariable* function);
double CallFunction1(const CVariable* function, double x);
double CallFunctionInt(const CVariable* function, std::int32_t x);
double CallFunction2(const CVariable* function, double x, double a);
double CallFunction3(const CVariable* function, double x, double a, double b);
