#pragma once
// Small helpers shared by the table operations.
#include <string>
#include <string_view>

#include "util/FormatText.h"
#include "util/TextCase.h"

// A table element e after operator op with operand x: 0 adds, 1 subtracts,
// 2 multiplies, 3 divides (as the operand's reciprocal times e), 4 assigns;
// any other op leaves e.
inline double ApplyTableOperator(int op, double e, double x) {
  switch (op) {
    case 0: return e + x;
    case 1: return e - x;
    case 2: return x * e;
    case 3: return (1.0 / x) * e;
    case 4: return x;
    default: return e;
  }
}

// Runs work over a book's or group's children, then drops the table's slice
// cache, also when a child fails half way (the children changed before it
// keep their change).
template <class Table, class Work>
void ThenDropCache(Table& table, Work&& work) {
  try {
    work();
  } catch (...) {
    table.DropSliceCache();
    throw;
  }
  table.DropSliceCache();
}

// Case-insensitive equality of two texts (ASCII letters).
inline bool TableNamesEqual(std::string_view a, std::string_view b) { return EqualIgnoringCase(a, b); }

// The next default name of a class: "Sheet%d", "Book%d" or "Group%d"
// (counter 0, 1 or 2 of the process, incremented before use).
std::string NextTableName(int dimensionIndex);

class C2DTable;
class C3DTable;
class C4DTable;
class CSymbolHouse;
class CVariable;

// Makes table the value of variable, whose kind becomes the table's. A
// different value the variable held is freed first by its old kind (the
// variable owns its value), so an old table leaves its parent as it goes.
void SetTableVariableValue(CVariable* variable, C2DTable* table);
void SetTableVariableValue(CVariable* variable, C3DTable* table);
void SetTableVariableValue(CVariable* variable, C4DTable* table);

// The variable under name in house (upper-cased lookup), created with kind
// when there is none.
CVariable* FindOrCreateTableVariable(CSymbolHouse* house, const std::string& name, int kind);
