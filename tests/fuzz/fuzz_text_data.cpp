// Fuzz target: any bytes as a text data file, read into a fresh house. The
// reader must refuse anything but data without running it, and nothing may
// crash, hang, leak or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "tests/fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run(kDataPollBudget);
  CSymbolHouse house;
  SameNameFlags flags;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    ReadTextDataText(house, "fuzz.txt", bytes, flags, 0);
  } catch (const CalcError&) {
    // A refused file ends the load with its message.
  }
  return 0;
}
