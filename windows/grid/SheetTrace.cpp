// The equation trace of a grid: terms of the definition of the shown
// series, inserted as columns (or rows) with their values.
#include <QApplication>

#include "windows/grid/CRightSheet.h"

void CRightSheet::TraceEquation() { QApplication::beep(); }

void CRightSheet::CancelTrace() { QApplication::beep(); }
