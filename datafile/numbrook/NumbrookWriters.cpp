/*
 * Turns matrix variables into fixed-size records and writes the index text files that list them.
 * Each save picks its series with one selection function and uses the same order for records and
 * index lines, since the index is matched to the records by position. Output goes through atomic
 * writers that are opened, filled and only then committed, so a failure while filling leaves the
 * old files in place. Failures arrive either as a false result or as a CalcError, and the
 * functions that write records handle both.
 */
#include "datafile/numbrook/NumbrookWriters.h"

#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/TextEncoding.h"
#include "datafile/numbrook/NumbrookFileNames.h"
#include "datafile/numbrook/NumbrookText.h"
#include "host/Host.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr char kRecordIndexName[] = "Data.Ind";
constexpr char kSpecialDataName[] = "WRKDAT";
constexpr char kSpecialIndexName[] = "DataInd";
constexpr char kTimeSeriesName[] = "TIME";
// The index files are text files of Numbrook's platform.
constexpr char kLineEnd[] = "\r\n";

bool IsSeriesKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }

// The chosen variables that hold a matrix, in their order.
std::vector<const CVariable*> ChosenSeries(const std::vector<CVariable*>& variables) {
  // Null entries, other kinds and variables without a matrix are skipped. Records and index of the
  // special format both use this list, which keeps their counts equal. Unlike
  // NumbrookRecordSeries, it sets no condition on the number of columns.
  std::vector<const CVariable*> series;
  for (const CVariable* variable : variables)
    if (variable && IsSeriesKind(variable->m_nKind) && variable->GetMatrix()) series.push_back(variable);
  return series;
}

// Whether a record holds the period's points; false after raising an error
// naming the series when it does not.
bool RecordHoldsPeriod(const std::string& name, const TimePeriod& period) {
  const std::int64_t count = period.GetPointCount64();
  if (count >= 1 && count <= kNumbrookRecordValues) return true;
  RaiseError("Series %s spans %lld periods %s; a record holds 1 to %lld values.", name.c_str(),
             static_cast<long long>(count), period.Format().c_str(), static_cast<long long>(kNumbrookRecordValues));
  return false;
}

bool WriteLine(AtomicFileWriter& file, const std::string& text) {
  return file.WriteText(Utf8ToGb18030(text)) && file.WriteText(kLineEnd);
}

// Commits both files, data first; false when either fails.
bool CommitBoth(AtomicFileWriter& data, AtomicFileWriter& index) { return data.Commit() && index.Commit(); }

// The folder with its separator.
std::string FolderWithSeparator(std::string folder) {
  // An empty folder stays empty, because a lone separator would name the root instead.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// The common period of the special format: the project's data house, else
// the house of the first chosen variable.
TimePeriod SpecialFormatPeriod(const std::vector<CVariable*>& variables) {
  if (CSymbolHouse* project = Host().ProjectDataHouse()) return project->m_tpCommon;
  for (CVariable* variable : variables)
    if (variable && variable->m_pOwner) return variable->m_pOwner->m_tpCommon;
  // With no project and no owned variable, the period is the one a newly made house starts with.
  return CSymbolHouse().m_tpCommon;
}

// The count line and one line per name of the record file's index; an
// empty list writes nothing.
bool WriteRecordIndexLines(AtomicFileWriter& index, const std::vector<CVariable*>& series) {
  if (series.empty()) return true;
  bool ok = WriteLine(index, std::to_string(series.size()));
  for (CVariable* variable : series) ok = ok && WriteLine(index, variable->GetName());
  return ok;
}

// One buffer serves all records, as FillNumbrookRecord clears it each time. Every series keeps its
// own period and count; common supplies just the frequency byte and the closing TIME record. That
// last record has empty head texts, so its name stands only in the index.
bool WriteSpecialRecords(CBinaryFile& data, const std::vector<CVariable*>& variables, const TimePeriod& common) {
  NumbrookRecordBuffer buffer{};
  for (const CVariable* variable : ChosenSeries(variables))
    if (!WriteNumbrookRecord(buffer, *variable->GetMatrix(), common.frequency, false, data)) return false;
  if (!RecordHoldsPeriod(kTimeSeriesName, common)) return false;
  const std::vector<double> time = NumbrookTimeValues(common);
  FillNumbrookRecord(buffer, NumbrookRecordTexts{}, common, common.frequency, time.data(),
                     static_cast<std::int64_t>(time.size()));
  return data.Write(buffer.data(), buffer.size());
}

bool WriteSpecialIndexLines(AtomicFileWriter& index, const std::vector<CVariable*>& variables) {
  const std::vector<const CVariable*> series = ChosenSeries(variables);
  // The extra one counts the TIME record that WriteSpecialRecords puts last.
  bool ok = WriteLine(index, std::to_string(series.size() + 1));
  for (const CVariable* variable : series) ok = ok && WriteLine(index, UpperAscii(variable->GetName()));
  return ok && WriteLine(index, kTimeSeriesName);
}

// Both files are written in full before either replaces its old one.
bool WriteSpecialFiles(const std::string& folder, const std::vector<CVariable*>& variables) {
  AtomicFileWriter data(FindFileIgnoringCase(folder, kSpecialDataName));
  AtomicFileWriter index(FindFileIgnoringCase(folder, kSpecialIndexName));
  // The order matters: both files must be open and completely filled before CommitBoth, and the
  // first step that fails skips the rest.
  return data.Open() && index.Open() && WriteSpecialRecords(data, variables, SpecialFormatPeriod(variables)) &&
         WriteSpecialIndexLines(index, variables) && CommitBoth(data, index);
}

}  // namespace

