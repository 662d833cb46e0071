#pragma once
// The names the variable-generation page gives the columns of a table
// selection: for each selected book, sheet and column (in item order) the
// appended texts around the item names, an item name cut after its axis's
// separator.
#include <array>
#include <string>
#include <vector>

struct GenerationAxis {
  std::string name;                  // the axis's name as handed over
  std::vector<std::string> items;    // item texts; field 0 is the item's name
  std::vector<unsigned char> flags;  // one per item, nonzero when selected
  int SelectedCount() const;
};

// Axes 0 columns, 1 rows, 2 sheets, 3 books.
struct GenerationSelection {
  std::array<GenerationAxis, 4> axes;
  std::array<std::string, 5> appended;   // t1 .. t5
  std::array<std::string, 4> separator;  // per axis (the rows' is unused)
};

// The name of an item: field 0 of its text, trimmed, and with a separator
// that occurs in it (compared without case) the part after its first
// occurrence, unless that part is empty.
std::string GenerationItemName(const std::string& item, const std::string& separator);
std::vector<std::string> GenerationNames(const GenerationSelection& selection);
// "%d Selected :%s" ("%d Rows :%s" for the rows).
std::string AxisSummary(int axis, const GenerationAxis& a);
// "%d Variables (%d rows each)".
std::string NamesSummary(int names, int rows);
