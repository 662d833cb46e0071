/*
 * Builds variable names from the items selected on the column, sheet and book axes. SelectedNames
 * reduces each axis to its cut item names, and GenerationNames joins every combination with the
 * appended texts. The row axis takes no part in the names; the summaries only format counts.
 */
#include "windows/logic/data/VariableNames.h"

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"

int GenerationAxis::SelectedCount() const {
  int n = 0;
  for (unsigned char f : flags)
    if (f) ++n;
  return n;
}

std::string GenerationItemName(const std::string& item, const std::string& separator) {
  const std::string name = TrimWhiteSpace(GetArrayField({item}, 0, 0));
  if (separator.empty()) return name;
  // The position found in the lowered copy is used on the original, so lowering must not change
  // the length. With separator "_", "Sheet_GDP" gives "GDP", while "GDP_" stays whole.
  const std::size_t at = LowerAscii(name).find(LowerAscii(separator));
  if (at == std::string::npos) return name;
  const std::string rest = name.substr(at + separator.size());
  return rest.empty() ? name : rest;
}

namespace {

// The names of an axis's selected items; one empty name for an axis
// without items, so that the loops over it run once.
std::vector<std::string> SelectedNames(const GenerationAxis& axis, const std::string& separator) {
  // An axis that has items but none selected gives an empty list instead, and then no names are
  // made at all.
  if (axis.items.empty()) return {std::string()};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < axis.items.size(); ++i)
    if (i < axis.flags.size() && axis.flags[i]) names.push_back(GenerationItemName(axis.items[i], separator));
  return names;
}

}  // namespace

std::vector<std::string> GenerationNames(const GenerationSelection& s) {
  const std::vector<std::string> columns = SelectedNames(s.axes[0], s.separator[0]);
  const std::vector<std::string> sheets = SelectedNames(s.axes[2], s.separator[2]);
  const std::vector<std::string> books = SelectedNames(s.axes[3], s.separator[3]);
  std::vector<std::string> names;
  // Columns change fastest and books slowest: columns A, B with books X, Y and no other texts give
  // AX, BX, AY, BY.
  for (const std::string& book : books)
    for (const std::string& sheet : sheets)
      for (const std::string& column : columns)
        names.push_back(s.appended[0] + column + s.appended[1] + s.appended[2] + sheet + s.appended[3] + book +
                        s.appended[4]);
  return names;
}

std::string AxisSummary(int axis, const GenerationAxis& a) {
  return std::to_string(a.SelectedCount()) + (axis == 1 ? " Rows :" : " Selected :") + a.name;
}

std::string NamesSummary(int names, int rows) {
  return std::to_string(names) + " Variables (" + std::to_string(rows) + " rows each)";
}
