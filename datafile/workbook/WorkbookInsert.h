#pragma once
// How the workbook readers enter what they have read into a house: one call
// per variable through InsertVariables, with the standing same-name answers
// of the load.
#include <string_view>

#include "datafile/InsertVariables.h"

using WorkbookSameNameFlags = SameNameFlags;

inline int EnterLoadedValue(CSymbolHouse& house, const DataSource& source, HostHandle tree,
                            WorkbookSameNameFlags& flags, std::string_view name, void*& value, int kind,
                            CVariable** holder = nullptr) {
  return InsertVariables(house, source, tree, flags, name, value, kind, holder);
}
