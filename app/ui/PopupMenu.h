#pragma once
// A popup menu under a window that may go while the menu is up: a key that
// reaches the frame closes the window, which deletes its children, and a
// menu on the stack would then be deleted a second time. The menu is made
// with new under the window; ExecPopupMenu runs it and deletes it after.
#include <QPoint>

class QMenu;

// The chosen action's data as an int; 0 when nothing was chosen, the
// action carries no data, or the menu went with its window (the caller
// then touches nothing of that window).
int ExecPopupMenu(QMenu* menu, const QPoint& globalPos);
