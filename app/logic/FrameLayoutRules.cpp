/*
 * Pure functions without shared state size the frame's bars, test a saved window rectangle and
 * build the title, where MainFrameTitle joins the frame's own title and the document part only
 * when the latter is not empty.
 */
#include "app/logic/FrameLayoutRules.h"

#include <algorithm>

int OutputBarHeight(int savedHeight, int clientHeight) {
  int height = std::min(savedHeight, clientHeight - 100);
  // The floor is applied last so that it beats the client limit: a client height of 120 allows 20,
  // which is raised to 40.
  return std::max(height, 40);
}

int LeftBarWidth(int savedWidth, int clientLeft) {
  // A saved width of 10 with the client at 5 adds up to 15, so the width becomes 245.
  return savedWidth + clientLeft < 21 ? 250 - clientLeft : savedWidth;
}

bool SavedFrameRectUsable(int left, int top, int right, int bottom, int screenWidth,
                          int screenHeight) {
  auto inside = [&](int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; };
  return right > left && bottom > top && inside(left, top) && inside(right, bottom);
}

std::string MainFrameOwnTitle(const FrameTitleInputs& in) {
  std::string title = "Corbelline";
  if (in.projectOpen) {
    const std::string& name = in.projectTitle.empty() ? in.untitledText : in.projectTitle;
    // An empty name adds nothing, not even the separator, unless the project is modified; the
    // title then ends in " - *".
    if (!name.empty() || in.projectModified) title += " - " + name + (in.projectModified ? "*" : "");
  }
  return title;
}

std::string MainFrameDocumentPart(const FrameTitleInputs& in) {
  if (!in.addToTitle || !in.childVisible) return std::string();
  // A maximised child shows its own title in brackets, as a multiple-
  // document frame does (and only there).
  if (in.childMaximized) return in.childTitle.empty() ? std::string() : "[" + in.childTitle + "]";
  if (in.childHasDocument) return in.documentTitle + (in.documentModified ? "*" : "");
  return in.childTitle;
}

std::string MainFrameTitle(const FrameTitleInputs& in) {
  const std::string part = MainFrameDocumentPart(in);
  return part.empty() ? MainFrameOwnTitle(in) : MainFrameOwnTitle(in) + " - " + part;
}
