#!/usr/bin/env bash
# The window-text grabber on a desktop: a virtual X display with a window
# manager (openbox) and the accessibility bus of a D-Bus session, as a user's
# desktop has them; then test_draw's desktop tests (WindowGrabberDesktop).
# Exit 77 (skipped) where these programs are not installed.
set -u
bin=$1
for tool in Xvfb openbox xdotool dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || { echo "no $launcher"; exit 77; }
display=
for n in $(seq 450 549); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "no free display"; exit 77; }
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
home=$(mktemp -d)
DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  QT_ACCESSIBILITY=1 CB_X11_DESKTOP=1 LAUNCHER=$launcher \
  dbus-run-session -- bash -c '"$LAUNCHER" --launch-immediately >/dev/null 2>&1 & bus=$!; sleep 1
    "$0" --gtest_filter="WindowGrabberDesktop.*"; rc=$?; kill $bus 2>/dev/null; exit $rc' "$bin"
rc=$?
kill "$wm" "$xvfb" 2>/dev/null
wait 2>/dev/null
rm -rf "$home"
exit $rc
