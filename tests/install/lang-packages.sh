#!/usr/bin/env bash
# Makes each language's package (tools/langpackages.py) and installs it as
# that language's users do, offline, then runs a program through it with
# nothing pointing at the build tree.
#   wheel  pip installs the wheel into a fresh virtual environment; the
#          README's Python loop runs on the library inside the wheel.
#   rock   luarocks makes the rock into a local tree; the README's Lua loop
#          runs on the library in that tree. The system tree's module folder
#          is on LuaJIT's own search path.
#   nuget  the package holds the managed assembly and the native libraries
#          under runtimes/<rid>/native/ (win-x64 when the Windows build
#          exists); restored from a local folder feed, the C# walk draws its
#          picture on the package's library.
# Usage: lang-packages.sh MODE BUILD SOURCE WMCLOSE IMAGEDIFF WORK PYTHON WINDOWS_BUILD FRAMES TOLERANCE
# (needs a display)
set -euo pipefail
mode=$1 build=$2 src=$3 wmclose=$4 imagediff=$5 work=$6 python=$7 windows_build=$8 frames=$9 tolerance=${10}
unset LD_LIBRARY_PATH PYTHONPATH LUA_PATH LUA_CPATH VORNIX_LIBRARY MONO_PATH DESTDIR
rm -rf "$work"
mkdir -p "$work"
cd "$work"
version=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$build/install/debs.json")
# The tools keep their caches and settings in a home of their own.
export HOME=$work/home
mkdir -p "$HOME"

. "$(dirname "$(readlink -f "$0")")/checks.sh"
make_package() {
  made=$("$python" "$src/tools/langpackages.py" "$1" "$build" "$work/out" ${2:+"$2"}) || fail "langpackages.py $1 failed"
  [ -e "$made" ] || fail "langpackages.py $1 says it made $made"
}
loop() {
  bash "$src/tests/bindings/run-loop.sh" "$src/examples/loop/$1" "$2" "$build" "$src" "$wmclose" "$work/loop" "${@:3}"
}

check_wheel() {
  make_package wheel
  [[ $(basename "$made") == vornix-$version-py3-none-linux_*.whl ]] || fail "the wheel is called $(basename "$made")"
  quiet venv.log "$python" -m venv "$work/venv"
  quiet pip.log "$work/venv/bin/pip" install --no-index --no-build-isolation "$made"
  local found
  found=$(cd / && "$work/venv/bin/python" -c 'import vornix._base as b; print(b.library_path)')
  [[ $found == "$work"/venv/lib/python3*/site-packages/vornix/libvornix.so.1 ]] || fail "the installed wheel loads $found"
  loop loop.py "Größe € - Python" "$work/venv/bin/python" "$src/examples/loop/loop.py"
  ok "the wheel installs into a fresh virtual environment and the loop runs on its library"
}

check_rock() {
  make_package rock
  local rocks=(luarocks --lua-version 5.1) tree=$work/tree found
  (cd "$(dirname "$made")" && quiet "$work/luarocks.log" "${rocks[@]}" --tree "$tree" make "$(basename "$made")")
  [ -f "$tree/share/lua/5.1/vornix.lua" ] || fail "luarocks installed no share/lua/5.1/vornix.lua"
  # The folder a plain `luarocks make` installs the module to is one LuaJIT searches.
  local deployed
  deployed=$("${rocks[@]}" config deploy_lua_dir)
  DEPLOYED=$deployed luajit -e 'local d = os.getenv("DEPLOYED") .. "/?.lua"
    for p in package.path:gmatch("[^;]+") do if p == d then os.exit(0) end end os.exit(1)' ||
    fail "luarocks installs to $deployed, which is not on LuaJIT's path: $(luajit -e 'print(package.path)')"
  eval "$("${rocks[@]}" --tree "$tree" path)"
  found=$(cd / && luajit -e 'print(require("vornix").library_path)')
  [ "$(readlink -f "$found")" = "$tree/lib/lua/5.1/libvornix.so.1" ] || fail "the installed rock loads $found"
  loop loop.lua "Größe € - Lua" luajit "$src/examples/loop/loop.lua"
  ok "the rock installs into a local tree and the loop runs on its library"
}

