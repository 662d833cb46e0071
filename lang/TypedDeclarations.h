#pragma once
// The kind rule of typed declarations (MATRIX, SCALAR, STRING, PARAM,
// TABLE2D/3D/4D): which kind a declared name gets, or whether the
// declaration is refused. CEnvironment::DeclareTypedName applies it.

// The kind a declaration with the type key word typeCode gives a name whose
// kind is now currentKind; 0 when the declaration is refused. A type code
// that is no type key word keeps the current kind.
int TypedDeclarationKind(int typeCode, int currentKind);

// The array form of a declarable kind (MATRIX_NAME -> ARRAY_MATRIX_NAME, ...),
// or 0 when the kind has none.
int ArrayFormOfKind(int kind);
