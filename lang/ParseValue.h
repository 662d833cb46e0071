#pragma once
// The semantic value of a grammar symbol: its location plus, by the symbol's
// kind, a pointer (variable, node, text, parser record), a number or a code.
// Values hold no ownership; a production without an action passes its first
// symbol's value up whole.
#include <cstdint>

#include "lang/SourceLocation.h"

class CVariable;
struct ProgramNode;

struct ParseValue {
  void* pointer = nullptr;  // CVariable*, ProgramNode*, const char*, pointer array, RunSubRecord*
  double number = 0.0;      // INTEGER, DOUBLE, type key words (their own code), number_express
  std::int32_t code = 0;    // operator, assignment, axis, restructure and method codes
  SourceLocation location;

  CVariable* variable() const { return static_cast<CVariable*>(pointer); }
  ProgramNode* node() const { return static_cast<ProgramNode*>(pointer); }
  const char* text() const { return static_cast<const char*>(pointer); }
};
