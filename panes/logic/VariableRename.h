#pragma once
// Renaming a variable of a house from a pane: the new name is trimmed; an
// empty name, or the present one in another case, changes nothing and
// succeeds; a name the house holds for another variable is refused (after
// "<name> already existing" when report is set).
#include <string>

class CVariable;

// 1 when the name stands (changed or not), 0 when refused.
int RenameHouseVariable(CVariable* variable, const std::string& newName, bool report);
