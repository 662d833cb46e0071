// Fuzz target: any bytes as a result file's index, read by the result
// window (strictly: a whole index or a refusal naming the line) and by the
// project tree (as far as it goes). An index the window accepts is written
// again and must read back the same; a model name it accepts must make a
// file name inside the result's folder. Nothing may crash, leak or allocate
// from an unchecked count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "panes/logic/ResultIndex.h"
#include "windows/logic/ResultFileIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadResultIndex(bytes);
  ResultFileIndex index;
  std::string reason;
  if (!ParseResultFileIndex(bytes, index, reason)) return 0;
  ResultFileIndex again;
  if (!ParseResultFileIndex(FormatResultFileIndex(index), again, reason) || !(again == index)) std::abort();
  for (const ResultIndexModel& model : index.models) {
    TimePeriod period;
    ParseModelPeriodText(model.periodText, period);
    if (IsSafeFileNamePart(model.name) && IsSafeFileNamePart(model.caseName)) {
      const std::string file = ResultModelFileName(model.name, model.caseName, "FinalTest", ".cbd");
      if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos) std::abort();
    }
  }
  return 0;
}
