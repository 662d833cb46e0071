/*
 * Keeps the registered dialog maker in a function-local static, empty until set and replaced by
 * later calls.
 */
#include "app/shell/DataWindowPanes.h"

namespace {
QuickTableDialogMaker& TheMaker() {
  static QuickTableDialogMaker maker;
  return maker;
}
}  // namespace

void SetQuickTableDialogMaker(QuickTableDialogMaker maker) { TheMaker() = std::move(maker); }
const QuickTableDialogMaker& QuickTableDialogMakerCall() { return TheMaker(); }
