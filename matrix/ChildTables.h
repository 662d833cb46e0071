#pragma once
// The children of a book (sheets) or of a group (books), keyed by
// TableChildKey of their names.
//
// A registered child is kept as its variable in the child-variable map; the
// owner deletes those variables, and with them their tables. A free-standing
// child is kept as a table in the child-table map. The owner's destructor
// calls DeleteChildren before anything else of it goes.
//
// The members are defined in ChildTables.cpp for sheets and books only.
#include <map>
#include <memory>
#include <string>
#include <vector>

class C2DTable;
class CVariable;

template <class Child>
class ChildTables {
 public:
  using VariableMap = std::map<std::string, CVariable*>;
  using TableMap = std::map<std::string, std::unique_ptr<Child>>;
  using SliceMap = std::map<std::string, std::unique_ptr<C2DTable>>;

  VariableMap m_mapChildVariables;  // owned
  TableMap m_mapChildTables;        // free-standing children

  CVariable* FindChildVariable(const std::string& key) const;

  // The entry of the child whose variable is own or holds table, found by
  // the variable rather than by the key, so that a key left behind by a
  // rename never keeps a pointer to that variable (end() when none).
  typename VariableMap::iterator FindEntryOfChild(const CVariable* own, const void* table);

  // The registered child under key (its variable's table), or null.
  Child* FindRegisteredChild(const std::string& key) const;
  // The child under key: the child-variable map, else the child-table map.
  Child* FindChild(const std::string& key) const;
  // Registered children whose key is not empty and whose variable holds a table.
  std::vector<Child*> RegisteredChildren() const;
  // Every child: the registered ones, then the free-standing ones.
  std::vector<Child*> AllChildren() const;

 protected:
  ChildTables() = default;
  ~ChildTables() = default;
  ChildTables(const ChildTables&) = delete;
  ChildTables& operator=(const ChildTables&) = delete;

  // Keeps child under key: as its variable when that variable holds it,
  // else as a free-standing table.
  void AdoptChild(const std::string& key, std::unique_ptr<Child> child);
  // Empties both maps and slices before any child goes, so that a child
  // detaching itself on destruction finds nothing to change; then deletes
  // the child variables, the slices and the child tables, in that order.
  void DeleteChildren(SliceMap& slices);
};
