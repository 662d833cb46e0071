#pragma once
// The sort orders of the variable lists by a clicked column: the texts the
// mode shows compared with the locale's collation (case counts), equal
// texts by their names without case; the order column of the data lists
// by list number; the report list by the fields of its stored texts.
// Keys are built once per sort, so sorting reads each text once.
#include <string>
#include <vector>

#include "panes/logic/VariableListTexts.h"

class CVariable;

// Sorts the rows of a data, model or completion list in place; descending
// is the reverse of ascending (ties keep their names' order reversed too).
void SortVariableRows(std::vector<CVariable*>& rows, int mode, int column, bool ascending,
                      const ListTextSettings& settings);

// Sorts report rows ("name=number=kind"): column 0 by name, byte by byte;
// any other column by the number of that field.
void SortReportRows(std::vector<std::string>& rows, int column, bool ascending);

// The collation key of a text under the process's locale (LC_COLLATE).
std::string CollationKey(const std::string& text);
