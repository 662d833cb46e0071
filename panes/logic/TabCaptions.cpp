/*
 * Cuts tab captions to one shared length when a pane is too narrow, and passes them through
 * unchanged otherwise.
 */
#include "panes/logic/TabCaptions.h"

#include "host/Utf8Cut.h"

int FittedCaptionLength(int width, int tabCount) {
  if (tabCount < 3 || width > 65 * tabCount) return -1;
  if (width <= 100) return 2;
  // Width 150 with 3 tabs gives 100 / 8 = 12, then 12 / 3 = 4.
  return ((width - 50) / 8) / tabCount;
}

std::vector<std::string> FitTabCaptions(const std::vector<std::string>& captions, int width) {
  const int k = FittedCaptionLength(width, static_cast<int>(captions.size()));
  if (k < 0) return captions;
  std::vector<std::string> out;
  out.reserve(captions.size());
  for (const std::string& caption : captions)
    out.emplace_back(Utf8Prefix(caption, static_cast<std::size_t>(k < 0 ? 0 : k)));
  return out;
}
