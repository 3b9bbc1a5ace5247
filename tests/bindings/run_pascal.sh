#!/usr/bin/env bash
# Compiles a Pascal program against the vornix unit and runs it, or, given
# an expected compiler message, checks that it does not compile and that fpc
# says so.
# Usage: run_pascal.sh PROGRAM.pas UNIT_DIR LIBRARY_DIR WORK_DIR [MESSAGE]
set -euo pipefail
program=$1 units=$2 libs=$3 work=$4 message=${5:-}
rm -rf "$work"
mkdir -p "$work"
name=$(basename "$program" .pas)
if [ -n "$message" ]; then
  if fpc -v0 -Fu"$units" -Fl"$libs" -FU"$work" -FE"$work" "$program" >"$work/fpc.log" 2>&1; then
    echo "FAIL: $program compiled" >&2
    exit 1
  fi
  grep -qF -- "$message" "$work/fpc.log" || { cat "$work/fpc.log" >&2; echo "FAIL: fpc did not say: $message" >&2; exit 1; }
  echo "ok: fpc refuses $program: $message"
  exit 0
fi
if ! fpc -v0 -Fu"$units" -Fl"$libs" -k-rpath -k"$libs" -FU"$work" -FE"$work" "$program" >"$work/fpc.log" 2>&1; then
  cat "$work/fpc.log" >&2
  echo "FAIL: $program does not compile" >&2
  exit 1
fi
VORNIX_TEST_TITLES=$(dirname "$(readlink -f "$0")")/window-titles.sh "$work/$name"
