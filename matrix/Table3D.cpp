/*
 * Passes a book's names down to its sheets, builds its full name and describes its contents as
 * text. Each registered sheet holds its own copy of the axis and book names, so changes have to go
 * through the setters to reach book and sheets together. The parent variable leads up to the
 * group, which loses the book's entry when the book is destroyed.
 */
#include "matrix/Table3D.h"

#include <algorithm>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

C3DTable::C3DTable() : C3DTable(nullptr) {}

C3DTable::C3DTable(CSymbolHouse* owningHouse) : TableOfChildren(1, owningHouse) {
  RegisterTableHooks<C3DTable>(tok::C3DTABLE_NAME);
}

C3DTable::~C3DTable() {
  // A sheet that detaches itself on destruction finds nothing to change here.
  DeleteChildren(m_mapSlices);

  // Found by its variable, as a sheet finds its entry in a book.
  if (C4DTable* group = GetParentGroup()) {
    auto it = group->FindEntryOfChild(m_pOwnVariable, this);
    if (it != group->m_mapChildVariables.end()) group->m_mapChildVariables.erase(it);
  }
}

C4DTable* C3DTable::GetParentGroup() const {
  if (!m_pParentVariable || m_pParentVariable->m_nKind != tok::C4DTABLE_NAME) return nullptr;
  return m_pParentVariable->GetValueAs<C4DTable>();
}

// An empty text clears the name here but leaves the sheets' names as they are. An axis outside 0
// to 3 sets the spare name, in the sheets as well.
void C3DTable::SetAxisName(int axis, std::string_view text) {
  if (!text.empty())
    for (C2DTable* sheet : RegisteredSheets()) sheet->SetAxisName(axis, text);
  if (axis >= 0 && axis < 4)
    m_strAxisNames[static_cast<std::size_t>(axis)] = std::string(text);
  else
    m_strSpareName = std::string(text);
}

// The sheets build their full names from their copy of the book name, so the copies change along
// with it, even to an empty name.
void C3DTable::SetName(std::string_view name) {
  for (C2DTable* sheet : RegisteredSheets()) sheet->SetBookName(name);
  m_strName = std::string(name);
}

std::string C3DTable::GetFullName() {
  m_strGroupName = TrimWhiteSpace(m_strGroupName);
  m_strName = TrimWhiteSpace(m_strName);
  if (!m_strGroupName.empty()) return m_strGroupName + "." + m_strName;
  return m_strName;
}

std::string C3DTable::GetInfoText() const {
  const std::string own = m_pOwnVariable ? m_pOwnVariable->GetName() : m_strName;
  const std::string bookText = LoadResourceString(5311);
  const std::string childText = LoadResourceString(5313);
  const int n = static_cast<int>(m_mapChildVariables.size());
  const int m = static_cast<int>(m_aItems[2].size());
  // The larger count drives the list, so a surplus on either side shows: 2 variables and 3 items
  // give three lines. With 3 variables and 2 items the third pass looks up an empty key, as
  // ItemName yields "" past the end.
  const int k = std::max(n, m);
  std::string text;
  if (n != m)
    text = FormatText("%s: %s [Unconsistent number (%d <> %d ) of %s]", own.c_str(),
                       bookText.c_str(), n, m, childText.c_str());
  else if (m_pParentVariable)
    text = FormatText("%s: %s [%d %s, %s%s]\n", own.c_str(), bookText.c_str(), k,
                       childText.c_str(), LoadResourceString(5314).c_str(),
                       m_pParentVariable->GetName().c_str());
  else
    text = FormatText("%s: %s [%d %s]\n", own.c_str(), bookText.c_str(), k, childText.c_str());
  for (int i = 0; i < k; ++i) {
    const std::string key = TableChildKey(ItemName(m_aItems[2], i));
    CVariable* variable = FindChildVariable(key);
    // A child variable that is listed but holds no value is reported as not found too.
    if (variable && variable->HasValue())
      text += FormatText("\n %s: [%s] [%s]", childText.c_str(), key.c_str(),
                          variable->GetName().c_str());
    else
      text += FormatText("\n %s: [%s] [Not Found (Error!)]", childText.c_str(), key.c_str());
  }
  return text;
}
