#pragma once
// Variables that runners look up under a parsed variable's name, kept per
// parsed variable while the houses involved keep their names: a statement
// run in a loop looks its names up on the first pass only, and again after
// anything changed what a name of those houses stands for.
#include <array>
#include <cstdint>

#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

// What find() gave for the parsed variable in house, kept while house and
// the house that owns the parsed variable (where a rename would change the
// name looked up) keep their name generations. Each Tag is a table of its
// own, one per thread. A null answer is never kept.
template <class Tag, class Find>
CVariable* FindKept(CSymbolHouse& house, CVariable* parsed, Find find) {
  struct Slot {
    const CVariable* parsed = nullptr;
    const CSymbolHouse* house = nullptr;
    std::uint64_t houseGeneration = 0;
    std::uint64_t ownerGeneration = 0;
    CVariable* found = nullptr;
  };
  static thread_local std::array<Slot, 256> slots{};
  const CSymbolHouse* owner = parsed->m_pOwner;
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(parsed) / alignof(CVariable)) % slots.size()];
  if (owner && slot.parsed == parsed && slot.house == &house && slot.houseGeneration == house.NameGeneration() &&
      slot.ownerGeneration == owner->NameGeneration())
    return slot.found;
  CVariable* found = find();
  if (owner && found) slot = Slot{parsed, &house, house.NameGeneration(), owner->NameGeneration(), found};
  return found;
}
