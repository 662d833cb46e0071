#pragma once
// Computing routines of the built-in functions that the function table
// (lang/BuiltinFunctions.h) does not carry itself, and the call of a
// built-in function's variable by the scalar and string runners.
//
// A routine is looked for first in the variable (the address the key-word
// house stored from the table), then among the routines of this file by
// the function's number (the time texts here, the distributions in
// DistributionBuiltins.h). A function that has neither cannot be called:
// the call is a run error.
#include <cstdint>
#include <string>

#include "lang/BuiltinFunctions.h"

class CVariable;

// The local time and the local date as texts: "14:05:09" and
// "Wednesday, December 16, 2026" (the C library's formats).
std::string CurrentTimeText();
std::string CurrentDateText();

// The routine of this file for a function number (empty when none).
BuiltinRoutine BuiltinScalarRoutine(std::int32_t id);

// The routine to call for a built-in function's variable: the variable's
// own, else this file's for its number; empty when neither exists.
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
