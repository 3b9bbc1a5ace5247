#!/usr/bin/env bash
# check-dll.sh OBJDUMP DEF DLL EXE...: the Windows build's DLL exports
# exactly the functions vornix.def lists, without decoration, and it, the
# DLLs shipped beside it and the programs import only Windows' own DLLs and
# those shipped ones.
set -euo pipefail
objdump=$1 def=$2 dll=$3
shift 3
dir=$(dirname "$dll")
# Windows' own DLLs (the C runtime msvcrt.dll is part of every Windows); the
# 32-bit import libraries name some in capitals, as Windows takes them.
system='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|SHLWAPI|ole32|OLEAUT32|WINMM|OPENGL32|AVRT|msvcrt)\.dll$'
shipped='^(vornix|OpenAL32|libsndfile|libmpg123-0)\.dll$'

exported=$("$objdump" -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/{t=1; next} t && /^\t\[/{print $NF; next} t && !/^\t/{t=0}' | sort)
listed=$(sed -n 's/^    \([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' "$def" | sort)
if [ -z "$listed" ] || [ "$exported" != "$listed" ]; then
  echo "FAIL: $dll does not export exactly what $def lists:"
  diff <(echo "$listed") <(echo "$exported") | sed 's/^</  missing:/; s/^>/  extra:/' | grep -v '^[0-9]' || true
  exit 1
fi
echo "$(wc -l <<<"$exported") functions exported, as $def lists them"

status=0
# The sound DLLs are loaded when the sound engine starts, not by Windows'
# loader: a program that never plays a sound starts without them (64-bit;
# the 32-bit build imports them, VX_SOUND_DLLS_LOADED_LATE=OFF).
hard=$("$objdump" -p "$dll" | sed -n 's/^\tDLL Name: //p')
if [ "${VX_SOUND_DLLS_LOADED_LATE:-ON}" = ON ] && grep -qiE '^(OpenAL32|libsndfile|libmpg123-0)\.dll$' <<<"$hard"; then
  echo "FAIL: $(basename "$dll") imports $(grep -iE '^(OpenAL32|libsndfile|libmpg123-0)' <<<"$hard" | xargs) when it is loaded"
  status=1
fi
for f in "$dll" "$dir"/OpenAL32.dll "$dir"/libsndfile.dll "$dir"/libmpg123-0.dll "$@"; do
  imports=$("$objdump" -p "$f" | sed -n 's/^\tDLL Name: //p')
  [ -n "$imports" ] || { echo "FAIL: $f: no imports read"; status=1; continue; }
  bad=$(grep -viE "$system|$shipped" <<<"$imports" || true)
  if [ -n "$bad" ]; then
    echo "FAIL: $(basename "$f") imports $(echo $bad), which is neither Windows' own nor shipped"
    status=1
  else
    echo "ok: $(basename "$f") imports $(echo $imports)"
  fi
done
exit $status
