#pragma once
// The widget the user works in. A menu opened from the keyboard (Alt and
// its letter) moves the keyboard focus to the menu bar while it is open,
// whereas one opened with the mouse leaves it where it was; the commands of
// the menu and their states must concern the same widget either way, the one
// that had the focus before the menu bar took it.
class QWidget;

// Starts remembering the focus that the menu bar takes over (once per
// application object; later calls do nothing).
void WatchMenuBarFocus();

// QApplication::focusWidget(), but the widget that had the focus before
// the menu bar while the menu bar holds it.
QWidget* WorkFocusWidget();
