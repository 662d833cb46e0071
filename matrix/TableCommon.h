#pragma once
// What sheets, books and groups hold alike: their flags, their name and the
// names of the four axes, one item list per axis of their own, their place
// in a symbol house, and the token that handles of derived tables watch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "matrix/MatrixLabels.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

class CSymbolHouse;
class CVariable;

template <std::size_t ItemAxes>
class TableCommon {
 public:
  std::int32_t m_bStructureOnly = 0;   // a copy takes the layout and zeros
  std::int32_t m_bTemporary = 1;       // temporary result of an expression
  std::array<CStringArray, ItemAxes> m_aItems;  // column, row, sheet (and book) items
  std::string m_strName;
  std::array<std::string, 4> m_strAxisNames{"Column", "Row", "Sheet", "Book"};
  CSymbolHouse* m_pOwningHouse = nullptr;
  CVariable* m_pOwnVariable = nullptr;

  // Alive while the table lives; handles of derived tables watch it.
  const std::shared_ptr<const int>& LifeToken() const { return m_pLifeToken; }

 protected:
  // dimensionIndex 0, 1 or 2 names the table "Sheet%d", "Book%d" or
  // "Group%d" with the next number of its class.
  TableCommon(int dimensionIndex, CSymbolHouse* owningHouse)
      : m_strName(NextTableName(dimensionIndex)), m_pOwningHouse(owningHouse) {}
  ~TableCommon() = default;
  TableCommon(const TableCommon&) = delete;
  TableCommon& operator=(const TableCommon&) = delete;

 private:
  std::shared_ptr<const int> m_pLifeToken = std::make_shared<const int>(0);
};

// A variable of kind owns its table of class Table and is its own
// variable. Registered again by every constructor, so that the hooks stand
// whenever a variable can come to hold a table of the class.
template <class Table>
void RegisterTableHooks(int kind) {
  RegisterVariableValueHooks(
      kind, {[](void* value) { delete static_cast<Table*>(value); },
             [](void* value, CVariable* variable) { static_cast<Table*>(value)->m_pOwnVariable = variable; }});
}
