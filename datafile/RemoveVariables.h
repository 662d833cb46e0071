#pragma once
// Removing variables from a symbol house and from the panes that show them:
// a released data file's variables, or a variable a load replaces. Tables
// go child by child, a book or group going when its last child has gone.
#include "host/HostTypes.h"

class CSymbolHouse;
class CVariable;

// Removes the variable by kind; its own tree node is left to the caller for
// matrices and scalars. Always 1.
int RemoveVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable);
int RemoveC4DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable);
int RemoveC3DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable);
int RemoveC2DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable);
// Notes the replacement ("被替换了.") and removes the variable. Always 1.
int DiscardReplacedVariable(CSymbolHouse& house, CVariable* variable);
