#pragma once
// A variable that a load replaces goes from the house and the panes, with a
// note in the output bar.
class CSymbolHouse;
class CVariable;

// Notes the replacement ("被替换了.") and removes the variable with its own
// tree node (CSymbolHouse::DeleteVariableWithPanes). Always 1.
int DiscardReplacedVariable(CSymbolHouse& house, CVariable* variable);
