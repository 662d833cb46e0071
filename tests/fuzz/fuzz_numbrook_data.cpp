// Fuzz target: any bytes as a data set of Numbrook, read into a
// fresh house. The input is the index text, a zero byte, the "WRKCR" text
// (empty: no such file), a zero byte and the data file's records; missing
// parts are empty. Records may be refused; nothing may crash, leak,
// allocate from an unchecked count or read past the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/InsertVariables.h"
#include "datafile/numbrook/NumbrookDataReader.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "tests/fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run(kDataPollBudget);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  NumbrookDataSetFiles files;
  files.openedPath = "/fuzz/R01";
  const std::size_t first = bytes.find('\0');
  files.indexText = std::string(bytes.substr(0, first));
  if (first != std::string_view::npos) {
    const std::size_t second = bytes.find('\0', first + 1);
    files.commonFrequencyText = std::string(bytes.substr(first + 1, second - first - 1));
    files.hasCommonFrequency = !files.commonFrequencyText.empty();
    if (second != std::string_view::npos) files.data.assign(data + second + 1, data + size);
  }
  files.dataLength = files.data.size();
  files.mapping = {"GDP", "X"};
  CSymbolHouse house;
  SameNameFlags flags;
  std::vector<std::string> renames;
  try {
    ReadNumbrookDataSet(house, files, 0, flags, renames);
  } catch (const CalcError&) {
    // A refused data set ends the load with its message.
  }
  return 0;
}
