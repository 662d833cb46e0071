#pragma once
// Making tables: sheets around matrices, books of matrix sheets, and the
// private copy of a project table that a running program changes.
#include <string_view>

class C2DTable;
class CSymbolHouse;
class CVariable;
class Matrix;

// A new sheet around matrix (not copied, not owned: the matrix-shared flag
// is 1) with house as its owning house. Dated matrices get their time
// points as row items.
C2DTable* MakeC2DTableFromMatrix(CSymbolHouse* house, Matrix* matrix, std::string_view name);

// Adds a sheet made from matrix to the book that bookVariable holds (making
// the book when there is none) and registers it as book.sheet; returns 1.
int AddMatrixSheetToC3DTable(CSymbolHouse* house, CVariable* bookVariable, Matrix* matrix,
                             std::string_view sheetName);

// The variable of name in house, filled on first use with a registered copy
// of the table of that name in house's parent. Raises "%s has no value"
// (mustHaveValue, no source value) and "%s is not same type variable".
CVariable* CopyTableVariable(CSymbolHouse* house, std::string_view name, int kind,
                             int mustHaveValue);
