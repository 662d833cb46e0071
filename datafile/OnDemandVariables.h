#pragma once
// Variables built on demand in the house of a result document: a name that
// several forecast models of the source environment define is shown as one
// matrix holding every model's series side by side, each column tagged with
// its model.
#include <string_view>

class CEnvironment;
class CSymbolHouse;
class CVariable;

// The variable of name among the forecast models of env: null when none
// defines it, that model's own variable when one does, else the on-demand
// variable of house that holds all of them. Null without env or while env
// simulates.
CVariable* LoadVariableOnDemand(CSymbolHouse& house, std::string_view name, CEnvironment* env);

// The on-demand variable of name: one that has a value is kept; else a new
// empty matrix variable of house's on-demand map.
CVariable* CreateOnDemandVariable(CSymbolHouse& house, std::string_view name);
