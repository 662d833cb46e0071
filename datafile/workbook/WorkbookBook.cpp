#include "datafile/workbook/WorkbookBook.h"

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
  cell.number = value;
  cell.text.clear();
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
  cell.number = 0.0;
  cell.text = std::move(text);
  return true;
}

void WorkbookSheet::Clear(int row, int column) {
  if (Inside(row, column)) cells_.erase(Key(row, column));
}

void WorkbookBook::EnsureSheets(int count) {
  while (static_cast<int>(sheets.size()) < count) {
    sheets.emplace_back("Sheet" + std::to_string(sheets.size() + 1));
  }
}
