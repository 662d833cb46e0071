#pragma once
// The printer of rich-text windows: the one the page setup chose, else the
// system's default. Page layouts of the views follow its paper.
#include <QSize>

class QPrinter;

QPrinter& ApplicationPrinter();
// The paper of the application's printer in twips (portrait A4 when no
// printer is installed).
QSize ApplicationPaperSizeTwips();
