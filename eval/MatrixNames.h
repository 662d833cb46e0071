#pragma once
// Names in matrix expressions: declarations of matrix variables (with and
// without a period), matrix names (also a derivative's matrix parameter and
// a derivative variable), names read from another data scope, and the `$`
// of table making (subtypes 143 to 148 and 231).
//
// A name read while the time-cut option is on is cut to the program's
// current time period.
class CVariable;
class Matrix;

// Whether the variable's value word holds a matrix it owns (a matrix or a
// parameter matrix); only those are ever read as matrices.
bool HoldsMatrix(const CVariable* variable);
// The variable's matrix, null when it holds none.
Matrix* MatrixOfVariable(const CVariable* variable);
