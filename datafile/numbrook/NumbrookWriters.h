#pragma once
// Writing series as record files of Numbrook: the record file of
// a house's one-column series with its index "Data.Ind", and the special
// format of chosen series ("WRKDAT" with a closing TIME record, and the
// index "DataInd"). Every file is replaced as a whole.
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/numbrook/NumbrookRecord.h"

class CBinaryFile;
class CSymbolHouse;
class CVariable;
class Matrix;
struct TimePeriod;

// The series of a house that the record file holds: each matrix or
// parameter-matrix variable with a one-column matrix, in the order of the
// house's variable map.
std::vector<CVariable*> NumbrookRecordSeries(CSymbolHouse& house);

// Writes a record for each of NumbrookRecordSeries into the file at path
// (names upper-cased) and "Data.Ind" beside it. 1 when both were written;
// 0 when either could not be, or a series cannot be stored (then neither
// file changes).
int SaveNumbrookRecords(CSymbolHouse& house, const std::string& path);

// Writes "Data.Ind" at indexPath for the same series: their count, then
// their names. 1, or 0 when the file could not be written.
int WriteDataInd(CSymbolHouse& house, const std::string& indexPath);

// Writes "WRKDAT" and "DataInd" into folder for the chosen matrix variables,
// over the common period of the project's house, and tells the user the
// outcome. 1 when both files were written, 0 otherwise (old files kept).
int SaveSpecialFormat(const std::string& folder, const std::vector<CVariable*>& variables);

// The record of each chosen variable, then the TIME record over common
// (common's frequency is the frequency byte of every record). 1, or 0 when
// the file could not be written or a series cannot be stored.
int WriteWrkdat(const std::string& dataPath, const std::vector<CVariable*>& variables, const TimePeriod& common);

// Fills buffer from the matrix's first column text and period and writes
// it. False after raising an error when the period counts more than 250
// values or more than the matrix holds; false when the file refused it.
bool WriteNumbrookRecord(NumbrookRecordBuffer& buffer, const Matrix& matrix, std::int32_t frequency,
                         bool upperCaseName, CBinaryFile& file);

// Writes "DataInd" at indexPath: the chosen count plus one, the names
// upper-cased, then TIME. 1, or 0 when the file could not be written.
int WriteDataIndText(const std::string& indexPath, const std::vector<CVariable*>& variables);

// The TIME record's values over the period: year x F + sub-period - 1 of
// each point (F the frequency, 1 below 1), so yearly values are the years
// and sub-annual ones run on by one.
std::vector<double> NumbrookTimeValues(const TimePeriod& period);
