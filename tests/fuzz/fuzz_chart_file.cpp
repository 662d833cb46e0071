// The chart file reader over any bytes: it refuses what is not a chart and
// never reads past the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "windows/logic/ChartFileCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChartModel model;
  std::string error;
  if (DecodeChartModel(std::string_view(reinterpret_cast<const char*>(data), size), model, error)) {
    // What was read writes back to the same bytes.
    const std::string again = EncodeChartModel(model);
    ChartModel second;
    if (!DecodeChartModel(again, second, error)) __builtin_trap();
  }
  return 0;
}
