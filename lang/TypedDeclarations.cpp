// Typed declarations while parsing: the kind rule and its application to
// the current environment's own house.
#include "lang/TypedDeclarations.h"

#include "lang/Environment.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The kind named by a type key word; 0 for PARAM (decided by the current
// kind) and for codes that are no type key word.
int PlainKindOfType(int typeCode) {
  switch (typeCode) {
    case tok::MATRIX: return tok::MATRIX_NAME;
    case tok::SCALAR: return tok::SCALAR_NAME;
    case tok::STRING: return tok::STRING_NAME;
    case tok::TABLE2D: return tok::C2DTABLE_NAME;
    case tok::TABLE3D: return tok::C3DTABLE_NAME;
    case tok::TABLE4D: return tok::C4DTABLE_NAME;
    default: return 0;
  }
}

}  // namespace

int ArrayFormOfKind(int kind) {
  switch (kind) {
    case tok::MATRIX_NAME: return tok::ARRAY_MATRIX_NAME;
    case tok::SCALAR_NAME: return tok::ARRAY_SCALAR_NAME;
    case tok::STRING_NAME: return tok::ARRAY_STRING_NAME;
    case tok::C2DTABLE_NAME: return tok::ARRAY_C2DTABLE_NAME;
    case tok::C3DTABLE_NAME: return tok::ARRAY_C3DTABLE_NAME;
    case tok::C4DTABLE_NAME: return tok::ARRAY_C4DTABLE_NAME;
    default: return 0;
  }
}

int TypedDeclarationKind(int typeCode, int currentKind) {
  int declared = PlainKindOfType(typeCode);
  if (typeCode == tok::PARAM)
    declared = currentKind == tok::MATRIX_NAME || currentKind == tok::PARAM_MATRIX_NAME
                   ? tok::PARAM_MATRIX_NAME
                   : tok::PARAM_SCALAR_NAME;
  if (declared == 0) return currentKind;

  const int arrayForm = ArrayFormOfKind(declared);
  // A name nothing has declared yet, or an array whose element kind is open.
  if (currentKind == tok::BLANK_NAME || currentKind == tok::ARRAY_NAME)
    return currentKind == tok::ARRAY_NAME && arrayForm ? arrayForm : declared;
  if (arrayForm) return currentKind == declared || currentKind == arrayForm ? currentKind : 0;
  if (declared == tok::PARAM_SCALAR_NAME)
    return currentKind == tok::PARAM_SCALAR_NAME || currentKind == tok::ARRAY_PARAM_SCALAR_NAME
               ? tok::PARAM_SCALAR_NAME
               : 0;
  // PARAM_MATRIX_NAME
  return currentKind == tok::PARAM_MATRIX_NAME || currentKind == tok::MATRIX_NAME ? tok::PARAM_MATRIX_NAME
                                                                                   : 0;
}

// The PARAM bookkeeping and the declaration in the own house (which updates
// the variable wherever the house's lookup finds it).
int CEnvironment::DeclareTypedName(int typeCode, CVariable* variable) {
  if (!variable || !m_pHouse) return 0;
  if (typeCode == tok::PARAM) {
    m_bParametersDeclared = 1;
    m_ParameterList.push_back(variable);
  }
  const int kind = TypedDeclarationKind(typeCode, variable->m_nKind);
  if (kind == 0) return 0;
  m_pHouse->DeclareVariable(variable->GetName(), kind);
  return 1;
}
