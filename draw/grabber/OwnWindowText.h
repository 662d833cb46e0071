#pragma once
// The text of one of the workbench's own windows, read in the program from
// the accessible tree a screen reader reads (asking the accessibility
// service would ask this very program, which waits for the answer): the
// texts of its text objects and the names of its other visible objects,
// depth first, one a line.
#include <QString>

class QWidget;

// The workbench's top-level window of that native handle, or null.
QWidget* OwnTopLevelWindow(unsigned handle);
QString OwnWindowText(QWidget* window);
