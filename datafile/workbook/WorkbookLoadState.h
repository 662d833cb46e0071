#pragma once
// The state of one workbook load, shared by the sheet walk and the block
// readers: the read position, the block type a directive gave, the queue of
// blocks still to read on the current sheet and the start cells already read.
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "datafile/workbook/WorkbookInsert.h"
#include "host/HostTypes.h"
#include "matrix/DataSource.h"

class CSymbolHouse;

struct PendingBlock {
  int sheet, row, column;
  std::string type;
};

class WorkbookLoadState {
 public:
  WorkbookLoadState(CSymbolHouse& house, std::string path, WorkbookSameNameFlags& flags)
      : house(house), target(&house), path(std::move(path)), flags(flags) {}

  CSymbolHouse& house;    // the house the load was called on
  CSymbolHouse* target;   // the house that receives the variables
  std::string path;
  WorkbookSameNameFlags& flags;
  HostHandle tree = 0;
  int sheet = 0, row = 0, column = 0;  // the read position
  std::string blockType;
  std::vector<PendingBlock> queue;
  std::set<std::tuple<int, int, int>> visited;
  // Why the last block reader that gave 0 could not read its block.
  std::string problem;

  // ---- cells of the read sheet (any sheet for the explicit forms)
  // The cell's text as the kit gives it (250 bytes, 2500 with wide); false
  // when the sheet does not exist.
  bool Text(int s, int r, int c, std::string& text, bool wide = false) const;
  std::string Text(int r, int c) const;
  // The number of a data cell: an empty cell is 0, a number cell its value,
  // a text that is a whole number its number; any other text raises an error
  // naming the sheet, row and column.
  double Number(int r, int c) const;
  DataSource Source(int r, int c) const { return DataSource{path, sheet, r, c}; }

  // Every cell the readers looked at, so that the filled cells no block
  // took can be named after the load; a cell a reader passes over on
  // purpose (an "xxx" column) is marked as looked at.
  void MarkSeen(int s, int r, int c) const;
  // Clears the marks a book may carry from before this load.
  void ForgetSeen() const;
  // A note of the load in the output (a warning: what the block rules did
  // with the sheet that its user may not have meant).
  void Note(const std::string& text) const;

  // Follows a more_data directive at (s, r, c): see the sheet walk.
  bool ResolveMoreData(int& s, int& r, int& c, std::string& type, bool queueIt);
  bool ResolveDirective(int& s, int& r, int& c, std::string& type, bool queueIt, int depth);
  static constexpr int kMaxDirectiveChain = 64;
  // The directive at row r of the read column becomes the read position's
  // target (resolved with the queue flag clear).
  void FollowDirectiveAt(int r);

  // Enters a value; 1 to go on.
  int Enter(const DataSource& source, const std::string& name, void*& value, int kind,
            CVariable** holder = nullptr);
};

// Block readers (a result of 0 ends the load).
int ReadSeriesBlock(WorkbookLoadState& load);
int ReadScalarBlock(WorkbookLoadState& load);
int ReadMatrixColumnsBlock(WorkbookLoadState& load);
int ReadMatrixRowsBlock(WorkbookLoadState& load);
// referenceFlag 0: a table reference heads the block; 1: the corner holds
// the table's name.
int ReadTableBlock(WorkbookLoadState& load, int referenceFlag, const std::string& type);

// Measuring helpers.
bool FindBlockEnd(WorkbookLoadState& load, int& lastRow, int& headerRow, int& directives);
bool CountHeaderCells(WorkbookLoadState& load, int& count, int& rowOffset, int headerRow, int corner);

// Text tests of the layout.
bool BeginsNumeric(const std::string& text);      // a digit or '-'
bool BeginsDigit(const std::string& text);
bool BeginsIgnoringCase(const std::string& text, const char* prefix);
bool IsMoreData(const std::string& text);          // begins "more_data" (any case)
