#include "matrix/AttributeTitles.h"

#include <algorithm>

#include "util/TextCase.h"
#include "host/Host.h"
#include "host/HostTypes.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"

namespace {

}  // namespace

std::string MapAttributeKeyword(std::string_view title) {
  if (EqualIgnoringCase(title, "note")) return LoadResourceString(kTitleNote);
  if (EqualIgnoringCase(title, "unit")) return LoadResourceString(kTitleUnit);
  if (EqualIgnoringCase(title, "source")) return LoadResourceString(kTitleSource);
  return std::string(title);
}

int CSymbolHouse::FindAttributeColumn(std::string_view title) const {
  const std::string wanted = MapAttributeKeyword(title);
  for (std::size_t i = 0; i < m_aAttributeTitles.size(); ++i)
    if (EqualIgnoringCase(m_aAttributeTitles[i], wanted)) return static_cast<int>(i);
  return -1;
}

int CSymbolHouse::AddAttributeColumn(std::string_view title) {
  const std::string wanted = MapAttributeKeyword(title);
  if (wanted.empty()) return -1;
  if (const int found = FindAttributeColumn(wanted); found >= 0) return found;
  if (m_aAttributeTitles.empty()) {
    for (int id : {kTitleVariableName, kTitleNote, kTitleEquation, kTitleFile})
      m_aAttributeTitles.push_back(LoadResourceString(id));
    if (const int found = FindAttributeColumn(wanted); found >= 0) return found;
  }
  // Added attributes keep their order between the note and the equation;
  // a list of fewer than two titles takes the new one first.
  const int index = std::max(0, static_cast<int>(m_aAttributeTitles.size()) - 2);
  m_aAttributeTitles.insert(m_aAttributeTitles.begin() + index, wanted);
  if (!m_pParent) {
    // The project's house: its variable list shows one column per title.
    Host().GetOrOpenPane(kPaneVariableList);
    Host().ListAddAttributeColumn(wanted, index);
  }
  return index;
}

void CSymbolHouse::AddNoteAndUnitColumns() {
  AddAttributeColumn(LoadResourceString(kTitleNote));
  AddAttributeColumn("Unit");
}
