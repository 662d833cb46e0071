/*
 * Turns a data set on disk into one-column matrices and hands them to InsertVariables record by
 * record. LoadSpecialFormat picks the file pair from the opened title; LoadNumbrookDataSet then
 * parses the index before touching the data, because the count decides how many bytes are read.
 * Both it and ReadNumbrookDataSet, which gets its bytes ready in memory, end in
 * ReadIndexedDataSet, where the layout selects ReadMultiRecord or ReadNumbrookRecord. A result of
 * 0 stops at the failing point, and series inserted before it are not taken out again.
 */
#include "datafile/numbrook/NumbrookDataReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextEncoding.h"
#include "datafile/numbrook/NumbrookFileNames.h"
#include "datafile/numbrook/NumbrookIndex.h"
#include "datafile/numbrook/NumbrookRecord.h"
#include "datafile/numbrook/NumbrookText.h"
#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "util/FormatText.h"

namespace {

constexpr int kFileReadingError = 61531;
constexpr int kNoteRenamed = 5405;
// The cut is made before trimming, so leading blanks use up part of these characters.
constexpr std::size_t kMappingLineCharacters = 99;
constexpr char kNullName[] = "_cb_xxx_null_name_";
constexpr char kCommonFrequencyFile[] = "WRKCR";
constexpr char kNameMappingFile[] = "nbkcb.txt";
constexpr char kRecordFileIndex[] = "Data.Ind";

// Lines of the series text a record fills.
enum SeriesTextLine : int {
  kLineName = 0,
  kLineDescription = 1,
  kLineShortName = 2,
  // Filled only when text40IsPlain is set, with the same text as the description line.
  kLinePlainDescription = 3,
  kLineUnit = 4,
  kLineFrequency = 6,
  kLineSource = 7,
};

const char* FrequencyWord(std::int32_t frequency) {
  switch (frequency) {
    case 1: return "Year";
    case 4: return "Quarter";
    case 12: return "Month";
    default: return "Multi";
  }
}

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

// Sub-periods lie in 1 .. frequency: a period whose stored sub-period passes
// the frequency would count points it does not have.
TimePeriod SeriesPeriod(std::int32_t startYear, std::int32_t startSub, std::int32_t endYear,
                        std::int32_t endSub, std::int32_t frequency) {
  // A frequency below 1 counts as 1, which keeps the upper bound from falling under the lower one.
  // With frequency 4, a sub-period of 0 becomes 1 and one of 7 becomes 4.
  const std::int32_t most = frequency < 1 ? 1 : frequency;
  auto within = [most](std::int32_t sub) { return sub < 1 ? 1 : (sub > most ? most : sub); };
  return TimePeriod(startYear, within(startSub), endYear, within(endSub), frequency);
}

// Narrowing rows loses nothing, because both callers have already bounded the count by what a
// record holds.
std::unique_ptr<Matrix> NewSeries(std::int64_t rows) {
  return std::make_unique<Matrix>(static_cast<std::int32_t>(rows), 1);
}

// An empty file succeeds with empty bytes; false means that the file did not open or the stream
// broke while reading.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The common frequency on the third line of "WRKCR"; 1 when there is no
// such line or it holds no number above 0.
std::int32_t CommonFrequencyOf(const NumbrookDataSetFiles& files) {
  if (!files.hasCommonFrequency) return 1;
  const std::vector<std::string> lines = SplitTextLines(files.commonFrequencyText);
  const std::int32_t frequency = lines.size() >= 3 ? LeadingInteger(lines[2]) : 0;
  return frequency > 0 ? frequency : 1;
}

std::vector<std::string> MappingLines(const std::string& folder) {
  std::vector<std::string> mapping;
  std::vector<std::string> lines;
  // The mapping is optional: when the file cannot be read the list stays empty and names keep
  // their mapping texts.
  if (!ReadTextFileLines(FindFileIgnoringCase(folder, kNameMappingFile), std::numeric_limits<std::size_t>::max(),
                         lines))
    return mapping;
  for (const std::string& line : lines) {
    std::string text = TrimWhiteSpace(line.substr(0, kMappingLineCharacters));
    // Blank lines are dropped before numbering, so the k in "CB" and k counts the non-blank lines,
    // not the lines of the file.
    if (!text.empty()) mapping.push_back(std::move(text));
  }
  return mapping;
}

}  // namespace