check_nuget() {
  local windows=
  [ -f "$windows_build/vornix.dll" ] && windows=$windows_build
  make_package nuget "$windows"
  [ "$(basename "$made")" = "Vornix.$version.nupkg" ] || fail "the package is called $(basename "$made")"
  unzip -Z1 "$made" | sort >contents
  local wanted=(lib/netstandard2.0/Vornix.Net.dll lib/netstandard2.0/Vornix.Net.dll.config runtimes/linux-x64/native/libvornix.so.1)
  [ -n "$windows" ] && wanted+=(runtimes/win-x64/native/vornix.dll runtimes/win-x64/native/OpenAL32.dll
                                runtimes/win-x64/native/libsndfile.dll runtimes/win-x64/native/libmpg123-0.dll)
  for f in "${wanted[@]}"; do grep -qx "$f" contents || fail "the package has no $f: $(cat contents)"; done
  if [ -z "$windows" ] && grep -q '^runtimes/win-x64/' contents; then fail "a package made without the Windows build holds win-x64 files"; fi
  if [ -n "$windows" ]; then
    # Stripped, the DLL still exports every function of the interface.
    unzip -q -d unpacked "$made" runtimes/win-x64/native/vornix.dll
    x86_64-w64-mingw32-objdump -p unpacked/runtimes/win-x64/native/vornix.dll |
      sed -n 's/^\s*\[ *[0-9]*\] \(\S*\)$/\1/p' | sort >exported
    sed -n 's/^    \(\S*\)$/\1/p' "$build/vornix.def" | sort >interface
    diff -u interface exported >exports.diff || { cat exports.diff >&2; fail "the packaged vornix.dll does not export the interface"; }
    [ "$(stat -c %s unpacked/runtimes/win-x64/native/vornix.dll)" -lt "$(stat -c %s "$windows/vornix.dll")" ] ||
      fail "the packaged vornix.dll is not stripped"
  fi

  # Restored as a project restores it: from a folder feed and no other source.
  mkdir feed
  cp "$made" feed/
  cat >NuGet.Config <<EOF
<?xml version="1.0" encoding="utf-8"?>
<configuration>
  <packageSources>
    <clear />
    <add key="local" value="$work/feed" />
  </packageSources>
</configuration>
EOF
  cat >packages.config <<EOF
<?xml version="1.0" encoding="utf-8"?>
<packages>
  <package id="Vornix" version="$version" />
</packages>
EOF
  quiet restore.log nuget restore packages.config -PackagesDirectory packages -ConfigFile NuGet.Config -NonInteractive
  local restored=$work/packages/Vornix.$version
  [ -f "$restored/runtimes/linux-x64/native/libvornix.so.1" ] || fail "the restored package has no native library"
  # The walk, as the gallery runs it, compiled against the restored assembly.
  MONO_LOG_LEVEL=debug MONO_LOG_MASK=dll bash "$src/tests/gallery/run-example.sh" walk-csharp "$frames" "$tolerance" \
    "$build" "$src" "$imagediff" "$work/walk" \
    bash "$src/tests/bindings/run_csharp.sh" "$src/examples/walk.cs" "$restored/lib/netstandard2.0" "$work/csharp" ||
    fail "the walk through the restored package did not draw its picture"
  grep -q "DllImport loaded library '$restored/lib/netstandard2.0/../../runtimes/linux-x64/native/libvornix.so.1'" "$work/walk/run.log" ||
    fail "the walk did not load the package's library (see $work/walk/run.log)"
  local rids="linux-x64 only"
  [ -n "$windows" ] && rids="linux-x64 and win-x64"
  ok "the NuGet package ($rids) restores from a folder feed and the walk runs on its library"
}

case $mode in
  wheel) check_wheel ;;
  rock) check_rock ;;
  nuget) check_nuget ;;
  *) fail "unknown check '$mode'" ;;
esac
