#pragma once
// Entering variables that a reader has loaded into a symbol house: key
// words are refused, and for a name that exists the same-name rule is
// decided, silently or by asking the same-name question through the host;
// the house then enters the variable under that rule
// (CSymbolHouse::InsertLoadedVariable). Every reader of data files calls
// InsertVariables once per variable it has read.
#include <memory>
#include <string>
#include <string_view>

#include "host/HostTypes.h"
#include "matrix/DataSource.h"

class C2DTable;
class C3DTable;
class C4DTable;
class CSymbolHouse;
class CVariable;
class Matrix;

// The standing answers of one load: started at 0 by the caller and kept for
// the whole load (several files opened together share them).
struct SameNameFlags {
  int replaceAll = 0;
  int joinAll = 0;
  int ignoreAll = 0;
  int cancelled = 0;
};

// Enters the loaded value (a Matrix*, C2DTable*, C3DTable* or C4DTable* by
// kind; ignored for a scalar) under name. The routine takes over the value:
// afterwards value is null, whether a variable took it or it was freed.
// holder receives the variable that now holds the value, or for a scalar the
// variable into which the caller stores the number; null when the name was
// skipped, kept or the load cancelled. Returns 1 to go on loading, 0 when the
// load is cancelled.
int InsertVariables(CSymbolHouse& house, const DataSource& source, HostHandle treeParent,
                    SameNameFlags& flags, std::string_view name, void*& value, int kind,
                    CVariable** holder = nullptr);

// Appends text to the first page of the output bar, bringing it forward.
void WriteOutputBarLine(std::string_view text);

// "\r\n\t%s: %s" with the name and string id, on the message page.
void AppendOutputBarNote(int stringId, std::string_view name);

// A loaded sheet joins a book the house holds (CSymbolHouse::
// AddLoadedSheetToBook); an older variable of the sheet's full name is
// noted as replaced as it goes. False when bookVariable holds no book.
bool AddSheetToHouseBook(CSymbolHouse& house, CVariable* bookVariable, std::unique_ptr<C2DTable> sheet,
                         const DataSource& source);

// Makes a loaded book a child of group, which owns it from then on. A group
// that still holds a book of that name keeps its own, as a group record
// keeps the first of two books of one name; the new one is freed, never
// left without an owner or with two.
void AddBookToGroup(C4DTable& group, std::unique_ptr<C3DTable> book);

// A 1 x 1 matrix holding -999 stands for "no data yet".
bool IsPlaceholderMatrix(const Matrix* matrix);
