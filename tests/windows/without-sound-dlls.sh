#!/usr/bin/env bash
# without-sound-dlls.sh WINE_RUN PREFIX PROGRAM VORNIX_DLL WORK: a game
# folder with the program and vornix.dll and all but one of the sound DLLs,
# for each of them: the program starts, StartSoundEngine refuses and its line
# names the missing DLL, and that line is read while the program still runs
# (it waits for its standard input to end).
set -euo pipefail
run=$1 prefix=$2 program=$3 dll=$4 work=$5
dir=$(dirname "$dll")
dlls=(OpenAL32.dll libmpg123-0.dll libsndfile.dll)
status=0
for missing in "${dlls[@]}"; do
  game=$work/without-$missing
  rm -rf --one-file-system "$game"
  mkdir -p "$game"
  cp "$program" "$dll" "$game"/
  for d in "${dlls[@]}"; do
    [ "$d" = "$missing" ] || cp "$dir/$d" "$game"/
  done
  mkfifo "$game/in" "$game/err"
  (cd "$game" && exec bash "$run" "$prefix" "./$(basename "$program")" <in 2>err >out) &
  pid=$!
  exec 8>"$game/in" 9<"$game/err"
  line=
  read -t 120 -r line <&9 || true
  line=${line%$'\r'}
  if kill -0 $pid 2>/dev/null; then running=yes; else running=no; fi
  exec 8>&-
  cat <&9 >"$game/rest" || true
  exec 9<&-
  wait $pid || { echo "FAIL: without $missing: the program ended with status $?"; status=1; continue; }
  expected="vornix: StartSoundEngine: cannot start the sound engine: $missing is missing"
  if [ -z "$line" ] && [ $running = yes ]; then
    echo "FAIL: without $missing: the program said nothing in 120 s while it ran"
    status=1
  elif [[ "$line" != "$expected"* ]]; then
    echo "FAIL: without $missing: the first line is \"$line\", not \"$expected...\""
    status=1
  elif [ $running != yes ]; then
    echo "FAIL: without $missing: the line came only when the program ended"
    status=1
  elif [ "$(tr -d '\r' <"$game/out")" != "started 0" ]; then
    echo "FAIL: without $missing: the program printed \"$(tr -d '\r' <"$game/out")\", not \"started 0\""
    status=1
  else
    echo "ok: without $missing: $line (read while the program ran)"
  fi
done
exit $status
