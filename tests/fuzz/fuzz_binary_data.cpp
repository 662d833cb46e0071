// Fuzz target: any bytes as a binary data file (.cbd), read into a fresh
// house. A damaged record may be refused with its error; nothing may crash,
// leak, allocate from an unchecked count or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "datafile/BinaryDataFile.h"
#include "datafile/InsertVariables.h"
#include "matrix/MatrixRecord.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "tests/fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run(kDataPollBudget);
  CSymbolHouse house;
  CMemoryFile file(std::vector<std::uint8_t>(data, data + size));
  SameNameFlags flags;
  try {
    ReadBinaryDataRecords(house, "fuzz.cbd", file, flags, 0);
  } catch (const CalcError&) {
    // A refused record ends the load with its message.
  }
  return 0;
}
