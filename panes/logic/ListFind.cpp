/*
 * Searches list rows by name and by the texts inside each variable. FindItemFrom does the single
 * forward pass; FindNextItem adds the wrap to the top, and FindAllItems calls it again from the
 * row after each hit. Contains applies the case and whole-word options alike to names and inside
 * texts.
 */
#include "panes/logic/ListFind.h"

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"

namespace {

// An empty needle is found in every text, except as a whole word, where it matches nothing.
// Without match case both sides are folded as ASCII.
bool Contains(const std::string& haystack, const std::string& needle, const FindOptions& o) {
  if (o.wholeWord) return WordListContains(haystack, needle, o.matchCase);
  if (o.matchCase) return haystack.find(needle) != std::string::npos;
  return UpperAscii(haystack).find(UpperAscii(needle)) != std::string::npos;
}

// The texts held inside a variable, each list joined into one text.
std::vector<std::string> InsideTexts(const CVariable* v) {
  switch (v->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      const Matrix* m = v->GetMatrix();
      if (!m || !m->labels()) return {};
      return {JoinArrayStrings(m->labels()->m_ColumnTexts), JoinArrayStrings(m->labels()->m_RowNames)};
    }
    case tok::C2DTABLE_NAME: {
      const auto* t = v->GetValueAs<C2DTable>();
      return {JoinArrayStrings(t->m_aItems[0]), JoinArrayStrings(t->m_aItems[1])};
    }
    case tok::C3DTABLE_NAME:
      return {JoinArrayStrings(v->GetValueAs<C3DTable>()->m_aItems[2])};
    case tok::C4DTABLE_NAME:
      return {JoinArrayStrings(v->GetValueAs<C4DTable>()->m_aItems[3])};
    default:
      return {};
  }
}

// Trailing blanks and breaks go first, so no ", " hangs at the end. Each remaining tab or break
// becomes its own ", ", so a CR LF pair inside the text gives two.
std::string OneLineInsideText(std::string text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  std::string out;
  for (char c : text) {
    if (c == '\t' || c == '\r' || c == '\n')
      out += ", ";
    else
      out += c;
  }
  return out;
}

}  // namespace

// Neighbouring separators make empty pieces, which are skipped: "GDP, CPI" is cut into "GDP", an
// empty piece and "CPI". A word that itself contains a blank or comma cannot match.
bool WordListContains(const std::string& text, const std::string& word, bool matchCase) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find_first_of(" ,\t\r\n", i);
    const std::string_view piece(text.data() + i, (end == std::string::npos ? text.size() : end) - i);
    if (!piece.empty() && (matchCase ? piece == word : EqualIgnoringCase(piece, word))) return true;
    if (end == std::string::npos) break;
    i = end + 1;
  }
  return false;
}

FindHit FindItemFrom(const std::vector<CVariable*>& rows, int start, const std::string& text,
                     const FindOptions& options) {
  const int count = static_cast<int>(rows.size());
  if (start < 0 || start >= count) start = 0;
  for (int row = start; row < count; ++row) {
    CVariable* v = rows[static_cast<std::size_t>(row)];
    // Rows without a value are passed over, except scalars, which can still be found by name.
    if (!v || (!v->HasValue() && v->m_nKind != tok::SCALAR_NAME)) continue;
    // A name match wins over the inside texts and leaves insideText empty, which is how callers
    // tell the two apart.
    if (Contains(v->GetName(), text, options)) return {row, v, {}};
    if (options.namesOnly) continue;
    for (const std::string& inside : InsideTexts(v))
      if (Contains(inside, text, options)) return {row, v, inside};
  }
  return {};
}

FindHit FindNextItem(const std::vector<CVariable*>& rows, int firstSelected, const std::string& text,
                     const FindOptions& options) {
  // With five rows and row 1 selected, rows 2 to 4 are searched, then 0 to 4, so the selected row
  // can be found again. With row 4 selected the start is 5, which FindItemFrom already takes as 0;
  // the size test avoids a second identical pass.
  const int start = firstSelected < 0 ? 0 : firstSelected + 1;
  FindHit hit = FindItemFrom(rows, start, text, options);
  if (!hit.variable && start > 0 && start < static_cast<int>(rows.size())) hit = FindItemFrom(rows, 0, text, options);
  return hit;
}

std::vector<std::string> FindAllItems(const std::vector<CVariable*>& rows, const std::string& text,
                                      const FindOptions& options) {
  std::vector<std::string> lines;
  int row = 0;
  while (row < static_cast<int>(rows.size())) {
    const FindHit hit = FindItemFrom(rows, row, text, options);
    // A hit before the asked row would mean the search had started over, and the loop would not
    // end.
    if (!hit.variable || hit.row < row) break;
    const std::string inside = OneLineInsideText(hit.insideText);
    // The number shown is the variable's own m_iListItem, not the row index of the search.
    lines.push_back("  (Data List, No=" + std::to_string(hit.variable->m_iListItem) +
                    ") Variable Name =" + hit.variable->GetName() + " " +
                    (inside.empty() ? std::string() : " ,Found Inside=") + inside + "\r\n");
    row = hit.row + 1;
  }
  return lines;
}
