#pragma once
// The binary data file (.cbd): a sequence of records, each a name, a kind
// (0 scalar, 1 matrix, 2 sheet, 3 book, 4 group) and its payload, with no
// header and no end mark. It keeps every variable kind of the tables whole.
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostTypes.h"

class CBinaryFile;
class CSymbolHouse;
class CVariable;
struct SameNameFlags;

// Writes the variables (null entries and variables without value are passed
// over) replacing the file, or after its old records when append is not 0.
// The file is replaced as a whole: a failure leaves the old file as it was.
// Returns 1 when written, 0 when the file could not be written.
int SaveBinaryDataFile(const std::string& path, const std::vector<CVariable*>& variables, int append);

// The records of the variables, appended to file; false when a variable was
// refused or the file refused a write.
bool WriteBinaryDataRecords(CBinaryFile& file, const std::vector<CVariable*>& variables);

// Reads the whole file into house (each variable through InsertVariables).
// Returns 1 when read to its end, 0 when the file cannot be read, a record
// is damaged or the load was cancelled.
int LoadBinaryDataFile(CSymbolHouse& house, const std::string& path, SameNameFlags& flags);

// Reads records from file (the bytes of a data file) into house, with path
// as the variables' source. No other effect than on house and the host; a
// damaged record raises its error and ends the load with 0, nothing of that
// record entered.
int ReadBinaryDataRecords(CSymbolHouse& house, const std::string& path, CBinaryFile& file,
                          SameNameFlags& flags, HostHandle treeItem);
