/*
 * Orders the rows of a variable list or of the report list by one column. Both sorts first compute
 * the keys of the rows once, then sort the keys (or indices into them) stably and write the rows
 * back in that order. The variable sort takes its texts from the functions that supply the list's
 * texts, so the order follows what the user sees, apart from the completion list's kind column,
 * which has a sort text of its own.
 */
#include "panes/logic/VariableListSort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "matrix/Matrix.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/TextCase.h"

namespace {

// One row with its keys, filled once before sorting; a numeric sort fills only number, a text sort
// only key and name.
struct RowKey {
  std::string key;        // collation key of the column text
  std::string name;       // the name without case, for ties
  long long number = 0;   // the order column
  CVariable* row = nullptr;
};

// The completion list's kind words; two matrices compare by their sizes too.
std::string CompletionSortText(const CVariable* v, int column, const ListTextSettings& settings) {
  if (column == 0) return v->GetName();
  if (column == 1) {
    std::string word = CompletionKindWord(v->m_nKind);
    // A 3 by 12 matrix adds 3 * 1000 + 12, so its kind word is followed by "3012".
    if (IsMatrixKind(v->m_nKind) && v->HasValue() && v->GetMatrix())
      word += std::to_string(static_cast<long long>(v->GetMatrix()->rows()) * 1000 + v->GetMatrix()->cols());
    return word;
  }
  return CompletionListText(v, 2, settings);
}

std::string ColumnText(const CVariable* v, int mode, int column, const ListTextSettings& settings) {
  switch (mode) {
    case kListModel: return ModelListText(v, column, settings);
    case kListCompletion: return CompletionSortText(v, column, settings);
    default: return DataListText(v, column, settings);
  }
}

}  // namespace

std::string CollationKey(const std::string& text) {
  // With a null buffer and size 0 strxfrm writes nothing and returns the length the key needs,
  // without its terminator.
  const std::size_t size = std::strxfrm(nullptr, text.c_str(), 0);
  // One more character than the key, as the second call writes a terminating zero too; the resize
  // below drops it.
  std::string key(size + 1, '\0');
  std::strxfrm(key.data(), text.c_str(), key.size());
  key.resize(size);
  return key;
}

void SortVariableRows(std::vector<CVariable*>& rows, int mode, int column, bool ascending,
                      const ListTextSettings& settings) {
  const bool byNumber = (mode == kListProject || mode == kListResultVariables) && column == 2;
  std::vector<RowKey> keys(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RowKey& k = keys[i];
    k.row = rows[i];
    // A null row keeps empty keys and is never read; it takes no part in the sort.
    if (!k.row) continue;
    if (byNumber) {
      k.number = k.row->m_iListItem;
    } else {
      k.key = CollationKey(ColumnText(k.row, mode, column, settings));
      k.name = UpperAscii(k.row->GetName());
    }
  }
  // Rows that are no variable compare equal to everything: they go last,
  // where a stable sort keeps them in order.
  auto less = [byNumber](const RowKey& a, const RowKey& b) {
    if (!a.row || !b.row) return false;
    if (byNumber) return a.number < b.number;
    const int c = a.key.compare(b.key);
    if (c != 0) return c < 0;
    return a.name < b.name;
  };
  std::stable_partition(keys.begin(), keys.end(), [](const RowKey& k) { return k.row != nullptr; });
  // Both sorts stop at the first null row, so null rows end up last in descending order too.
  const auto valid = std::find_if(keys.begin(), keys.end(), [](const RowKey& k) { return !k.row; });
  // Descending swaps the arguments instead of negating the result: equal rows must compare false
  // both ways for the sort to be valid.
  if (ascending)
    std::stable_sort(keys.begin(), valid, less);
  else
    std::stable_sort(keys.begin(), valid, [&less](const RowKey& a, const RowKey& b) { return less(b, a); });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keys[i].row;
}

void SortReportRows(std::vector<std::string>& rows, int column, bool ascending) {
  std::vector<ReportRow> parsed(rows.size());
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) parsed[i] = ParseReportRowText(rows[i]);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Compares indices, so the parsed fields and the stored texts stay matched while only order is
  // rearranged.
  auto less = [&](std::size_t a, std::size_t b) {
    if (column == 0) return parsed[a].name < parsed[b].name;
    const int x = column == 1 ? parsed[a].number : parsed[a].kind;
    const int y = column == 1 ? parsed[b].number : parsed[b].kind;
    return x < y;
  };
  if (ascending)
    std::stable_sort(order.begin(), order.end(), less);
  else
    std::stable_sort(order.begin(), order.end(), [&less](std::size_t a, std::size_t b) { return less(b, a); });
  std::vector<std::string> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in order, so no text is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}
