// Fuzz target: any bytes as a workbook file (.xls), read through the
// workbook reader into a fresh house: the file reader must refuse a damaged
// book with its reason, and the walk over the sheets' blocks must refuse
// what it cannot read; nothing may crash, hang, leak or touch memory it does
// not own.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "tests/fuzz/FuzzHost.h"

namespace {
// The reading library opens files by name: each input is written to this
// file of the folder the fuzzer runs in.
constexpr char kBookPath[] = "fuzz.xls";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(kBookPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return 0;
  }
  FuzzRun run(kDataPollBudget);
  CSymbolHouse house;
  WorkbookSameNameFlags flags;
  try {
    LoadExcelDataFile(house, kBookPath, flags);
  } catch (const CalcError&) {
    // A refused block ends the load with its message.
  }
  XlsCloseBook(0);
  return 0;
}