std::vector<double> NumbrookTimeValues(const TimePeriod& period) {
  // A frequency below 1 would otherwise make the division and remainder below fail on zero or run
  // backwards.
  const std::int64_t f = period.frequency < 1 ? 1 : period.frequency;
  const std::int64_t count = period.GetPointCount64();
  std::vector<double> values;
  for (std::int64_t i = 1; i <= count && i <= kNumbrookRecordValues; ++i) {
    // The zero-based distance in sub-periods from the start of startYear. For a quarterly period
    // from 2000, sub-period 3, the first point has step 2 and gives 2000 x 4 + 2 = 8002; the third
    // has step 4, moves on to 2001 and gives 8004.
    const std::int64_t step = i + period.startSub - 2;
    values.push_back(static_cast<double>((period.startYear + step / f) * f + step % f));
  }
  return values;
}

bool WriteNumbrookRecord(NumbrookRecordBuffer& buffer, const Matrix& matrix, std::int32_t frequency,
                         bool upperCaseName, CBinaryFile& file) {
  // The labels are dereferenced without a test, so the matrix must have them.
  const MatrixLabels& labels = *matrix.labels();
  const std::string name = GetArrayField(labels.m_ColumnTexts, 0, 0);
  if (!RecordHoldsPeriod(name, labels.m_TimePeriod)) return false;
  const std::int64_t count = labels.m_TimePeriod.GetPointCount64();
  // FillNumbrookRecord reads count doubles straight from the matrix's data, so a period longer
  // than the data has to be refused before that call.
  if (count > matrix.element_count()) {
    RaiseError("Requested element %d is out of Vector boundaries [%d,%d]", static_cast<int>(count), 1,
               static_cast<int>(matrix.element_count()));
    return false;
  }
  NumbrookRecordTexts texts;
  texts.name = upperCaseName ? UpperAscii(name) : name;
  // The fields of the column text do not follow the order of the record: field 1 goes to offset
  // 40, field 2 to offset 20, and field 3 behind fields 4 and 5 to offset 116.
  texts.text20 = GetArrayField(labels.m_ColumnTexts, 0, 2);
  texts.text40 = GetArrayField(labels.m_ColumnTexts, 0, 1);
  texts.text96 = GetArrayField(labels.m_ColumnTexts, 0, 4);
  texts.text106 = GetArrayField(labels.m_ColumnTexts, 0, 5);
  texts.text116 = GetArrayField(labels.m_ColumnTexts, 0, 3);
  FillNumbrookRecord(buffer, texts, labels.m_TimePeriod, frequency, matrix.data(), count);
  return file.Write(buffer.data(), buffer.size());
}

std::vector<CVariable*> NumbrookRecordSeries(CSymbolHouse& house) {
  std::vector<CVariable*> series;
  for (const auto& [key, variable] : house.m_mapVariables)
    if (variable && IsSeriesKind(variable->m_nKind) && variable->GetMatrix() && variable->GetMatrix()->cols() == 1)
      series.push_back(variable);
  return series;
}

int WriteDataInd(CSymbolHouse& house, const std::string& indexPath) {
  AtomicFileWriter index(indexPath);
  return index.Open() && WriteRecordIndexLines(index, NumbrookRecordSeries(house)) && index.Commit() ? 1 : 0;
}

int SaveNumbrookRecords(CSymbolHouse& house, const std::string& path) {
  // The list is taken once and used for both files. If it is empty, both are still replaced, by
  // files without content.
  const std::vector<CVariable*> series = NumbrookRecordSeries(house);
  AtomicFileWriter data(path);
  AtomicFileWriter index(FindFileIgnoringCase(GetPathFolder(path), kRecordIndexName));
  bool ok = data.Open() && index.Open();
  try {
    NumbrookRecordBuffer buffer{};
    for (CVariable* variable : series)
      ok = ok && WriteNumbrookRecord(buffer, *variable->GetMatrix(), house.m_tpCommon.frequency, true, data);
    ok = ok && WriteRecordIndexLines(index, series);
  } catch (const CalcError&) {
    ok = false;  // a series that cannot be stored; both temporaries go
  }
  return ok && CommitBoth(data, index) ? 1 : 0;
}

int WriteWrkdat(const std::string& dataPath, const std::vector<CVariable*>& variables, const TimePeriod& common) {
  AtomicFileWriter data(dataPath);
  try {
    return data.Open() && WriteSpecialRecords(data, variables, common) && data.Commit() ? 1 : 0;
  } catch (const CalcError&) {
    return 0;  // a series that cannot be stored; the old file stays
  }
}

int WriteDataIndText(const std::string& indexPath, const std::vector<CVariable*>& variables) {
  AtomicFileWriter index(indexPath);
  return index.Open() && WriteSpecialIndexLines(index, variables) && index.Commit() ? 1 : 0;
}

// The user gets a message in either case. An empty folder counts as a failure and no file is
// opened for it.
int SaveSpecialFormat(const std::string& folder, const std::vector<CVariable*>& variables) {
  IHost& host = Host();
  bool ok = false;
  if (!folder.empty()) {
    try {
      ok = WriteSpecialFiles(FolderWithSeparator(folder), variables);
    } catch (const CalcError&) {
      ok = false;  // a series that cannot be stored: nothing of it was written
    }
  }
  host.MessageBox(ok ? "Special format saved with name replaced" : "Special format saving failed.", kBoxOk, 0);
  return ok ? 1 : 0;
}
