#pragma once
// Which variables a list command takes from the rows: the helpers collect
// from the selected rows (in list order) or from all rows. A row that holds
// no variable ends a collection with nothing.
#include <string>
#include <vector>

class CVariable;
class ModelRecord;

struct ListPicks {
  std::vector<CVariable*> variables;
  std::vector<std::string> names;  // filled by CollectSelectedVariables only
  bool Any() const { return !variables.empty(); }
};

// Matrices (and parameter matrices) while no scalar was picked; scalars,
// when asked for, while no matrix was picked; a regression equation, when
// asked for, only as the very first pick, which then ends the walk.
bool CollectSelectedVariables(const std::vector<CVariable*>& selected, bool withScalars, bool withEquations,
                              ListPicks& picks);

// Matrices of the rows: of the model when one is given (and not all asked
// for), else every one with all, else the dated ones (timeSeries) or the
// undated ones.
bool CollectMatrices(const std::vector<CVariable*>& rows, bool timeSeries, const ModelRecord* model, bool all,
                     ListPicks& picks);

// What a collection does with child tables (a sheet of a book, a book of
// a group): keeps them, leaves every one out, or leaves out those whose
// parent table is among the rows (the others come after the other picks).
enum class ChildTableRule { kKeep, kSkipAll, kSkipWhenParentListed };

// Variables of a kind (-1 every row; a 2-D table kind any table).
bool CollectOfKind(const std::vector<CVariable*>& rows, int kind, ChildTableRule children, ListPicks& picks);

// The table variable above a child table (a sheet's book, a book's group),
// or null.
CVariable* ParentTableVariable(const CVariable* variable);

// "a, b, c": the names of the picks.
std::string JoinedNames(const std::vector<CVariable*>& variables);

// The statement the checked and selected rows make for the regression
// window: P + " " + S + " " + Y + " = " + X + ";", X the selected matrices'
// names joined by ", ".
std::string RegressionStatementText(const std::string& period, const std::string& secondBox,
                                    const std::string& checkedName,
                                    const std::vector<CVariable*>& selectedRows);
