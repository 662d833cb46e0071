/*
 * Carries out item commands on one axis of a 2-D, 3-D or 4-D table and builds the statement texts
 * for them. WithTable picks the concrete table class from the variable's kind, so each command is
 * written once as a generic lambda. Structure commands change the table and the caller's flags in
 * step, walking the items in an order that keeps the remaining indices valid. Calculations first
 * reject empty selections and zero divisors, then run inside Guarded, which copies the values of
 * all leaf sheets and writes them back if the table raises CalcError.
 */
#include "panes/logic/TableItemCalc.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/StringArrayFields.h"

namespace {

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Calls f with the table object of the variable's kind.
template <class F>
bool WithTable(CVariable* v, F&& f) {
  // With no value or another kind, f is not called, so a caller's preset result stands: ItemCount
  // gives 0, RenameTableItem gives 1.
  if (!v || !v->HasValue()) return false;
  switch (v->m_nKind) {
    case tok::C2DTABLE_NAME: f(*v->GetValueAs<C2DTable>()); return true;
    case tok::C3DTABLE_NAME: f(*v->GetValueAs<C3DTable>()); return true;
    case tok::C4DTABLE_NAME: f(*v->GetValueAs<C4DTable>()); return true;
    default: return false;
  }
}

// The sheets that hold a table's values.
std::vector<C2DTable*> LeafSheets(CVariable* v) {
  // The list holds plain pointers to sheets that belong to the table; a 4-D table gives them book
  // by book.
  std::vector<C2DTable*> sheets;
  if (!v || !v->HasValue()) return sheets;
  switch (v->m_nKind) {
    case tok::C2DTABLE_NAME: sheets.push_back(v->GetValueAs<C2DTable>()); break;
    case tok::C3DTABLE_NAME: sheets = v->GetValueAs<C3DTable>()->AllSheets(); break;
    case tok::C4DTABLE_NAME:
      for (C3DTable* book : v->GetValueAs<C4DTable>()->AllBooks())
        for (C2DTable* sheet : book->AllSheets()) sheets.push_back(sheet);
      break;
    default: break;
  }
  return sheets;
}

// The values of every sheet, kept to be put back when a calculation fails.
class ValueBackup {
 public:
  // Sheets without a matrix or data are passed over. The entries point at the matrices themselves,
  // so a backup must not outlive the table's sheets.
  explicit ValueBackup(CVariable* table) : m_table(table) {
    for (C2DTable* sheet : LeafSheets(table)) {
      Matrix* m = sheet->m_pMatrix;
      if (!m || !m->data()) continue;
      m_saved.push_back({m, std::vector<double>(m->data(), m->data() + m->element_count())});
    }
  }
  // A matrix whose element count has changed since the copy is left alone, because the saved
  // values would no longer fit it. The slice caches of 3-D and 4-D tables are dropped as well, so
  // that slices taken later come from the restored values.
  void Restore() {
    for (auto& [m, values] : m_saved)
      if (m->element_count() == static_cast<std::int32_t>(values.size()))
        std::memcpy(m->data(), values.data(), values.size() * sizeof(double));
    if (!m_table) return;
    if (m_table->m_nKind == tok::C3DTABLE_NAME) m_table->GetValueAs<C3DTable>()->DropSliceCache();
    if (m_table->m_nKind == tok::C4DTABLE_NAME) m_table->GetValueAs<C4DTable>()->DropSliceCache();
  }

 private:
  CVariable* m_table;
  std::vector<std::pair<Matrix*, std::vector<double>>> m_saved;
};

// Runs the calculation; an error raised part way puts every value back.
CalcOutcome Guarded(CVariable* table, const std::function<void()>& run) {
  // The copy must be taken before run() touches the table. CalcError is the only exception turned
  // into kFailed.
  ValueBackup backup(table);
  try {
    run();
  } catch (const CalcError&) {
    backup.Restore();
    return CalcOutcome::kFailed;
  }
  return CalcOutcome::kDone;
}

bool AnySet(const SelectionFlags& flags) { return CountSet(flags) > 0; }

// For display only: 2.5 becomes "2.500000" and 0.0000001 shows as "0.000000", while the
// calculation itself uses the full value of c.
std::string Fixed6(double c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", c);
  return buffer;
}

std::string ItemText(const std::vector<std::string>& items, int i) {
  return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : std::string();
}

}  // namespace

