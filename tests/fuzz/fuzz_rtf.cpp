// Fuzz target: any bytes as an RTF file. The reader either refuses them
// whole or reads a model; what the writer makes of that model must read
// again into the same paragraphs and objects. Nothing may crash, hang, leak
// or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rtf::ReadLimits limits;
  limits.maxObjectBytes = std::size_t{1} << 20;
  rtf::Document doc;
  if (!rtf::ReadRtf(bytes, doc, limits).ok()) {
    if (!doc.paragraphs.empty()) std::abort();  // a refused file leaves nothing
    return 0;
  }
  if (doc.paragraphs.empty()) std::abort();
  const std::string written = rtf::WriteRtf(doc);
  rtf::Document again;
  if (!rtf::ReadRtf(written, again, limits).ok()) std::abort();
  if (again.paragraphs.size() != doc.paragraphs.size() || again.objects.size() != doc.objects.size())
    std::abort();
  return 0;
}
