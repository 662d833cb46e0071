#include "app/logic/FrameLayoutRules.h"

#include <algorithm>

int OutputBarHeight(int savedHeight, int clientHeight) {
  int height = std::min(savedHeight, clientHeight - 100);
  return std::max(height, 40);
}

int LeftBarWidth(int savedWidth, int clientLeft) {
  return savedWidth + clientLeft < 21 ? 250 - clientLeft : savedWidth;
}

bool SavedFrameRectUsable(int left, int top, int right, int bottom, int screenWidth,
                          int screenHeight) {
  auto inside = [&](int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; };
  return right > left && bottom > top && inside(left, top) && inside(right, bottom);
}

std::string MainFrameOwnTitle(const FrameTitleInputs& in) {
  std::string title = "Corbelline - ";
  if (in.projectOpen) {
    title += in.projectTitle.empty() ? in.untitledText : in.projectTitle;
    if (in.projectModified) title += "*";
  }
  return title;
}

std::string MainFrameDocumentPart(const FrameTitleInputs& in) {
  if (!in.addToTitle || !in.childVisible) return std::string();
  if (!in.childMaximized && in.childHasDocument)
    return in.documentTitle + (in.documentModified ? "*" : "");
  return in.childTitle;
}
