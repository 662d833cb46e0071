#pragma once
// The comma lists of a regression statement (regressors, instruments) are
// run item by item: the comma operator joins its operands over the union of
// their periods and fills the points an operand lacks with zeros, which a
// lagged item such as z(-1) would bring into the sample as data.
#include <vector>

class CEnvironment;
class Matrix;
struct ProgramNode;

// The items of a comma list, left to right (the joins group to the left).
void CollectListItems(ProgramNode* node, std::vector<ProgramNode*>& items);

// The items of the list run one by one and joined side by side over their
// common period (over the fewest rows when undated); a temporary of the
// environment. Null after an error that returned.
Matrix* RunJoinedList(CEnvironment& env, ProgramNode* list);
