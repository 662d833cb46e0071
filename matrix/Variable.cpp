/*
 * Frees the values of variables according to their kind, either directly for the kinds built in
 * here or through hooks that other classes register. Registration fills one table indexed by token
 * code, and freeing a value looks its hook up there.
 */
#include "matrix/Variable.h"

#include <array>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"

namespace {

// Hooks by kind for the named-token range; kinds outside it have none.
using HookTable = std::array<VariableValueHooks, tok::kLastNamedToken - tok::kFirstNamedToken + 1>;

HookTable& Hooks() {
  // Built on first use, so other sources can register during their static initialization, whatever
  // order they run in.
  static HookTable table{};
  return table;
}

bool InHookRange(int kind) { return kind >= tok::kFirstNamedToken && kind <= tok::kLastNamedToken; }

// Kinds whose values this library frees itself.
bool HasBuiltInOwnership(int kind) {
  // Keep this list in step with the cases of DestroyValue: a kind named here has its registration
  // ignored.
  switch (kind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME:
    case tok::DATA_SCOPE_NAME:
    case tok::SET_NAME:
    case tok::STRING_ARRAY_NAME:
    case tok::GROUP_NAME:
    case tok::TIME_PERIOD_NAME:
    case tok::TIME_NAME:
      return true;
    default:
      return false;
  }
}

// Frees a value word that a variable of kind holds.
void DestroyValue(int kind, const VariableValue& value) {
  // For a scalar kind these bytes are a double, not an address. Such a kind must not get a destroy
  // hook, which would receive them as a pointer.
  void* pointer = value.AsPointer();
  if (!pointer) return;
  switch (kind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME:
      delete static_cast<Matrix*>(pointer);
      return;
    case tok::DATA_SCOPE_NAME:
      delete static_cast<DataScope*>(pointer);
      return;
    case tok::SET_NAME:
      delete static_cast<SetValue*>(pointer);
      return;
    case tok::STRING_ARRAY_NAME:
      delete static_cast<std::vector<std::string>*>(pointer);
      return;
    case tok::GROUP_NAME:
      // The entries belong to the environment whose parser made them.
      delete static_cast<GroupValue*>(pointer);
      return;
    case tok::TIME_PERIOD_NAME:
    case tok::TIME_NAME:
      delete static_cast<TimePeriod*>(pointer);
      return;
    default:
      if (const VariableValueHooks* hooks = FindVariableValueHooks(kind); hooks && hooks->destroy)
        hooks->destroy(pointer);
      return;
  }
}

}  // namespace

void RegisterVariableValueHooks(int kind, VariableValueHooks hooks) {
  if (!InHookRange(kind) || HasBuiltInOwnership(kind)) return;
  Hooks()[kind - tok::kFirstNamedToken] = hooks;
}

const VariableValueHooks* FindVariableValueHooks(int kind) {
  if (!InHookRange(kind)) return nullptr;
  const VariableValueHooks& hooks = Hooks()[kind - tok::kFirstNamedToken];
  // Registering a pair of null hooks therefore undoes an earlier registration.
  if (!hooks.destroy && !hooks.attach) return nullptr;
  return &hooks;
}

CVariable::CVariable() = default;

CVariable::~CVariable() {
  FreeValue();
  m_pSecondMatrix.reset();
  if (m_pOwner) m_pOwner->ForgetVariable(this);
}

void CVariable::FreeValue() {
  // The word and the lent flag are cleared before the value is destroyed, so a destroy hook that
  // looks back at this variable finds it empty.
  VariableValue old = m_Value;
  const bool lent = m_bValueLent;
  m_Value = VariableValue();
  m_bValueLent = false;
  if (!lent) DestroyValue(m_nKind, old);
}
