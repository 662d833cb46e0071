#include "matrix/AttributeTitles.h"

#include <algorithm>

#include "host/Host.h"
#include "host/HostTypes.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Titles compare without regard to the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

}  // namespace

std::string MapAttributeKeyword(std::string_view title) {
  if (EqualsIgnoringCase(title, "note")) return LoadResourceString(kTitleNote);
  if (EqualsIgnoringCase(title, "unit")) return LoadResourceString(kTitleUnit);
  if (EqualsIgnoringCase(title, "source")) return LoadResourceString(kTitleSource);
  return std::string(title);
}

int CSymbolHouse::FindAttributeColumn(std::string_view title) const {
  const std::string wanted = MapAttributeKeyword(title);
  for (std::size_t i = 0; i < m_aAttributeTitles.size(); ++i)
    if (EqualsIgnoringCase(m_aAttributeTitles[i], wanted)) return static_cast<int>(i);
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
