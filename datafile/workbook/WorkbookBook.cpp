#include "datafile/workbook/WorkbookBook.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

namespace {
const WorkbookCell kEmptyCell;
}  // namespace

const WorkbookCell& WorkbookSheet::Cell(int row, int column) const {
  if (!Inside(row, column)) return kEmptyCell;
  auto it = cells_.find(Key(row, column));
  return it == cells_.end() ? kEmptyCell : it->second;
}

bool WorkbookSheet::PutNumber(int row, int column, double value) {
  if (!Inside(row, column)) return false;
  WorkbookCell& cell = cells_[Key(row, column)];
  cell.kind = WorkbookCell::kNumber;
  cell.format = WorkbookCell::kPlain;
  cell.number = value;
  cell.text.clear();
  return true;
}

bool WorkbookSheet::Put(int row, int column, WorkbookCell cell) {
  if (!Inside(row, column)) return false;
  if (cell.kind == WorkbookCell::kEmpty) {
    cells_.erase(Key(row, column));
    return true;
  }
  cells_[Key(row, column)] = std::move(cell);
  return true;
}

bool WorkbookSheet::PutText(int row, int column, std::string text) {
  if (!Inside(row, column)) return false;
  if (text.empty()) {
    cells_.erase(Key(row, column));
    return true;
  }
  WorkbookCell& cell = cells_[Key(row, column)];
  cell.kind = WorkbookCell::kText;
  cell.format = WorkbookCell::kPlain;
  cell.number = 0.0;
  cell.text = std::move(text);
  return true;
}

void WorkbookSheet::Clear(int row, int column) {
  if (Inside(row, column)) cells_.erase(Key(row, column));
}

void WorkbookSheet::ClearBlockAt(int row, int column) {
  if (!Inside(row, column)) return;
  // Cells reached from the start through touching cells, and the rectangle
  // they span; the cells inside it reach further in turn.
  std::unordered_set<std::uint32_t> reached;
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
  for (bool grew = true; grew;) {
    spread();
    grew = false;
    for (auto it = cells_.lower_bound(Key(top, 0)); it != cells_.end() && RowOf(it->first) <= bottom; ++it) {
      const int c = ColumnOf(it->first);
      if (c >= left && c <= right && reached.insert(it->first).second) {
        pending.push_back(it->first);
        grew = true;
      }
    }
  }
  for (std::uint32_t key : reached) cells_.erase(key);
}

bool WorkbookSheet::HoldsOnlyNotes() const {
  return std::all_of(cells_.begin(), cells_.end(), [](const auto& entry) {
    if (entry.second.kind != WorkbookCell::kText) return false;
    const std::string& text = entry.second.text;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    const char c = text[first];
    return !(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.');
  });
}

void WorkbookBook::EnsureSheets(int count) {
  while (static_cast<int>(sheets.size()) < count) {
    sheets.emplace_back("Sheet" + std::to_string(sheets.size() + 1));
  }
}
