#pragma once
// The text data file: program text of the language that holds data only,
// scalars as assignment lines and one-column matrices (series) as LoadData
// blocks of at most four series.
//
// Reading never runs the file: it holds only number assignments, LoadData
// blocks and comments, and any other statement is refused with its line
// before anything is read. The bytes are walked once: numbers and time
// marks go straight into the series (datafile/TextDataWalk.h).
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"

class CSymbolHouse;
class CVariable;
struct SameNameFlags;

// Writes scalars and one-column matrices, replacing the file or after its
// old text (append not 0); the file is replaced as a whole, so a failure or
// cancel leaves the old file as it was. Tables and other kinds are refused
// with their messages. 1 when the list was handled, 0 on a file error or
// cancel.
int SaveTextDataFile(const std::string& path, const std::vector<CVariable*>& variables, int append);

// The text the writer produces for the variables (line ends as written).
std::string TextDataFileText(const std::vector<CVariable*>& variables);

// Reads the file into house. 1 when every statement was data and every
// variable was inserted; 0 when the file cannot be read, holds anything but
// data, does not compile, or the load was cancelled. Nothing is inserted
// unless the whole file reads.
int LoadTextDataFile(CSymbolHouse& house, const std::string& path, SameNameFlags& flags);

// As LoadTextDataFile for the text (already read) of a file named path.
int ReadTextDataText(CSymbolHouse& house, const std::string& path, std::string_view bytes,
                     SameNameFlags& flags, HostHandle treeItem);

// As ReadTextDataText with every block read by the language's compile after
// the whole text was checked: the reader of the texts that the one walk over
// the bytes leaves to it (which says what is wrong with a file). Tests hold
// the two readers to the same variables, values and messages.
int ReadTextDataTextByCompile(CSymbolHouse& house, const std::string& path, std::string_view bytes,
                              SameNameFlags& flags, HostHandle treeItem);

// Number text that reads back as the same double: "%f" when that is exact,
// else the shortest exact form.
std::string DataNumberText(double value);
