/*
 * Calls a built-in function through its variable. Each call function asks for a routine of its own
 * signature; the address stored in the variable is tried first, then the installed finder. When
 * neither gives a routine of that form, a run error is raised and, if that returns, the call
 * yields 0 or an empty text. The finder is one pointer for the whole process, so it must be set
 * before any call that depends on it.
 */
#include "lang/BuiltinFunctionCalls.h"

#include <variant>

#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

BuiltinRoutineFinder g_finder = nullptr;

template <class Routine>
Routine RoutineOfForm(const CVariable* function) {
  // A routine of another form counts as none here, so calling a two-argument function through
  // CallFunction1 raises the error instead of passing the wrong arguments.
  BuiltinRoutine routine = ResolveBuiltinRoutine(function);
  if (const Routine* typed = std::get_if<Routine>(&routine)) return *typed;
  RaiseFunctionNotAvailable(function);
  return nullptr;
}

}  // namespace

void SetBuiltinRoutineFinder(BuiltinRoutineFinder finder) { g_finder = finder; }

BuiltinRoutine ResolveBuiltinRoutine(const CVariable* function) {
  BuiltinRoutine routine = BuiltinRoutineOf(function);
  // The finder is asked only when the variable yields no routine, so it cannot override a stored
  // one.
  if (!std::holds_alternative<std::monostate>(routine) || !function || !g_finder) return routine;
  BuiltinRoutine own = g_finder(function->m_iFunctionId);
  // Only a routine of the variable's own call form may stand in.
  const bool formMatches =
      (function->m_nKind == tok::FUNCTIONSTR && std::holds_alternative<BuiltinTextRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION0 && std::holds_alternative<BuiltinNoArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION && std::holds_alternative<BuiltinOneArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION_INT && std::holds_alternative<BuiltinIntRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION2 && std::holds_alternative<BuiltinTwoArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION3 && std::holds_alternative<BuiltinThreeArgRoutine>(own));
  // On a mismatch the empty variant is returned, which RoutineOfForm turns into the run error.
  return formMatches ? own : BuiltinRoutine{};
}

void RaiseFunctionNotAvailable(const CVariable* function) {
  const std::string name = function ? function->GetName() : std::string("?");
  RaiseError("%s() function is not available", name.c_str());
}

std::string CallTextFunction(const CVariable* function) {
  auto routine = RoutineOfForm<BuiltinTextRoutine>(function);
  return routine ? routine() : std::string();
}

double CallFunction0(const CVariable* function) {
  auto routine = RoutineOfForm<BuiltinNoArgRoutine>(function);
  return routine ? routine() : 0.0;
}

double CallFunction1(const CVariable* function, double x) {
  auto routine = RoutineOfForm<BuiltinOneArgRoutine>(function);
  return routine ? routine(x) : 0.0;
}

double CallFunctionInt(const CVariable* function, std::int32_t x) {
  auto routine = RoutineOfForm<BuiltinIntRoutine>(function);
  return routine ? routine(x) : 0.0;
}

double CallFunction2(const CVariable* function, double x, double a) {
  auto routine = RoutineOfForm<BuiltinTwoArgRoutine>(function);
  return routine ? routine(x, a) : 0.0;
}

double CallFunction3(const CVariable* function, double x, double a, double b) {
  auto routine = RoutineOfForm<BuiltinThreeArgRoutine>(function);
  return routine ? routine(x, a, b) : 0.0;
}
