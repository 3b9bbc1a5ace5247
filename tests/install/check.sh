#!/usr/bin/env bash
# Installs the build and uses it as a game's developer would.
#   install: installs to a temporary prefix; builds a program with pkg-config,
#            with find_package and against the build tree, and runs each; runs
#            the installed demo; stages an install under DESTDIR.
#   package: builds the Debian package and checks that it holds what an
#            install does, under /usr, with its dependencies.
# Usage: check.sh install|package BUILD SOURCE VERSION WMCLOSE WORK [PYTHON]
# (install needs a display)
set -euo pipefail
mode=$1 build=$2 src=$3 version=$4 wmclose=$5 work=$6 python=${7:-python3}
rm -rf "$work"
mkdir -p "$work"
cd "$work"
prefix=$work/prefix
unset DESTDIR LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH PYTHONPATH LUA_PATH VORNIX_LIBRARY

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
# Runs a command with its output in a log, shown when it fails.
quiet() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$log" >&2
    fail "$* (exit status $status)"
  fi
}
# Runs a client built from client.c and checks what it printed.
run_client() {
  local exe=$1 out
  out=$("$exe" "$prefix/share/vornix") || fail "$exe failed"
  [ "$out" = "$version" ] || fail "$exe printed the header version '$out', not $version"
}
# The library a program loads, as the loader resolves it.
loaded_library() { ldd "$1" | sed -n 's/^\s*libvornix\.so\.1 => \(\S*\) .*/\1/p'; }

install_to_prefix() {
  quiet install.log cmake --install "$build" --prefix "$prefix"
}