// op is the index into the texts, 0 for += up to 4 for =. The texts carry their own spaces; any
// other op gives a single space.
std::string OperatorText(int op) {
  static const char* const kTexts[] = {" += ", " -= ", " *= ", " /= ", " = "};
  return op >= 0 && op <= 4 ? kTexts[op] : " ";
}

int ItemCount(CVariable* table, int axis) {
  int count = 0;
  WithTable(table, [&](auto& t) {
    if (axis >= 0 && axis < static_cast<int>(t.m_aItems.size()))
      count = static_cast<int>(t.m_aItems[static_cast<std::size_t>(axis)].size());
  });
  return count;
}

// Going up, items are taken from the front, and going down from the back, so a run of flagged
// items moves as a block. Moving up with flags 0,1,1 gives 1,0,1 and then 1,1,0. Since the end
// item is not flagged, the place an item moves into is always an unflagged one.
bool MoveTableItems(CVariable* table, int axis, SelectionFlags& flags, bool up) {
  // The empty test has to come first, since front() and back() need at least one flag.
  if (flags.empty() || (up ? flags.front() : flags.back())) return false;
  bool moved = false;
  WithTable(table, [&](auto& t) {
    const int n = static_cast<int>(flags.size());
    if (up) {
      for (int i = 1; i < n; ++i)
        if (flags[static_cast<std::size_t>(i)]) {
          std::swap(flags[static_cast<std::size_t>(i - 1)], flags[static_cast<std::size_t>(i)]);
          t.MoveItem(axis, i, -1);
          moved = true;
        }
    } else {
      for (int i = n - 2; i >= 0; --i)
        if (flags[static_cast<std::size_t>(i)]) {
          std::swap(flags[static_cast<std::size_t>(i)], flags[static_cast<std::size_t>(i + 1)]);
          t.MoveItem(axis, i, +1);
          moved = true;
        }
    }
  });
  return moved;
}

bool DeleteTableItems(CVariable* table, int axis, SelectionFlags& flags) {
  bool deleted = false;
  WithTable(table, [&](auto& t) {
    // Deleting from the back keeps the lower indices valid: with flags 1,0,1 item 2 goes first,
    // then item 0 is still item 0.
    for (int i = static_cast<int>(flags.size()) - 1; i >= 0; --i)
      if (flags[static_cast<std::size_t>(i)]) {
        t.DeleteItem(axis, i);
        deleted = true;
      }
  });
  // The old flags no longer match the shortened axis. Without a deletion they stay as they were.
  if (deleted) flags.clear();
  return deleted;
}

bool CopyTableItems(CVariable* table, int axis, SelectionFlags& flags, bool blank) {
  bool inserted = false;
  WithTable(table, [&](auto& t) {
    // Working from the back, each insertion shifts only items already handled. Flags 1,0,1 become
    // 1,0,1,1 and then 1,1,0,1,1, so a new flag is never visited and copied again.
    for (int i = static_cast<int>(flags.size()) - 1; i >= 0; --i) {
      if (!flags[static_cast<std::size_t>(i)]) continue;
      flags.insert(flags.begin() + i + 1, 1);
      t.InsertItem(axis, i, blank ? 1 : 0, 1);
      inserted = true;
    }
  });
  return inserted;
}

int RenameTableItem(CVariable* table, int axis, int item, const std::string& text) {
  int result = 1;
  WithTable(table, [&](auto& t) { result = t.RenameItem(axis, item, Trim(text)); });
  return result;
}