std::string NumbrookVariableName(const std::string& name, const std::vector<std::string>& mapping) {
  std::string result = name;
  // The digit prefix goes on first, so mapping texts are searched for in it too. With the mapping
  // "%", "#", the name "9A#" becomes "CB0_9A#" and then "CB0_9ACB2".
  if (!result.empty() && result[0] >= '0' && result[0] <= '9') result = "CB0_" + result;
  // Each replacement works on the result of the ones before it, so reordering the mapping lines
  // can change names.
  for (std::size_t k = 0; k < mapping.size(); ++k) ReplaceAllText(result, mapping[k], "CB" + std::to_string(k + 1));
  return result;
}

std::unique_ptr<Matrix> ReadNumbrookRecord(CSymbolHouse& house, const std::uint8_t* record,
                                           const std::string& name, std::int32_t commonFrequency) {
  const NumbrookRecordHead head = ReadNumbrookRecordHead(record);
  // The data set's frequency wins over the record's own. A record of frequency 12 in a set of
  // frequency 4 is read as 4 with an output line; when the common frequency is 1, the change is
  // made without one.
  if (head.frequency < 1 || head.frequency != commonFrequency) {
    house.m_tpCommon.frequency = commonFrequency;
    if (commonFrequency != 1)
      WriteOutputBarLine(FormatText(
          "Variable Name %s 's frequency (%d) is not equal to commmon frequency (%d).  Modified to %d!\r\n",
          name.c_str(), head.frequency, commonFrequency, commonFrequency));
  } else {
    house.m_tpCommon.frequency = head.frequency;
  }
  const std::int32_t frequency = house.m_tpCommon.frequency;
  // Null makes ReadIndexedDataSet skip this record and go on with the next, whereas in the multi
  // layout null ends the load.
  if (head.startYear == 0) {
    WriteOutputBarLine(FormatText("Variable name %s 's start time is less than 1 (curr=%d). Neglected!\r\n",
                                   name.c_str(), head.startYear));
    return nullptr;
  }
  // An end sub-period below 1 stands for the last one of the end year, while such a start becomes
  // 1 in SeriesPeriod. With frequency 4, zeros in both give 1 and 4.
  const TimePeriod period = SeriesPeriod(head.startYear, head.startSub, head.endYear,
                                         head.endSub < 1 ? frequency : head.endSub, frequency);
  const std::int64_t count = period.GetPointCount64();
  // The upper bound keeps the loop below from reading past the record's values, so it must be
  // tested before the matrix is filled.
  if (count < 1 || count > kNumbrookRecordValues) {
    WriteOutputBarLine(FormatText("Variable name %s 's period %s counts %lld values; a record holds 1 to %lld. "
                                   "Neglected!\r\n",
                                   name.c_str(), period.Format().c_str(), static_cast<long long>(count),
                                   static_cast<long long>(kNumbrookRecordValues)));
    return nullptr;
  }
  std::unique_ptr<Matrix> series = NewSeries(count);
  for (std::int64_t i = 0; i < count; ++i) series->data()[i] = NumbrookRecordFloat(record, kNumbrookHeadBytes, i);
  MatrixLabels& labels = *series->labels();
  labels.m_TimePeriod = period;
  std::vector<std::string>& texts = labels.m_ColumnTexts;
  SetArrayField(texts, 0, kLineName, UpperAscii(TrimWhiteSpace(name)));
  SetArrayField(texts, 0, kLineDescription, TrimTrailingWhiteSpace(head.texts.text40));
  SetArrayField(texts, 0, kLineShortName, TrimTrailingWhiteSpace(head.texts.text20));
  if (head.text40IsPlain) SetArrayField(texts, 0, kLinePlainDescription, TrimTrailingWhiteSpace(head.texts.text40));
  SetArrayField(texts, 0, kLineUnit, TrimWhiteSpace(head.texts.text96));
  // The word follows the frequency the series was given, not the one stored in the record, so that
  // it agrees with m_TimePeriod.
  SetArrayField(texts, 0, kLineFrequency, FrequencyWord(frequency));
  return series;
}

std::unique_ptr<Matrix> ReadMultiRecord(const std::uint8_t* record, const TimePeriod& period,
                                        const std::string& name) {
  const std::int64_t count = period.GetPointCount64();
  if (count < 1) {
    // A count below the int range is raised to INT32_MIN, so the message does not show a wrapped
    // number. The other end needs no such step, as the count is below 1 here.
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d",
               static_cast<int>(count < INT32_MIN ? INT32_MIN : count), 1);
    return nullptr;
  }
  if (count > kNumbrookMultiRecordValues) {
    RaiseError("The period %s of the data set counts %lld values; its records hold at most %lld.",
               period.Format().c_str(), static_cast<long long>(count),
               static_cast<long long>(kNumbrookMultiRecordValues));
    return nullptr;
  }
  std::unique_ptr<Matrix> series = NewSeries(count);
  for (std::int64_t i = 0; i < count; ++i)
    series->data()[i] = NumbrookRecordFloat(record, kNumbrookMultiHeadBytes, i);
  series->labels()->m_TimePeriod = period;
  SetArrayField(series->labels()->m_ColumnTexts, 0, kLineName, UpperAscii(TrimWhiteSpace(name)));
  return series;
}

