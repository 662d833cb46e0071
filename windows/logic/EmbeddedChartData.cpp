/*
 * Packs a chart and its name into one byte string and reads it back: an 8-byte mark, the name's
 * length in 4 bytes, the name, then the chart codec's bytes up to the end. Both directions must
 * keep this layout in step.
 */
#include "windows/logic/EmbeddedChartData.h"

#include <cstdint>
#include <cstring>

#include "windows/logic/ChartFileCodec.h"

namespace {

constexpr char kMagic[8] = {'C', 'B', 'E', 'M', 'B', 'E', 'D', '1'};

}  // namespace

std::string EncodeEmbeddedChart(const std::string& name, const ChartModel& model) {
  std::string out(kMagic, sizeof kMagic);
  const std::uint32_t n = static_cast<std::uint32_t>(name.size());
  // Lowest byte first, whatever the machine's own order: a length of 300 is written 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out += name;
  out += EncodeChartModel(model);
  return out;
}

bool DecodeEmbeddedChart(std::string_view bytes, std::string& name, ChartModel& model, std::string& error) {
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not an embedded chart";
    return false;
  }
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(bytes[sizeof kMagic + i]);
  const std::string_view rest = bytes.substr(sizeof kMagic + 4);
  if (n > rest.size()) {
    error = "the embedded chart's name runs past its end";
    return false;
  }
  // Decoding into a local keeps name and model unchanged when the chart bytes are refused.
  ChartModel read;
  if (!DecodeChartModel(rest.substr(n), read, error)) return false;
  name = std::string(rest.substr(0, n));
  model = std::move(read);
  return true;
}
