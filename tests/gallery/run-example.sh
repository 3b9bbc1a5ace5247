#!/usr/bin/env bash
# Runs one example headless for its set number of frames and compares its
# last frame with the picture stored in docs/images/; with
# VORNIX_GALLERY=refresh in the environment it stores the new picture instead.
#
# Usage: run-example.sh NAME FRAMES TOLERANCE BUILD SOURCE IMAGEDIFF WORK RUNNER...
#   NAME       the picture's name: docs/images/NAME.png
#   TOLERANCE  pixels:LEVEL:COUNT:MEAN or squares:BLOCK:LEVEL:SHARE, as tools/imagediff takes it
#   RUNNER     how the example runs: a program, or one of
#                python SCRIPT     python3 with the build's Python binding
#                lua SCRIPT        luajit with the build's LuaJIT binding
#                pascal SOURCE     compiled with fpc against the build's Pascal unit
#                gambas SCRIPT     gbs3 with the build's vornix.gbs beside the script
#                csharp SOURCE     compiled with mcs against the build's Vornix.Net.dll, run with mono
#              a runner whose language is not installed skips the test (exit
#              status 77).
# The example runs in BUILD, where Media/ lies. Needs a display.
set -euo pipefail
name=$1 frames=$2 tolerance=$3 build=$4 src=$5 imagediff=$6 work=$7
shift 7
# The example runs from BUILD: the folders are made absolute first.
build=$(cd "$build" && pwd) src=$(cd "$src" && pwd)
stored=$src/docs/images/$name.png
shot=$work/$name.png
mkdir -p "$work"
rm -f "$shot"

skip() { echo "skipped: $*"; exit 77; }

# The command that runs the example, in the array run; the bindings are those
# the build wrote into BUILD/bindings/, as the binding tests use them.
bindings=$build/bindings
case $1 in
  python)
    command -v python3 >/dev/null || skip "no python3"
    export PYTHONPATH=$bindings/python${PYTHONPATH:+:$PYTHONPATH}
    run=(python3 "$2")
    ;;
  lua)
    command -v luajit >/dev/null || skip "no luajit"
    export LUA_PATH="$bindings/lua/?.lua;;"
    run=(luajit "$2")
    ;;
  pascal)
    command -v fpc >/dev/null || skip "no fpc"
    run=(bash "$src/tests/bindings/run_pascal.sh" "$2" "$bindings/pascal" "$build" "$work/pascal")
    ;;
  gambas)
    command -v gbs3 >/dev/null || skip "no gbs3"
    run=(bash "$src/tests/bindings/run_gambas.sh" "$2" "$bindings/gambas" "$work/gambas")
    ;;
  csharp)
    command -v mcs >/dev/null && command -v mono >/dev/null || skip "no mcs or mono"
    run=(bash "$src/tests/bindings/run_csharp.sh" "$2" "$bindings/csharp" "$work/csharp")
    ;;
  *)
    run=("$@")
    ;;
esac

cd "$build"
status=0
# The engine's clock moves on 40 ms a frame, whatever the machine's speed:
# what ages by it (particles, falls) is drawn the same on every run.
VORNIX_CLOCK_STEP=40 VORNIX_EXAMPLE_FRAMES=$frames VORNIX_EXAMPLE_SHOT=$shot LD_LIBRARY_PATH=$build "${run[@]}" >"$work/run.log" 2>&1 || status=$?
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
if ! "$imagediff" "$stored" "$shot" "$tolerance"; then
  echo "FAIL: $name's picture ($shot) drifted from $stored" >&2
  exit 1
fi