namespace {

// The series of files whose index text was parsed into index.
int ReadIndexedDataSet(CSymbolHouse& house, const NumbrookDataSetFiles& files, const NumbrookIndex& index,
                       HostHandle treeItem, SameNameFlags& flags, std::vector<std::string>& renames) {
  const std::size_t recordBytes = index.multi ? kNumbrookMultiRecordBytes : kNumbrookRecordBytes;
  // Only whole records count, taken from the smaller of the stated length and the bytes in memory.
  // With 1180-byte records, 2500 bytes hold 2, so an index count of 3 is refused before a record
  // pointer is formed.
  const std::uint64_t held = std::min<std::uint64_t>(files.dataLength, files.data.size()) / recordBytes;
  if (held < static_cast<std::uint64_t>(index.count)) return 0;

  // While a text data file is read into the project, its series join the
  // project's without asking, under the file's tree item.
  CEnvironment* env = CurrentEnvironment();
  const bool collecting = env && env->m_bCollectLoaded && env->m_hDataFileTreeItem;
  if (collecting) {
    treeItem = env->m_hDataFileTreeItem;
    flags.joinAll = 1;
  }
  // When collecting, the titles are extended on the project's data house if there is one,
  // otherwise on the house passed in.
  CSymbolHouse* titled = collecting && Host().ProjectDataHouse() ? Host().ProjectDataHouse() : &house;
  if (titled->m_aAttributeTitles.size() <= 3) titled->AddNoteAndUnitColumns();

  const std::int32_t commonFrequency = CommonFrequencyOf(files);
  TimePeriod shared;
  if (index.multi) {
    // The common frequency file overrides the index's frequency whenever it was read, even if it
    // only yields the default of 1.
    const std::int32_t frequency = files.hasCommonFrequency ? commonFrequency : index.frequency;
    // The index has no end sub-period, so its frequency stands in as the last one of the end year.
    // If the common frequency is 4 and the index says 12, SeriesPeriod lowers that 12 to 4.
    shared = SeriesPeriod(index.startYear, index.startSub, index.endYear, index.frequency, frequency);
  }
  DataSource source;
  source.m_strFileName = files.openedPath;
  for (std::int64_t r = 0; r < index.count; ++r) {
    const std::uint8_t* record = files.data.data() + static_cast<std::size_t>(r) * recordBytes;
    std::string name;
    std::unique_ptr<Matrix> series;
    if (index.multi) {
      // The multi layout needs a name for each record; the single layout falls back to kNullName
      // instead.
      if (static_cast<std::size_t>(r) >= index.names.size()) return 0;
      name = index.names[static_cast<std::size_t>(r)];
      series = ReadMultiRecord(record, shared, name);
      if (!series) return 0;
    } else {
      if (static_cast<std::size_t>(r) < index.names.size())
        name = TrimWhiteSpace(WithoutQuotes(index.names[static_cast<std::size_t>(r)]));
      if (name.empty()) name = kNullName;
      series = ReadNumbrookRecord(house, record, name, commonFrequency);
      // A neglected record does not fail the load, so the result can still be 1 with fewer series
      // than the index counts.
      if (!series) continue;
    }
    SetArrayField(series->labels()->m_ColumnTexts, 0, kLineSource, files.openedPath);
    const std::string newName = NumbrookVariableName(name, files.mapping);
    // A difference in letter case alone is not reported as a rename. Old and new names are pushed
    // as neighbours, so renames must be read two at a time.
    if (!EqualIgnoringCase(newName, name)) {
      renames.push_back(name);
      renames.push_back(newName);
      AppendOutputBarNote(kNoteRenamed, name + " -> " + newName);
    }
    // The unique_ptr gives up the matrix before the call, so this function no longer frees it,
    // whatever InsertVariables returns.
    void* value = series.release();
    if (!InsertVariables(house, source, treeItem, flags, newName, value, tok::MATRIX_NAME)) return 0;
  }
  return 1;
}

}  // namespace

