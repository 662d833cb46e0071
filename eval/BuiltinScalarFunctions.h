#pragma once
// Computing routines of the built-in functions that the function table
// (lang/BuiltinFunctions.h) does not carry itself: the time texts here,
// the distributions in DistributionBuiltins.h. They are registered with
// the calls of lang/BuiltinFunctionCalls.h at start-up.
#include <cstdint>
#include <string>

#include "lang/BuiltinFunctions.h"

// The local time and the local date as texts: "14:05:09" and
// "Wednesday, December 16, 2026" (the C library's formats).
std::string CurrentTimeText();
std::string CurrentDateText();

// The routine of this file for a function number (empty when none).
BuiltinRoutine BuiltinScalarRoutine(std::int32_t id);
