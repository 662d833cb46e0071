#pragma once
// Which variables of a save list the data-file writers write.
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

// A variable with something to write. A scalar always has its number, zero
// included: its value word being zero does not mean it has no value.
inline bool HasValueToSave(const CVariable* variable) {
  return variable && (variable->m_nKind == tok::SCALAR_NAME || variable->HasValue());
}
