#pragma once
// Renaming of table variables for the item operations, and the moving of
// one item within an item list.
#include <string_view>

#include "matrix/MatrixLabels.h"

class CVariable;

// Renames a table's variable in the house that holds it. The new name is
// trimmed; an empty name, or the present one ignoring case, changes nothing
// and gives 1. A name another variable has gives 0, after a message box
// "<name> already existing" when report is not 0. Otherwise 1.
int RenameTableVariable(CVariable* variable, std::string_view newName, int report);

// Moves item index by offset places (negative toward the start); the moved
// item becomes one line. A target place outside the list changes nothing.
void MoveArrayItem(CStringArray* items, int index, int offset);
