/*
 * Asks the X server which window lies under a screen point and reads its title, class, process and
 * rectangle. It uses Qt's own xcb connection, and each question waits for its reply. The search
 * goes from the root's child at the point down to the window that carries WM_STATE, and the data
 * is then read from that window.
 */
#include "draw/grabber/X11Windows.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  // xcb replies are allocated with malloc, so the pointer frees them with free and not with
  // delete.
  return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  auto reply = Owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                                           nullptr));
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// A property's bytes (at most 64 KB), empty when the window has none.
std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  if (property == XCB_ATOM_NONE) return {};
  // The length is asked in units of four bytes: 16384 times 4 is 65536 bytes.
  auto reply = Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 16384), nullptr));
  if (!reply || reply->format == 0) return {};
  const int length = xcb_get_property_value_length(reply.get());
  if (length <= 0) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
}

bool HasProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  if (property == XCB_ATOM_NONE) return false;
  // A length of zero fetches no data; the type in the reply is enough, as it is none for a
  // property the window lacks.
  auto reply = Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 0), nullptr));
  return reply && reply->type != XCB_ATOM_NONE;
}

// The child of window that holds the root point, or none.
xcb_window_t ChildAt(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, QPoint at) {
  auto reply = Owned(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, root, window, static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y())),
      nullptr));
  return reply ? reply->child : XCB_WINDOW_NONE;
}

}  // namespace

bool X11WindowsAvailable() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && Connection() != nullptr;
}

std::optional<X11Window> X11WindowAt(QPoint at, const std::vector<unsigned>& ignored) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  // The top-level window at the point, then down through the window
  // manager's frames to the window that carries the program's state.
  xcb_window_t top = ChildAt(c, root, root, at);
  // The ignored bars bypass the window manager and so are direct children of the root, which is
  // why the topmost window is compared.
  if (top == XCB_WINDOW_NONE || std::find(ignored.begin(), ignored.end(), top) != ignored.end()) return std::nullopt;
  xcb_window_t client = top;
  // Each round goes one child deeper at the same point. If sixteen rounds find no WM_STATE, the
  // window reached last is used.
  for (int depth = 0; depth < 16 && !HasProperty(c, client, wmState); ++depth) {
    const xcb_window_t child = ChildAt(c, root, client, at);
    if (child == XCB_WINDOW_NONE) {
      client = top;  // a window of no program's (a menu, a tip): itself
      break;
    }
    client = child;
  }
  X11Window found;
  GrabbedWindow& w = found.window;
  w.handle = client;
  w.title = Property(c, client, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
  if (w.title.empty()) w.title = Property(c, client, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
  // WM_CLASS holds the instance and the class, each ended by a zero.
  const std::string wmClass = Property(c, client, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
  const std::size_t split = wmClass.find('\0');
  // For "editor", zero, "Editor", zero the first zero is at 6, so the class starts at 7; its
  // closing zero is removed next.
  w.className = split == std::string::npos ? wmClass : wmClass.substr(split + 1);
  if (!w.className.empty() && w.className.back() == '\0') w.className.pop_back();
  const std::string pid = Property(c, client, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
  // A process id is one 32-bit value. Any other length leaves processId at 0, which means unknown.
  if (pid.size() == 4) {
    std::uint32_t value = 0;
    std::memcpy(&value, pid.data(), 4);
    found.processId = value;
  }
  auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
  // The geometry's own position is relative to the parent, often a window manager's frame, so the
  // window's corner (0, 0) is translated to the root instead.
  auto origin = Owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr));
  if (geometry && origin) {
    w.left = origin->dst_x;
    w.top = origin->dst_y;
    // right and bottom are one past the last pixel: left 100 and width 200 give 300.
    w.right = w.left + geometry->width;
    w.bottom = w.top + geometry->height;
  }
  return found;
}
