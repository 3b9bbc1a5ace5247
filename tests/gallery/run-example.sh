#!/usr/bin/env bash
# Runs one example headless for its set number of frames and compares its
# last frame with the picture stored in docs/images/; with
# VORNIX_GALLERY=refresh in the environment it stores the new picture instead.
#
# Usage: run-example.sh NAME FRAMES TOLERANCE BUILD SOURCE IMAGEDIFF WORK RUNNER...
#   NAME       the picture's name: docs/images/NAME.png
#   TOLERANCE  BLOCK:LEVEL:SHARE, as tools/imagediff takes them
#   RUNNER     how the example runs: a program, or one of
#                python SCRIPT DIRS    python3, the module vornix looked for in DIRS
#                lua SCRIPT DIRS       luajit, the module vornix looked for in DIRS
#                pascal SOURCE DIRS    compiled with fpc, the unit vornix looked for in DIRS
#              (DIRS :-separated); a runner whose language or binding is
#              missing skips the test (exit status 77).
# The example runs in BUILD, where Media/ lies. Needs a display.
set -euo pipefail
name=$1 frames=$2 tolerance=$3 build=$4 src=$5 imagediff=$6 work=$7
shift 7
stored=$src/docs/images/$name.png
shot=$work/$name.png
mkdir -p "$work"
rm -f "$shot"

skip() { echo "skipped: $*"; exit 77; }

# The command that runs the example, in the array run.
IFS=: read -r -a dirs <<<"${3:-}"
case $1 in
  python)
    command -v python3 >/dev/null || skip "no python3"
    export PYTHONPATH=$3${PYTHONPATH:+:$PYTHONPATH}
    python3 -c 'import vornix' >/dev/null 2>&1 || skip "the Python binding (module vornix) is not there yet"
    run=(python3 "$2")
    ;;
  lua)
    command -v luajit >/dev/null || skip "no luajit"
    LUA_PATH=""
    for d in "${dirs[@]}"; do [ -n "$d" ] && LUA_PATH+="$d/?.lua;"; done
    export LUA_PATH="$LUA_PATH;"
    luajit -e 'require "vornix"' >/dev/null 2>&1 || skip "the Lua binding (module vornix) is not there yet"
    run=(luajit "$2")
    ;;
  pascal)
    command -v fpc >/dev/null || skip "no fpc"
    units=()
    for d in "${dirs[@]}"; do [ -n "$d" ] && units+=("-Fu$d"); done
    mkdir -p "$work/pascal"
    if ! fpc -v0 "${units[@]}" -Fl"$build" -FU"$work/pascal" -o"$work/pascal/$name" "$2" >"$work/fpc.log" 2>&1; then
      if grep -qi "can't find unit vornix" "$work/fpc.log"; then skip "the Pascal binding (unit vornix) is not there yet"; fi
      cat "$work/fpc.log" >&2
      echo "FAIL: $2 does not compile" >&2
      exit 1
    fi
    run=("$work/pascal/$name")
    ;;
  *)
    run=("$@")
    ;;
esac

cd "$build"
status=0
VORNIX_EXAMPLE_FRAMES=$frames VORNIX_EXAMPLE_SHOT=$shot LD_LIBRARY_PATH=$build "${run[@]}" >"$work/run.log" 2>&1 || status=$?
if [ $status -ne 0 ] || [ ! -f "$shot" ]; then
  cat "$work/run.log" >&2
  if [ $status -ne 0 ]; then
    echo "FAIL: $name ended with status $status" >&2
  else
    echo "FAIL: $name left no picture at $shot" >&2
  fi
  exit 1
fi

if [ "${VORNIX_GALLERY:-}" = refresh ]; then
  mkdir -p "$(dirname "$stored")"
  cp "$shot" "$stored"
  echo "stored $stored"
  exit 0
fi
if [ ! -f "$stored" ]; then
  echo "FAIL: there is no stored picture $stored (make gallery stores one)" >&2
  exit 1
fi
IFS=: read -r block level share <<<"$tolerance"
if ! "$imagediff" "$stored" "$shot" "$block" "$level" "$share"; then
  echo "FAIL: $name's picture ($shot) drifted from $stored" >&2
  exit 1
fi
