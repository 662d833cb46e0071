/*
 * Passes a group's axis names down through its books, describes its contents as text and frees its
 * cached slices on destruction. An axis name set here goes to each registered book, which hands it
 * on to its own sheets. The spare name is process-wide, so setting it through one group changes it
 * for all.
 */
#include "matrix/Table4D.h"

#include "util/StringArrayFields.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

std::string& C4DTable::SpareName() {
  static std::string spare;
  return spare;
}

C4DTable::C4DTable(CSymbolHouse* owningHouse) : TableOfChildren(2, owningHouse) {
  RegisterTableHooks<C4DTable>(tok::C4DTABLE_NAME);
}

// The cached slices go in the body, while the group's own maps and item lists still exist.
C4DTable::~C4DTable() {
  // A book that detaches itself on destruction changes nothing here.
  DeleteChildren(m_mapSlices);
}

void C4DTable::SetAxisName(int axis, std::string_view text) {
  // An empty text stops here: only the group's own name is cleared, and books and sheets keep
  // theirs.
  if (!text.empty())
    for (C3DTable* book : RegisteredBooks()) book->SetAxisName(axis, text);
  if (axis >= 0 && axis < 4)
    m_strAxisNames[static_cast<std::size_t>(axis)] = std::string(text);
  else
    SpareName() = std::string(text);
}

std::string C4DTable::GetInfoText() const {
  const std::string own = m_pOwnVariable ? m_pOwnVariable->GetName() : m_strName;
  const std::string groupText = LoadResourceString(5312);
  const std::string childText = LoadResourceString(5313);
  const int n = static_cast<int>(m_mapChildVariables.size());
  const int m = static_cast<int>(m_aItems[3].size());
  std::string text;
  if (n == m)
    text = FormatText("%s: %s [%d %s]", own.c_str(), groupText.c_str(), n, childText.c_str());
  else
    text = FormatText("%s: %s [unconsistent number (%d <> %d) of %s]", own.c_str(),
                       groupText.c_str(), n, m, childText.c_str());
  // The list follows the item order but runs over the number of child variables: with 2 variables
  // and 3 items the heading shows 2 <> 3 and the first two items are listed.
  for (int i = 0; i < n; ++i) {
    const std::string key = TableChildKey(ItemName(m_aItems[3], i));
    CVariable* variable = FindChildVariable(key);
    if (variable && variable->HasValue())
      text += FormatText("\n %s: [%s] [%s]", childText.c_str(), key.c_str(),
                          variable->GetName().c_str());
    else
      text += FormatText("\n %s: [%s] [Not Found (Error!)]", childText.c_str(), key.c_str());
  }
  return text;
}
