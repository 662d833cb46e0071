#pragma once
// The windows of an X11 desktop as the window-text grabber sees them: the
// top-level window under a point of the screen (the program's own window,
// not the frame the window manager puts around it), with its handle,
// title, class, rectangle and process. Only on X11: a Wayland desktop
// gives no program the windows of another.
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "draw/logic/WindowGrabText.h"

// Whether the workbench runs on an X11 display it can ask about windows.
bool X11WindowsAvailable();

struct X11Window {
  GrabbedWindow window;
  long long processId = 0;  // 0 when the window does not say
};

// The top-level window under the screen point; none where there is no
// window or the window is one of those ignored (the grabber's own frame).
std::optional<X11Window> X11WindowAt(QPoint screenPoint, const std::vector<unsigned>& ignored);