std::string CalculationStatements(const std::vector<std::string>& items, const SelectionFlags& flags, int kind,
                                  int op, double c, int itemB) {
  std::string text;
  // The text already has a space on each side and the lines below add another, so a statement
  // reads "A  +=  2.500000 ;" with two spaces around the sign.
  const std::string sign = OperatorText(op);
  for (int a = 0; a < static_cast<int>(flags.size()); ++a) {
    if (!flags[static_cast<std::size_t>(a)]) continue;
    const std::string A = ItemText(items, a);
    if (kind == 0) {
      text += A + " " + sign + " " + Fixed6(c) + " ;\r\n";
    } else if (itemB >= 0) {
      const std::string B = ItemText(items, itemB);
      // Kind 1 shows what CalculateIntoItem does, with B changed, and kind 2 what
      // CalculateFromItem does, with A changed.
      text += kind == 1 ? B + " " + sign + " " + A + " ;\r\n" : A + " " + sign + " " + B + " ;\r\n";
    }
  }
  return text;
}

std::string OperatorStatements(const std::vector<std::string>& items, const SelectionFlags& flags, int op,
                               double c, int itemN) {
  std::string text;
  const std::string sign = OperatorText(op);
  for (int i = 0; i < static_cast<int>(flags.size()); ++i) {
    if (!flags[static_cast<std::size_t>(i)]) continue;
    // A negative itemN selects the number c as the operand; otherwise the operand is that item's
    // text, which is empty when itemN is past the list.
    const std::string tail = itemN < 0 ? Fixed6(c) : ItemText(items, itemN);
    text += "\n" + ItemText(items, i) + " " + sign + " " + tail + " ;";
  }
  return text;
}

bool ItemHoldsZero(CVariable* table, int axis, int item) {
  // A sheet's item is a column (axis 0) or a row (axis 1) of its matrix;
  // a sheet or book item of a book or group is every value of its sheets.
  const int kind = table ? table->m_nKind : 0;
  // Values are stored column by column, so row r of column c is d[c * rows + r]. With 3 rows,
  // column 2 is d[6] to d[8] and row 1 is d[1], d[4], d[7] and so on. An item outside the matrix
  // counts as holding no zero.
  auto sheetHolds = [&](C2DTable* sheet, int a) {
    const Matrix* m = sheet ? sheet->m_pMatrix : nullptr;
    if (!m || !m->data()) return false;
    const int rows = m->nrows, cols = m->ncols;
    const double* d = m->data();
    if (a == 0) {
      if (item < 0 || item >= cols) return false;
      for (int r = 0; r < rows; ++r)
        if (d[item * rows + r] == 0.0) return true;
    } else if (a == 1) {
      if (item < 0 || item >= rows) return false;
      for (int c = 0; c < cols; ++c)
        if (d[c * rows + item] == 0.0) return true;
    } else {
      for (int k = 0; k < m->element_count(); ++k)
        if (d[k] == 0.0) return true;
    }
    return false;
  };
  // A row or column item runs through every leaf sheet of the table, so one zero in any sheet is
  // enough.
  if (axis <= 1) {
    for (C2DTable* sheet : LeafSheets(table))
      if (sheetHolds(sheet, axis)) return true;
    return false;
  }
  std::vector<C2DTable*> sheets;
  if (kind == tok::C3DTABLE_NAME && axis == 2) {
    const std::vector<C2DTable*> all = table->GetValueAs<C3DTable>()->AllSheets();
    if (item >= 0 && item < static_cast<int>(all.size())) sheets.push_back(all[static_cast<std::size_t>(item)]);
  } else if (kind == tok::C4DTABLE_NAME) {
    const std::vector<C3DTable*> books = table->GetValueAs<C4DTable>()->AllBooks();
    if (axis == 3) {
      if (item >= 0 && item < static_cast<int>(books.size())) sheets = books[static_cast<std::size_t>(item)]->AllSheets();
    } else {
      // On the sheet axis of a 4-D table the item stands for the sheet at that position in each
      // book, so all books are gathered.
      for (C3DTable* book : books) {
        const std::vector<C2DTable*> all = book->AllSheets();
        if (item >= 0 && item < static_cast<int>(all.size())) sheets.push_back(all[static_cast<std::size_t>(item)]);
      }
    }
  }
  // Axis 2 makes sheetHolds scan the whole matrix, whichever of the branches above chose the
  // sheets.
  for (C2DTable* sheet : sheets)
    if (sheetHolds(sheet, 2)) return true;
  return false;
}

