#pragma once
// The language's fixed vocabulary in one symbol house, the key-word house:
// the key words with their parser tokens, the named constants with their
// integer values and the built-in functions with their call forms
// (lang/BuiltinFunctions.h). The house is filled once and read-only
// afterwards; the scanner classifies every single word by it.
#include <cstdint>
#include <string_view>

class CSymbolHouse;
class CVariable;

// One key word: its parser token and its spelling as stored (for display).
struct KeywordRow {
  std::int32_t token;
  const char* spelling;
};

// One named constant: its value and its name.
struct NamedConstantRow {
  std::int32_t value;
  const char* name;
};

// The tables; each ends with a row of zeros.
const KeywordRow* KeywordTable();
const NamedConstantRow* NamedConstantTable();

// Declares every key word, then every named constant, then the built-in
// function groups in their registration order. A name declared a second
// time keeps one entry.
void FillKeyWordHouse(CSymbolHouse& house);

// The process-wide key-word house, filled at its first use (the
// application's start-up uses it before any compile).
CSymbolHouse& KeyWordHouse();

// The entry of the key-word house spelled word (any letter case), or null.
// Only the house itself is searched: never a parent or a paused run's house.
CVariable* FindKeyWordEntry(std::string_view word);
