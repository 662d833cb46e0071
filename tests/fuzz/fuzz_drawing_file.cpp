// The drawing file reader and the clipboard reader over any bytes: they
// refuse what is not a drawing, never read past the end, and what they
// read can be handled and written again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/logic/DrawingFile.h"

namespace {

// What the views do with objects read from a file.
void Exercise(const CDrawObj& obj) {
  for (int n = 1; n <= std::min(obj.GetHandleCount(), 64); ++n) {
    (void)obj.GetHandle(n);
    (void)obj.GetHandleCursor(n);
  }
  (void)obj.HitTest({1, -1}, 3.0, true);
  (void)obj.HitTest({1, -1}, 3.0, false);
  (void)obj.Intersects({0, 0, 100, -100});
  (void)obj.FindHandleNear({0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DrawingModel drawing;
  std::string error;
  std::vector<std::string> notes;
  if (DecodeDrawingFile(bytes, drawing, error, notes)) {
    for (const auto& obj : drawing.Objects()) {
      Exercise(*obj);
      obj->UpdateConnectorEnds();
    }
    std::string again;
    if (EncodeDrawingFile(drawing, again, error)) {
      DrawingModel second;
      if (!DecodeDrawingFile(again, second, error, notes)) __builtin_trap();
      if (second.Count() != drawing.Count()) __builtin_trap();
    }
  }
  std::vector<std::unique_ptr<CDrawObj>> pasted;
  bool linksRead = false;
  if (DecodeClipboardObjects(bytes, pasted, linksRead, error))
    for (const auto& obj : pasted) Exercise(*obj);
  return 0;
}