CalcOutcome CalculateWithNumber(CVariable* table, int axis, const SelectionFlags& flags, int op, double c) {
  if (!AnySet(flags)) return CalcOutcome::kNothing;
  // Checked before Guarded, so a refused division neither copies nor changes any values.
  if (op == kTableDivide && c == 0.0) return CalcOutcome::kZeroDivision;
  return Guarded(table, [&] {
    WithTable(table, [&](auto& t) {
      for (int i = 0; i < static_cast<int>(flags.size()); ++i)
        if (flags[static_cast<std::size_t>(i)]) t.CalculateItem(axis, i, c, op);
    });
  });
}

CalcOutcome CalculateIntoItem(CVariable* table, int axis, const SelectionFlags& flags, int op, int b) {
  if (!AnySet(flags) || b < 0) return CalcOutcome::kNothing;
  // Here the flagged items are the divisors, so each is tested before anything is changed; b, the
  // dividend, is not tested.
  if (op == kTableDivide)
    for (int i = 0; i < static_cast<int>(flags.size()); ++i)
      if (flags[static_cast<std::size_t>(i)] && ItemHoldsZero(table, axis, i)) return CalcOutcome::kZeroDivision;
  const bool selfFlagged = b < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(b)];
  return Guarded(table, [&] {
    WithTable(table, [&](auto& t) {
      const int n = static_cast<int>(flags.size());
      if (op == kTableAssign) {
        // Assigning in turn leaves the last flagged item's value.
        int last = -1;
        for (int i = 0; i < n; ++i)
          if (flags[static_cast<std::size_t>(i)]) last = i;
        // AnySet has ensured that last is a real item. When b itself is the last one flagged, it
        // would only be assigned to itself, so nothing runs and the outcome is still kDone.
        if (last != b) t.CalculateItemWithItem(axis, last, b, op);
        return;
      }
      // Sums and products do not depend on the order: B with itself goes
      // first, while it still holds the value it had before.
      if (selfFlagged) t.CalculateItemWithItem(axis, b, b, op);
      // With B = 2 and A = 3 both flagged, += makes B 4 and then 7; the other order would give 5
      // and then 10. CalculateItemWithItem takes the operand first and the changed item second.
      for (int i = 0; i < n; ++i)
        if (flags[static_cast<std::size_t>(i)] && i != b) t.CalculateItemWithItem(axis, i, b, op);
    });
  });
}

CalcOutcome CalculateFromItem(CVariable* table, int axis, const SelectionFlags& flags, int op, int b) {
  if (!AnySet(flags) || b < 0) return CalcOutcome::kNothing;
  // Item b is the only divisor here, so one test covers all flagged items.
  if (op == kTableDivide && ItemHoldsZero(table, axis, b)) return CalcOutcome::kZeroDivision;
  const bool selfFlagged = b < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(b)];
  return Guarded(table, [&] {
    WithTable(table, [&](auto& t) {
      // Every item takes B's value from before: B itself comes last.
      for (int i = 0; i < static_cast<int>(flags.size()); ++i)
        if (flags[static_cast<std::size_t>(i)] && i != b) t.CalculateItemWithItem(axis, b, i, op);
      // With B = 2 and A = 10 flagged, *= makes A 20 and then B 4. Had B gone first, A would have
      // become 40.
      if (selfFlagged) t.CalculateItemWithItem(axis, b, b, op);
    });
  });
}
