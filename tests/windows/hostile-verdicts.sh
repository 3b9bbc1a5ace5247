#!/usr/bin/env bash
# hostile-verdicts.sh LINUX_LOADFILE WINE_RUN PREFIX WINDOWS_LOADFILE DIR:
# every damaged file under DIR is loaded by the Windows build's loadfile.exe
# under Wine, in a process of its own, and must end by itself with status 0
# and the verdict ("loaded" or "refused") the Linux build's loadfile gives.
# The folder a file lies in says how a game loads it, as in
# tests/test_hostile_files.cpp.
set -uo pipefail
linux=$1 winerun=$2 prefix=$3 windows=$4 dir=$5
export linux winerun prefix windows

one() {
  local file=$1 mode
  mode=$(basename "$(dirname "$file")")
  [ "$mode" = image ] && mode=texture
  cd "$(dirname "$file")" || exit 1
  local name want got status
  name=$(basename "$file")
  want=$(timeout 120 "$linux" "$mode" "$name" 2>/dev/null | grep -m1 -xE 'loaded|refused')
  got=$(timeout 120 "$winerun" "$prefix" "$windows" "$mode" "$name" 2>/dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}")
  status=$?
  got=$(grep -m1 -xE 'loaded|refused' <<<"$got")
  if [ "$status" -ne 0 ] || [ "$got" != "$want" ]; then
    echo "FAIL: $mode $file: Linux says '$want', Windows says '$got' (exit status $status)"
  else
    echo "ok: $mode $name: $got"
  fi
}
export -f one

results=$(find "$dir" -type f ! -name '*.py' ! -name '*.mtl' ! -name font.bmp | sort |
  xargs -P "${JOBS:-4}" -I{} bash -c 'one "$1"' _ {})
count=$(grep -c '^ok' <<<"$results" || true)
failed=$(grep '^FAIL' <<<"$results" || true)
echo "$count files with the same verdict as on Linux"
if [ -n "$failed" ] || [ "$count" -eq 0 ]; then
  echo "$failed"
  exit 1
fi
