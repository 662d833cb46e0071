#pragma once
// The table selector's item commands on one axis of a table: moving,
// copying and deleting items with the flags that follow them, the
// statements the calculations show for confirmation, and the calculations
// themselves, which check division by zero and change nothing when the
// table raises an error part way.
#include <string>
#include <vector>

#include "panes/logic/TableSelection.h"

class CVariable;

// The operator texts of statements (" += " ... " = ") and signs ("+=" ...).
std::string OperatorText(int op);

// --- structure (each returns whether the table changed)
// Moves the flagged items one place up or down (nothing when the first,
// resp. last, item is flagged); flags follow their items.
bool MoveTableItems(CVariable* table, int axis, SelectionFlags& flags, bool up);
// Deletes the flagged items; the flags are emptied.
bool DeleteTableItems(CVariable* table, int axis, SelectionFlags& flags);
// Inserts after each flagged item a copy (blank: an empty item); each
// original and its copy are flagged.
bool CopyTableItems(CVariable* table, int axis, SelectionFlags& flags, bool blank);
// Renames an item; 0 when the table refused. The text is trimmed.
int RenameTableItem(CVariable* table, int axis, int item, const std::string& text);

// --- statements for the user to confirm
// Calculation dialog lines ("%s %s %f ;\r\n" ...): kind 0 A op C, kind 1
// B op A, kind 2 A op B, one per flagged item A; none without B for 1, 2.
std::string CalculationStatements(const std::vector<std::string>& items, const SelectionFlags& flags, int kind,
                                  int op, double c, int itemB);
// Operator dialog lines ("\n%s %s %f ;" or "\n%s %s %s ;" with item n).
std::string OperatorStatements(const std::vector<std::string>& items, const SelectionFlags& flags, int op,
                               double c, int itemN);

// --- calculations
enum class CalcOutcome { kDone, kNothing, kZeroDivision, kFailed };
// Each flagged item op= c.
CalcOutcome CalculateWithNumber(CVariable* table, int axis, const SelectionFlags& flags, int op, double c);
// Item b op= each flagged item, in order; a flagged b counts with the
// value it had before the calculation.
CalcOutcome CalculateIntoItem(CVariable* table, int axis, const SelectionFlags& flags, int op, int b);
// Each flagged item op= item b (b with the value it had before).
CalcOutcome CalculateFromItem(CVariable* table, int axis, const SelectionFlags& flags, int op, int b);

// Whether any value of an item is zero (for division by it).
bool ItemHoldsZero(CVariable* table, int axis, int item);
// The number of items of an axis.
int ItemCount(CVariable* table, int axis);
