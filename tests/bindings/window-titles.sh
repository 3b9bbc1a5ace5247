#!/usr/bin/env bash
# Prints the title of every window on the display, one a line, in UTF-8:
# how a binding test reads back what SetWindowTitle showed.
for w in $(xdotool search --name . 2>/dev/null); do
  LC_ALL=C.UTF-8 xprop -id "$w" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'
done
