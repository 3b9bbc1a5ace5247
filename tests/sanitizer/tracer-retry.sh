#!/usr/bin/env bash
# tracer-retry.sh PROGRAM [ARG...]: runs a test program of the AddressSanitizer
# build, and once more when the only fault of its first run was
# LeakSanitizer's own: its tracer, which stops every thread at exit to look
# for leaks, now and then dies of a segmentation fault itself ("Tracer caught
# signal 11 ... LeakSanitizer has encountered a fatal error") while Mesa's
# threads end, after every test passed. Any other failure counts at once.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ $status -ne 0 ] && grep -q '^Tracer caught signal 11' "$out" &&
   grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
   grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  echo "tracer-retry: LeakSanitizer's tracer crashed after every test passed; running the program again"
  exec "$@"
fi
exit $status