check_install() {
  install_to_prefix
  for f in include/vornix.h lib/libvornix.so.$version lib/pkgconfig/vornix.pc \
           lib/cmake/Vornix/VornixConfig.cmake lib/cmake/Vornix/VornixConfigVersion.cmake \
           bin/bspmapdemo share/vornix/Media/map-20kdm2.pk3 share/vornix/Media/Arial.bmp \
           share/vornix/Media/hello.wav share/doc/vornix/README.md share/doc/vornix/reference.md \
           share/vornix/vornix-interface.json lib/python3/dist-packages/vornix/__init__.py \
           share/lua/5.1/vornix.lua share/vornix/pascal/vornix.pas share/vornix/csharp/Vornix.cs \
           share/vornix/csharp/Vornix.dll share/vornix/csharp/Vornix.dll.config; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
  done
  [ "$(readlink "$prefix/lib/libvornix.so")" = libvornix.so.1 ] || fail "libvornix.so does not link to libvornix.so.1"
  [ "$(readlink "$prefix/lib/libvornix.so.1")" = "libvornix.so.$version" ] || fail "libvornix.so.1 does not link to libvornix.so.$version"
  readelf -d "$prefix/lib/libvornix.so.$version" | grep -q 'Library soname: \[libvornix\.so\.1\]' || fail "the library's soname is not libvornix.so.1"
  ok "installed to $prefix"

  # pkg-config, with the README's compile line (and -lGL for the pixel read).
  export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  [ "$(pkg-config --modversion vornix)" = "$version" ] || fail "pkg-config gives version $(pkg-config --modversion vornix)"
  # shellcheck disable=SC2046
  quiet cc-pc.log cc "$src/tests/install/client.c" $(pkg-config --cflags --libs vornix) -lGL -o client-pc
  [ "$(loaded_library client-pc)" = "$prefix/lib/libvornix.so.1" ] || fail "client-pc loads $(loaded_library client-pc)"
  run_client ./client-pc
  ok "built with pkg-config and ran"
  unset PKG_CONFIG_PATH

  # find_package(Vornix): a compatible version is found, the next major one refused.
  quiet cmake-configure.log cmake -S "$src/tests/install" -B cmake-client -DCMAKE_PREFIX_PATH="$prefix"
  quiet cmake-build.log cmake --build cmake-client
  [ "$(loaded_library cmake-client/client)" = "$prefix/lib/libvornix.so.1" ] || fail "the CMake client loads $(loaded_library cmake-client/client)"
  run_client cmake-client/client
  next_major=$(( ${version%%.*} + 1 ))
  if cmake -S "$src/tests/install" -B cmake-next -DCMAKE_PREFIX_PATH="$prefix" -DVORNIX_WANTED=$next_major.0 >cmake-next.log 2>&1; then
    fail "find_package(Vornix $next_major.0) accepted version $version"
  fi
  ok "built with find_package(Vornix) and ran; version $next_major.0 refused"

  # The build tree, linked as the README says.
  quiet cc-tree.log cc "$src/tests/install/client.c" -I"$src/engine" -L"$build" -lvornix -Wl,-rpath,"$build" -lGL -o client-tree
  [ "$(loaded_library client-tree)" = "$build/libvornix.so.1" ] || fail "client-tree loads $(loaded_library client-tree)"
  run_client ./client-tree
  ok "built against the build tree and ran"

  # The bindings, found in the prefix and finding its library: each runs its
  # binding test from share/vornix, where the media lie.
  local bindings=$src/tests/bindings data=$prefix/share/vornix
  export PYTHONPATH=$prefix/lib/python3/dist-packages
  found=$(cd / && "$python" -c 'import vornix._base as b; print(b.library_path)')
  [ "$found" = "$prefix/lib/libvornix.so.1" ] || fail "the installed Python binding loads $found"
  (cd "$data" && quiet "$work/python.log" "$python" "$bindings/test_python.py")
  unset PYTHONPATH
  export LUA_PATH="$prefix/share/lua/5.1/?.lua"
  found=$(cd / && luajit -e 'print(require("vornix").library_path)')
  [ "$(readlink -f "$found")" = "$(readlink -f "$prefix/lib/libvornix.so.1")" ] || fail "the installed Lua binding loads $found"
  (cd "$data" && quiet "$work/lua.log" luajit "$bindings/test_lua.lua")
  unset LUA_PATH
  (cd "$data" && quiet "$work/pascal.log" bash "$bindings/run_pascal.sh" "$bindings/test_pascal.pas" \
    "$data/pascal" "$prefix/lib" "$work/pascal")
  [ "$(loaded_library "$work/pascal/test_pascal")" = "$prefix/lib/libvornix.so.1" ] || fail "the Pascal program loads $(loaded_library "$work/pascal/test_pascal")"
  # C#: Vornix.dll through MONO_PATH, the prefix's library through its dllmap.
  (cd "$data" && MONO_LOG_LEVEL=debug MONO_LOG_MASK=dll quiet "$work/csharp.log" bash "$bindings/run_csharp.sh" \
    "$bindings/test_csharp.cs" "$data/csharp" "$work/csharp")
  grep -q "DllImport loaded library '$prefix/share/vornix/csharp/\.\./\.\./\.\./lib/libvornix\.so\.1'" "$work/csharp.log" ||
    fail "the C# program did not load the prefix's library (see $work/csharp.log)"
  ok "the Python, Lua, Pascal and C# bindings run from the prefix"

  # The installed demo, started from elsewhere: it must still find its media.
  title_prefix="Vornix Engine - BSP Map Demo FPS : "
  "$prefix/bin/bspmapdemo" >demo.log 2>&1 &
  demo=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "^$title_prefix" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 $demo 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    cat demo.log >&2
    kill $demo 2>/dev/null || true
    fail "the installed demo opened no window"
  fi
  sleep 0.5
  title=$(xdotool getwindowname "$win")
  import -window "$win" demo.png
  colours=$(convert demo.png -format %k info:)
  "$wmclose" "$win"
  status=0
  wait $demo || status=$?
  [ $status -eq 0 ] || { cat demo.log >&2; fail "the installed demo ended with status $status"; }
  [[ $title =~ ^"$title_prefix"[0-9]+$ ]] || fail "the demo's title is '$title'"
  # Only the sky colour when it finds no Media/; the textured level has many.
  [ "$colours" -gt 100 ] || fail "the demo shows $colours colours: it did not find its level"
  ok "the installed demo shows its level ($colours colours) and ends with status 0"

  # Staged under DESTDIR: the files land there, naming the final prefix.
  DESTDIR=$work/stage quiet stage.log cmake --install "$build" --prefix /opt/vornix
  [ -f stage/opt/vornix/lib/libvornix.so.$version ] || fail "the staged install has no library"
  grep -qx 'prefix=/opt/vornix' stage/opt/vornix/lib/pkgconfig/vornix.pc || fail "the staged vornix.pc does not name /opt/vornix"
  ok "staged under DESTDIR for /opt/vornix"
}

check_package() {
  install_to_prefix
  # The same files under /usr, with the package's own name, version and dependencies.
  (cd "$build" && quiet "$work/cpack.log" cpack -G DEB -B "$work/deb")
  deb=$(ls deb/vornix_"$version"_*.deb)
  [ "$(dpkg-deb -f "$deb" Package)" = vornix ] || fail "the package is not named vornix"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libc6 libopenal1 libsndfile1; do
    [[ $depends =~ (^|, )$needed( |,|$) ]] || fail "the package's Depends ($depends) lacks $needed"
  done
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >deb.files
  (cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort) >prefix.files
  diff -u prefix.files deb.files >files.diff || { cat files.diff >&2; fail "the package and the install differ"; }
  dpkg-deb -x "$deb" deb-root
  grep -qx 'prefix=/usr' deb-root/usr/lib/pkgconfig/vornix.pc || fail "the packaged vornix.pc does not name /usr"
  if grep -q rpath deb-root/usr/lib/pkgconfig/vornix.pc; then fail "the packaged vornix.pc adds a run path"; fi
  ok "$(basename "$deb"): $(wc -l <deb.files) files, as installed; depends on $depends"
}

case $mode in
  install) check_install ;;
  package) check_package ;;
  *) fail "unknown check '$mode'" ;;
esac
