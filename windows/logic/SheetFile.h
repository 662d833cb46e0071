#pragma once
// The grid's own sheet file (".ss"): the cells with their values, formats,
// fonts, borders, sizes, frozen rows and columns and the selection, so a
// report grid saved with a result comes back as it was shown.
//
// Layout (little-endian): the 8 bytes "CBSHEET1", a version (uint32, 1),
// six int32 (rows, columns, frozen rows, frozen columns, active column,
// active row), then counted lists: fonts (face as uint32 length + UTF-8,
// float size, byte character set), formats (22 bytes each), column widths
// and row heights (int32 index, double), one block per column (its format
// runs as int32 start row and uint32 format id, then its values: a kind
// byte, 0 empty, 1 a double, 2 a uint32 length and UTF-8 text) and the
// selected blocks (four int32 each). A reader checks every count against
// the bytes left.
#include <string>
#include <string_view>

#include "windows/logic/SheetCells.h"

std::string EncodeSheetFile(const SheetCells& cells);
// False with the reason when the bytes are not a whole sheet file; cells
// are replaced only when the whole file was read.
bool DecodeSheetFile(std::string_view bytes, SheetCells& cells, std::string& reason);

// The file replaced atomically; false with the reason.
bool SaveSheetFile(const std::string& path, const SheetCells& cells, std::string& reason);
bool LoadSheetFile(const std::string& path, SheetCells& cells, std::string& reason);
