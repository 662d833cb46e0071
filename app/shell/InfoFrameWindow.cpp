#include "app/shell/InfoFrameWindow.h"

namespace {
// Function-local, so a maker registered during static start-up finds it.
InfoFrameWindow::Maker& TheMaker() {
  static InfoFrameWindow::Maker maker;
  return maker;
}
}  // namespace

void InfoFrameWindow::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

InfoFrameWindow* InfoFrameWindow::Make() { return TheMaker() ? TheMaker()() : nullptr; }
