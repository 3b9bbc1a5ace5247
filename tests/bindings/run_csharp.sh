#!/usr/bin/env bash
# Compiles a C# program with mcs against the binding's Vornix.Net.dll and runs it
# with mono, or, given an expected compiler message, checks that the program
# does not compile and that mcs says so.
# Usage: run_csharp.sh PROGRAM.cs CSHARP_DIR WORK_DIR [MESSAGE]
set -euo pipefail
program=$1 csharp=$2 work=$3 message=${4:-}
rm -rf "$work"
mkdir -p "$work"
name=$(basename "$program" .cs)
status=0
mcs -nologo -codepage:utf8 -r:"$csharp/Vornix.Net.dll" -out:"$work/$name.exe" "$program" >"$work/mcs.log" 2>&1 || status=$?
if [ -n "$message" ]; then
  [ $status -ne 0 ] || { echo "FAIL: $program compiled" >&2; exit 1; }
  grep -qF -- "$message" "$work/mcs.log" || { cat "$work/mcs.log" >&2; echo "FAIL: mcs did not say: $message" >&2; exit 1; }
  echo "ok: mcs refuses $program: $message"
  exit 0
fi
if [ $status -ne 0 ]; then
  cat "$work/mcs.log" >&2
  echo "FAIL: $program does not compile" >&2
  exit 1
fi
VORNIX_TEST_TITLES=$(dirname "$(readlink -f "$0")")/window-titles.sh MONO_PATH=$csharp${MONO_PATH:+:$MONO_PATH} mono "$work/$name.exe"
