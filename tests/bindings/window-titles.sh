#!/usr/bin/env bash
# Prints the title of every window on the display, one a line, in UTF-8:
# how a binding test reads back what SetWindowTitle showed.
# The tests share one display, and a window another test closes while the
# list is read makes xdotool give up on the whole list: read it again then.
ids=
for _ in $(seq 1 50); do
  if ids=$(xdotool search --name . 2>/dev/null); then break; fi
  ids=
  sleep 0.1
done
for w in $ids; do
  LC_ALL=C.UTF-8 xprop -id "$w" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'
done
