#pragma once
// How the workbook readers enter what they have read into a house: one call
// per variable, with the standing same-name answers of the load.
#include <string_view>

#include "host/HostTypes.h"
#include "matrix/DataSource.h"

class CSymbolHouse;
class CVariable;

struct WorkbookSameNameFlags {
  int replaceAll = 0;
  int joinAll = 0;
  int ignoreAll = 0;
  int cancelled = 0;
};

// Enters value (a Matrix* or table pointer by kind; unused for a scalar)
// under name; afterwards value is null, taken or freed. holder receives the
// variable that holds it (for a scalar the variable to store the number
// in), or null. 1 to go on loading, 0 when the load is cancelled.
int EnterLoadedValue(CSymbolHouse& house, const DataSource& source, HostHandle tree,
                     WorkbookSameNameFlags& flags, std::string_view name, void*& value, int kind,
                     CVariable** holder = nullptr);
