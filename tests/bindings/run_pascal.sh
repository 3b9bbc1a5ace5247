#!/usr/bin/env bash
# Compiles a Pascal program against the vornix unit and runs it.
# Usage: run_pascal.sh PROGRAM.pas UNIT_DIR LIBRARY_DIR WORK_DIR
set -euo pipefail
program=$1 units=$2 libs=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
name=$(basename "$program" .pas)
if ! fpc -v0 -Fu"$units" -Fl"$libs" -k-rpath -k"$libs" -FU"$work" -FE"$work" "$program" >"$work/fpc.log" 2>&1; then
  cat "$work/fpc.log" >&2
  echo "FAIL: $program does not compile" >&2
  exit 1
fi
VORNIX_TEST_TITLES=$(dirname "$(readlink -f "$0")")/window-titles.sh "$work/$name"
