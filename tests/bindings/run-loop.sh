#!/usr/bin/env bash
# Runs one of the README's loops (examples/loop/) in its language against the
# build: its window must come up with its title and show the cube, and when
# the window is closed the way a window manager closes it, the loop must end
# and the program exit with status 0.
# Usage: run-loop.sh FILE TITLE BUILD SOURCE WMCLOSE WORK [RUNNER...]
# RUNNER, when given, is the whole command that runs FILE (an installed
# package's), with no path to the build's library; else FILE runs by its
# language against the build's bindings and library.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/wait-window.sh"
file=$1 title=$2 build=$3 src=$4 wmclose=$5 work=$6
shift 6
build=$(cd "$build" && pwd) src=$(cd "$src" && pwd)
bindings=$build/bindings tests=$src/tests/bindings
rm -rf "$work"
mkdir -p "$work"
fail() { cat "$work/run.log" >&2 2>/dev/null || true; echo "FAIL: $*" >&2; exit 1; }

library=$build
if [ $# -gt 0 ]; then
  run=("$@") library=
else
  case $file in
    *.c)
      cc -std=c99 -I"$src/engine" "$file" -L"$build" -lvornix -Wl,-rpath,"$build" -o "$work/loop" 2>"$work/cc.log" ||
        { cat "$work/cc.log" >&2; fail "$file does not compile"; }
      run=("$work/loop") ;;
    *.py) run=(env PYTHONPATH="$bindings/python" python3 "$file") ;;
    *.lua) run=(env LUA_PATH="$bindings/lua/?.lua" luajit "$file") ;;
    *.pas) run=(bash "$tests/run_pascal.sh" "$file" "$bindings/pascal" "$build" "$work/pascal") ;;
    *.cs) run=(bash "$tests/run_csharp.sh" "$file" "$bindings/csharp" "$work/csharp") ;;
    *.gbs) run=(bash "$tests/run_gambas.sh" "$file" "$bindings/gambas" "$work/gambas") ;;
    *) fail "no runner for $file" ;;
  esac
fi

cd "$build"
env ${library:+LD_LIBRARY_PATH="$library"} "${run[@]}" >"$work/run.log" 2>&1 &
program=$!
win=$(wait_window "^$title\$" $program 600)
[ -n "$win" ] || { kill $program 2>/dev/null || true; fail "no window titled '$title'"; }
# The frames it draws: the clear colour and the cube, once drawing began.
colours=0
shows_cube() {
  colours=$(convert "$work/frame.png" -format %k info: 2>/dev/null || echo 0)
  [ "$colours" -gt 1 ]
}
grab_until "$win" "$work/frame.png" 50 shows_cube || true
close_window "$wmclose" "$win" $program 100 || fail "the loop did not end when its window was closed"
status=0
wait $program || status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
[ "$colours" -gt 1 ] || fail "the window showed only the clear colour: no cube"
echo "ok: '$title' showed $colours colours and ended when its window was closed"
