/*
 * Keeps one inserter in a function-local static, empty until registered; a later registration
 * replaces it.
 */
#include "panes/PaneSeams.h"

namespace {
DrawingChartInserter& Inserter() {
  static DrawingChartInserter inserter;
  return inserter;
}
}  // namespace

void SetDrawingChartInserter(DrawingChartInserter inserter) { Inserter() = std::move(inserter); }

const DrawingChartInserter& DrawingChartInserterCall() { return Inserter(); }
