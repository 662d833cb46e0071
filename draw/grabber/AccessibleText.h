#pragma once
// The text of another program's window, read through the desktop's
// accessibility service (AT-SPI): the window is the accessible frame of
// the window's process whose name is the window's title (or the only one);
// its text is the texts of its text objects and the names of its other
// objects, depth first, one a line. Programs answer only while their
// accessibility is on (toolkits turn it on for screen readers); a program
// that does not answer within a second gives no text.
#include <string>

// False (with the reason) when the service, the process or the window does
// not answer.
bool AccessibleWindowText(long long processId, const std::string& title, std::string& text, std::string& why);
