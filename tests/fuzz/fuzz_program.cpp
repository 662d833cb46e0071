// Fuzz target: any bytes as a program text, compiled and, when the compile
// counts no error, run; a budget of statements ends loops. Nothing may
// crash, hang, leak or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "tests/fuzz/FuzzHost.h"

namespace {
constexpr int kStatementBudget = 2000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run(kStatementBudget);
  Process().options.fastCalculation = 0;  // keeps the cancel polls on
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CompileAndRunText(text, "fuzz.txt", nullptr, RunOptions{});
  return 0;
}
