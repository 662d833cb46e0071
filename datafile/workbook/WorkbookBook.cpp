/*
 * Keeps a sheet's filled cells in a map ordered by key (row * 256 + column) and answers lookups
 * from it. Changes to single cells go through Slot or Erase, which drop the flat index and its
 * hint; Cell builds the index again after enough lookups without a change. The index points into
 * the map, so it must not outlast a change. Empty cells are not stored: a key in the map means a
 * cell with a value.
 */
#include "datafile/workbook/WorkbookBook.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

namespace {
// Cell returns a reference to this object for a position without a value, so it has to live as
// long as the program.
const WorkbookCell kEmptyCell;
}  // namespace

// How many entries of the index a lookup steps on from the last one before
// it searches the whole index.
constexpr std::size_t kHintSteps = 64;

WorkbookSheet& WorkbookSheet::operator=(const WorkbookSheet& other) {
  if (this != &other) {
    name_ = other.name_;
    cells_ = other.cells_;
    Changed();
  }
  return *this;
}

WorkbookSheet& WorkbookSheet::operator=(WorkbookSheet&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    cells_ = std::move(other.cells_);
    // The map's nodes have changed owner, so neither sheet may keep index entries made before the
    // move.
    Changed();
    other.Changed();
  }
  return *this;
}

void WorkbookSheet::Changed() const {
  if (!index_.empty()) index_ = {};
  hint_ = 0;
  lookups_ = 0;
}

const WorkbookCell& WorkbookSheet::Cell(int row, int column) const {
  if (!Inside(row, column)) return kEmptyCell;
  const std::uint32_t key = Key(row, column);
  // The index costs a pass over the cells: it is made once the lookups
  // since the last change would have paid for it, so that lookups between
  // changes of cell after cell stay searches of the tree.
  if (index_.empty() && ++lookups_ > cells_.size() / 8 + 16 && !cells_.empty()) {
    // With 800 cells the limit is 800 / 8 + 16 = 116, so the 117th lookup builds the index. The
    // map runs in key order, which leaves the vector sorted for the binary search below.
    index_.reserve(cells_.size());
    for (const auto& [k, cell] : cells_) index_.emplace_back(k, &cell);
    hint_ = 0;
  }
  if (index_.empty()) {
    auto it = cells_.find(key);
    return it == cells_.end() ? kEmptyCell : it->second;
  }
  std::size_t at = index_.size();
  bool bounded = false;  // at is the first entry at or after key
  // The hint helps only when its entry is not past key; for an earlier key the steps forward would
  // miss it.
  if (hint_ < index_.size() && index_[hint_].first <= key) {
    at = hint_;
    const std::size_t stop = std::min(index_.size(), hint_ + kHintSteps);
    while (at < stop && index_[at].first < key) ++at;
    // Stopping at stop with a smaller key proves nothing about where key lies, so the whole index
    // is searched then.
    bounded = at == index_.size() || index_[at].first >= key;
  }
  if (!bounded) {
    at = static_cast<std::size_t>(
        std::lower_bound(index_.begin(), index_.end(), key, [](const auto& entry, std::uint32_t k) { return entry.first < k; }) -
        index_.begin());
  }
  // Kept after a miss too: it is then the first entry past key, a good start for the next position
  // further on.
  hint_ = at;
  return at < index_.size() && index_[at].first == key ? *index_[at].second : kEmptyCell;
}

WorkbookCell& WorkbookSheet::Slot(std::uint32_t key) {
  Changed();
  if (cells_.empty() || cells_.rbegin()->first < key) return cells_.emplace_hint(cells_.end(), key, WorkbookCell())->second;
  return cells_[key];
}

void WorkbookSheet::Erase(std::uint32_t key) {
  Changed();
  cells_.erase(key);
}

bool WorkbookSheet::PutNumber(int row, int column, double value) {
  if (!Inside(row, column)) return false;
  WorkbookCell& cell = Slot(Key(row, column));
  cell.kind = WorkbookCell::kNumber;
  cell.format = WorkbookCell::kPlain;
  cell.number = value;
  cell.text.clear();
  return true;
}

bool WorkbookSheet::Put(int row, int column, WorkbookCell cell) {
  if (!Inside(row, column)) return false;
  // An empty cell is erased rather than stored, so that Cells() holds filled positions only.
  if (cell.kind == WorkbookCell::kEmpty) {
    Erase(Key(row, column));
    return true;
  }
  Slot(Key(row, column)) = std::move(cell);
  return true;
}

bool WorkbookSheet::PutText(int row, int column, std::string text) {
  if (!Inside(row, column)) return false;
  if (text.empty()) {
    Erase(Key(row, column));
    return true;
  }
  WorkbookCell& cell = Slot(Key(row, column));
  cell.kind = WorkbookCell::kText;
  cell.format = WorkbookCell::kPlain;
  cell.number = 0.0;
  cell.text = std::move(text);
  return true;
}

void WorkbookSheet::Clear(int row, int column) {
  if (Inside(row, column)) Erase(Key(row, column));
}

void WorkbookSheet::ClearBlockAt(int row, int column) {
  if (!Inside(row, column)) return;
  // Cells reached from the start through touching cells, and the rectangle
  // they span; the cells inside it reach further in turn.
  std::unordered_set<std::uint32_t> reached;
  // The start is pending but not in reached, as it may hold no cell; a filled start is picked up
  // by a neighbour or by the rectangle pass.
  std::vector<std::uint32_t> pending{Key(row, column)};
  int top = row, bottom = row, left = column, right = column;
  auto spread = [&] {
    while (!pending.empty()) {
      const std::uint32_t key = pending.back();
      pending.pop_back();
      const int r = RowOf(key), c = ColumnOf(key);
      top = std::min(top, r);
      bottom = std::max(bottom, r);
      left = std::min(left, c);
      right = std::max(right, c);
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if ((dr == 0 && dc == 0) || !Inside(r + dr, c + dc)) continue;
          const std::uint32_t next = Key(r + dr, c + dc);
          if (cells_.count(next) && reached.insert(next).second) pending.push_back(next);
        }
      }
    }
  };
  // With A1, B2, C3, D4 and D1 filled, spreading from A1 misses D1, but the rectangle A1:D4 takes
  // it in. The next round spreads from D1 and may widen the rectangle again.
  for (bool grew = true; grew;) {
    spread();
    grew = false;
    // Keys sort by row first, so the walk covers just the rows top to bottom; columns are tested
    // one by one.
    for (auto it = cells_.lower_bound(Key(top, 0)); it != cells_.end() && RowOf(it->first) <= bottom; ++it) {
      const int c = ColumnOf(it->first);
      if (c >= left && c <= right && reached.insert(it->first).second) {
        pending.push_back(it->first);
        grew = true;
      }
    }
  }
  // Erased last, since the searches above need the cells still in place.
  for (std::uint32_t key : reached) Erase(key);
}

bool WorkbookSheet::HoldsOnlyNotes() const {
  return std::all_of(cells_.begin(), cells_.end(), [](const auto& entry) {
    if (entry.second.kind != WorkbookCell::kText) return false;
    const std::string& text = entry.second.text;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone counts as a note, and so does a sheet without cells, for which all_of
    // is true.
    if (first == std::string::npos) return true;
    const char c = text[first];
    return !(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.');
  });
}

void WorkbookBook::EnsureSheets(int count) {
  // Adds only what is missing: with one sheet and a count of 3 it appends Sheet2 and Sheet3. A
  // smaller count removes nothing.
  while (static_cast<int>(sheets.size()) < count) {
    sheets.emplace_back("Sheet" + std::to_string(sheets.size() + 1));
  }
}
