#!/usr/bin/env bash
# silent-output.sh WINE_RUN PREFIX PROGRAM VORNIX_DLL WORK: with
# VORNIX_AUDIO=none, Wine's sound drivers on and OpenAL Soft left to choose
# its backends, StartSoundEngine opens no audio system: the program starts the
# silent output and its standard error holds the one line that says so, none
# of ALSA's (which Wine's ALSA driver prints on a machine without a card).
set -euo pipefail
run=$1 prefix=$2 program=$3 dll=$4 work=$5
dir=$(dirname "$dll")
rm -rf --one-file-system "$work"
mkdir -p "$work"
cp "$program" "$dll" "$dir"/OpenAL32.dll "$dir"/libsndfile.dll "$dir"/libmpg123-0.dll "$work"/
cd "$work"
env -u ALSOFT_DRIVERS -u VORNIX_LOG VX_WINE_SOUND=system VORNIX_AUDIO=none \
  bash "$run" "$prefix" "./$(basename "$program")" </dev/null >out 2>err || { echo "FAIL: the program ended with status $?"; exit 1; }
out=$(tr -d '\r' <out) err=$(tr -d '\r' <err)
expected="vornix: StartSoundEngine: VORNIX_AUDIO=none: sounds play on a silent output"
if [ "$out" != "started 1" ] || [ "$err" != "$expected" ]; then
  echo "FAIL: the program printed \"$out\" and said:"
  echo "$err"
  exit 1
fi
echo "ok: $err"
