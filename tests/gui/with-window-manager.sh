#!/usr/bin/env bash
# Runs a command on the current X display with a window manager, as a desktop has: the window
# manager frames the windows and places them, so a window taller than the screen shows it.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
# The window manager owns the display once it has selected the root window's redirect events.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
