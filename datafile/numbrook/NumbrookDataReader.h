#pragma once
// Reading a data set of Numbrook into a symbol house: its data
// file of fixed records, the index that names them, the optional common
// frequency ("WRKCR") and the optional name mapping ("nbkcb.txt"). Every
// series becomes a one-column matrix variable entered through
// InsertVariables; names the language cannot take are renamed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/HostTypes.h"

class CSymbolHouse;
class Matrix;
struct SameNameFlags;
struct TimePeriod;

// The files of a data set as read from disk.
struct NumbrookDataSetFiles {
  std::string openedPath;           // the file the user opened: every series' source
  std::string indexText;            // the index file's bytes
  std::vector<std::uint8_t> data;   // the data file's bytes (at least the records the index counts)
  std::uint64_t dataLength = 0;     // the data file's length on disk
  bool hasCommonFrequency = false;  // "WRKCR" was found
  std::string commonFrequencyText;  // its bytes
  std::vector<std::string> mapping; // the non-blank lines of the name mapping
};

// Loads the data set that the file at path belongs to (any of its files).
// Fills renames with pairs of old and new names of renamed series. Returns 1
// when every series was read and inserted, 0 otherwise ("Unsupported data
// file." and the file-reading error are shown as message boxes).
int LoadSpecialFormat(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                      std::vector<std::string>& renames);

// Reads the data set of the given data and index files (both paths as found
// on disk) into house; 0 when the index is missing or names more records
// than the data file holds.
int LoadNumbrookDataSet(CSymbolHouse& house, const std::string& openedPath, HostHandle treeItem,
                        const std::string& dataPath, const std::string& indexPath, std::uint64_t dataLength,
                        SameNameFlags& flags, std::vector<std::string>& renames);

// Reads the files' series into house: nothing but house and the host is
// touched (the entry point of the fuzz target).
int ReadNumbrookDataSet(CSymbolHouse& house, const NumbrookDataSetFiles& files, HostHandle treeItem,
                        SameNameFlags& flags, std::vector<std::string>& renames);

// One 1180-byte record as a series named name; null (with an output line)
// when its start year is 0 or its period is not 1 to 250 values. Sets the
// house's common frequency.
std::unique_ptr<Matrix> ReadNumbrookRecord(CSymbolHouse& house, const std::uint8_t* record,
                                           const std::string& name, std::int32_t commonFrequency);

// One 488-byte record over the data set's period; null after raising an
// error when the period holds no value or more than the record's 120.
std::unique_ptr<Matrix> ReadMultiRecord(const std::uint8_t* record, const TimePeriod& period,
                                        const std::string& name);

// The name a series of the data set is entered under: "CB0_" before a
// leading digit, then every occurrence of the k-th mapping text replaced by
// "CB" and k.
std::string NumbrookVariableName(const std::string& name, const std::vector<std::string>& mapping);