int ReadNumbrookDataSet(CSymbolHouse& house, const NumbrookDataSetFiles& files, HostHandle treeItem,
                        SameNameFlags& flags, std::vector<std::string>& renames) {
  NumbrookIndex index;
  if (!ParseNumbrookIndex(FileTextToUtf8(files.indexText), index)) return 0;
  return ReadIndexedDataSet(house, files, index, treeItem, flags, renames);
}

int LoadNumbrookDataSet(CSymbolHouse& house, const std::string& openedPath, HostHandle treeItem,
                        const std::string& dataPath, const std::string& indexPath, std::uint64_t dataLength,
                        SameNameFlags& flags, std::vector<std::string>& renames) {
  NumbrookDataSetFiles files;
  files.openedPath = openedPath;
  files.dataLength = dataLength;
  const std::string folder = GetPathFolder(dataPath);
  files.mapping = MappingLines(folder);
  if (!ReadWholeFile(indexPath, files.indexText)) return 0;
  // Only the records the index counts are read.
  NumbrookIndex index;
  if (!ParseNumbrookIndex(FileTextToUtf8(files.indexText), index)) return 0;
  // The count is not negative after a successful parse, and it comes from a 32-bit number, so the
  // 64-bit product cannot overflow.
  const std::uint64_t needed =
      static_cast<std::uint64_t>(index.count) * (index.multi ? kNumbrookMultiRecordBytes : kNumbrookRecordBytes);
  // Refusing here, before the resize, keeps a huge count in the index from allocating more than
  // the data file's length.
  if (needed > dataLength) return 0;
  std::ifstream data(dataPath, std::ios::binary);
  if (!data) return 0;
  files.data.resize(static_cast<std::size_t>(needed));
  if (needed > 0 && !data.read(reinterpret_cast<char*>(files.data.data()), static_cast<std::streamsize>(needed)))
    return 0;
  const std::string frequencyPath = FindFileIgnoringCase(folder, kCommonFrequencyFile);
  // A missing file is no error: the flag stays false and CommonFrequencyOf answers 1.
  files.hasCommonFrequency = ReadWholeFile(frequencyPath, files.commonFrequencyText);
  return ReadIndexedDataSet(house, files, index, treeItem, flags, renames);
}

int LoadSpecialFormat(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                      std::vector<std::string>& renames) {
  IHost& host = Host();
  // Only a dialog opened here is closed here; one already open belongs to the caller. Every return
  // below must therefore go through closeProgress.
  const bool openedProgress = !host.IsProgressDialogOpen();
  auto closeProgress = [&] {
    if (openedProgress) host.CloseProgressDialog();
  };
  if (openedProgress) host.ShowProgressDialog();
  house.m_strFilePath = path;
  NumbrookDataSetNames names;
  if (!ChooseNumbrookDataSetNames(GetPathFileTitle(path), names)) {
    closeProgress();
    host.MessageBox("Unsupported data file.", kBoxOk, 0);
    return 0;
  }
  const std::string folder = GetPathFolder(path);
  const std::string dataPath = FindFileIgnoringCase(folder, names.dataTitle);
  std::string indexPath = FindFileIgnoringCase(folder, names.indexTitle);
  std::error_code error;
  // A record file written by this system has its index "Data.Ind" beside it.
  if (!std::filesystem::exists(indexPath, error)) {
    const std::string recordIndex = FindFileIgnoringCase(folder, kRecordFileIndex);
    if (std::filesystem::exists(recordIndex, error)) indexPath = recordIndex;
  }
  // The error code covers a missing file, and opening the file as well catches one that exists but
  // cannot be read.
  const std::uintmax_t length = std::filesystem::file_size(dataPath, error);
  if (error || !std::ifstream(dataPath, std::ios::binary)) {
    closeProgress();
    host.MessageBox(LoadResourceString(kFileReadingError), kBoxOk, 0);
    return 0;
  }
  HostHandle treeItem = 0;
  // The tree item is made only after the data file has proved readable, and only for a house
  // without a parent; otherwise the handle stays 0.
  if (house.m_pParent == nullptr) {
    host.GetOrOpenPane(kPaneProjectTree);
    treeItem = host.TreeInsertFileItem(path, kTreeDataFile);
  }
  int result = 0;
  try {
    result = LoadNumbrookDataSet(house, path, treeItem, dataPath, indexPath, length, flags, renames);
  } catch (const CalcError&) {
    // A refused record or a cancel ends the load; its message stays with
    // the environment for the caller.
    result = 0;
  }
  closeProgress();
  host.SetStatusText("Loading Over.");
  return result;
}
