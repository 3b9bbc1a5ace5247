#!/usr/bin/env bash
# run-demo.sh WINE_RUN PREFIX DEMO WMCLOSE WORK [FROM]: bspmapdemo.exe under Wine,
# started in FROM (its own folder when not given),
# draws the level for a few seconds and ends when its window is closed, as a
# window manager closes it (Wine's windows are X windows here). The window's
# picture must not be one colour, and the program must end with status 0.
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/wait-window.sh"
winerun=$1 prefix=$2 demo=$3 wmclose=$4 work=$5 from=${6:-$(dirname "$demo")}
mkdir -p "$work"
cd "$from"
"$winerun" "$prefix" "$demo" >"$work/demo.log" 2>&1 &
pid=$!
win=$(wait_window "^Vornix Engine - BSP Map Demo FPS : " $pid 300)
if [ -z "$win" ]; then
  echo "FAIL: no window appeared"; cat "$work/demo.log"; kill $pid 2>/dev/null; exit 1
fi
sleep 4
title=$(xdotool getwindowname "$win")
spread=0
shows_level() {
  spread=$(convert "$work/bspmapdemo.png" -colorspace gray -format '%[fx:int(standard_deviation*1000)]' info: 2>/dev/null || echo 0)
  [ "$spread" -gt 20 ]
}
grab_until "$win" "$work/bspmapdemo.png" 10 shows_level || true
close_window "$wmclose" "$win" $pid 100 || { echo "FAIL: the demo did not end when its window was closed"; exit 1; }
status=0
wait $pid || status=$?
echo "window title: $title; picture's spread of grey: $spread/1000; exit status: $status"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$work/demo.log"; exit 1; }
[ "$spread" -gt 20 ] || { echo "FAIL: the window's picture is (nearly) one colour"; exit 1; }
