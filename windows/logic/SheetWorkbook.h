#pragma once
// Writing a grid's used area into a workbook through the workbook kit: one
// sheet, or several when a thick mark line ends a block of rows, when a
// transposed grid has more than 250 rows, or when a grid is wider than 250
// columns. An existing book is extended, never replaced; sheets are added
// when the requested one does not exist yet.
#include <functional>
#include <string>

#include "windows/logic/SheetCells.h"

struct SheetWorkbookHooks {
  // The status bar text ("Saving...%s, Sheet No. %d"; empty clears it).
  std::function<void(const std::string&)> status;
  // A message for the user (the book is held by another program).
  std::function<void(const std::string&)> message;
};

// Nonzero when the book was written; 0 when it could not be opened,
// created or written (then nothing of the old book is lost). Raises
// "Too many (>255) sheets to save %s" when the sheets run out.
int SaveSheetToWorkbook(const SheetCells& cells, const std::string& path, bool transpose, int sheet,
                        const SheetWorkbookHooks& hooks = {});
