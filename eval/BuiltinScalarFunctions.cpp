#include "eval/BuiltinScalarFunctions.h"

#include <ctime>
#include <type_traits>
#include <variant>

#include "eval/DistributionBuiltins.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kNowId = 24;
constexpr std::int32_t kDateId = 25;

std::tm LocalClock() {
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  localtime_r(&now, &fields);
  return fields;
}

std::string Formatted(const char* format, const std::tm& fields) {
  char buffer[256];
  std::size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
  return std::string(buffer, length);
}

template <class Routine>
Routine RoutineOfForm(const CVariable* function) {
  BuiltinRoutine routine = ResolveBuiltinRoutine(function);
  if (const Routine* typed = std::get_if<Routine>(&routine)) return *typed;
  RaiseFunctionNotAvailable(function);
  return nullptr;
}

}  // namespace

std::string CurrentTimeText() { return Formatted("%X", LocalClock()); }

std::string CurrentDateText() {
  std::tm fields = LocalClock();
  // The day without a leading zero or blank, as a long date writes it.
  return Formatted("%A, %B ", fields) + std::to_string(fields.tm_mday) + Formatted(", %Y", fields);
}

BuiltinRoutine BuiltinScalarRoutine(std::int32_t id) {
  switch (id) {
    case kNowId: return &CurrentTimeText;
    case kDateId: return &CurrentDateText;
    default: return DistributionRoutine(id);
  }
}

BuiltinRoutine ResolveBuiltinRoutine(const CVariable* function) {
  BuiltinRoutine routine = BuiltinRoutineOf(function);
  if (!std::holds_alternative<std::monostate>(routine) || !function) return routine;
  BuiltinRoutine own = BuiltinScalarRoutine(function->m_iFunctionId);
  // Only a routine of the variable's own call form may stand in.
  const bool formMatches =
      (function->m_nKind == tok::FUNCTIONSTR && std::holds_alternative<BuiltinTextRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION0 && std::holds_alternative<BuiltinNoArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION && std::holds_alternative<BuiltinOneArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION_INT && std::holds_alternative<BuiltinIntRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION2 && std::holds_alternative<BuiltinTwoArgRoutine>(own)) ||
      (function->m_nKind == tok::FUNCTION3 && std::holds_alternative<BuiltinThreeArgRoutine>(own));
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
