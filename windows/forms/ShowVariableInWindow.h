#pragma once
// Shows a variable where the workbench shows variables of its kind: a
// matrix, a scalar or a table in the data sheet and its chart (the
// information frame's, else the data window's, opened when needed); an
// estimated equation in the regression window.
class CVariable;

// False when the variable has no value or its kind has no window.
bool ShowVariableInWindow(CVariable* variable);
