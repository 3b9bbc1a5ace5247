#!/usr/bin/env bash
# Installs the build and uses it as a game's developer would.
#   install: installs to a temporary prefix; builds a program with pkg-config,
#            with find_package and against the build tree, and runs each; runs
#            the installed demo; stages an install under DESTDIR.
#   package: builds the Debian packages (tools/debs.py) and checks that
#            together they hold what an install does, under /usr, stripped,
#            with their debug symbols, dependencies and ldconfig trigger.
#   lintian: lintian accepts the packages that `package` made.
#   package_install: unpacks the packages into a scratch root and uses them
#            there as from /usr: a program built with pkg-config, the Python
#            binding, the demo.
# Usage: check.sh MODE BUILD SOURCE VERSION WMCLOSE WORK [PYTHON]
# (install and package_install need a display; the packages are in
# WORK/../package-check/debs)
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/wait-window.sh"
mode=$1 build=$2 src=$3 version=$4 wmclose=$5 work=$6 python=${7:-python3}
rm -rf "$work"
mkdir -p "$work"
cd "$work"
prefix=$work/prefix
debs=$(dirname "$work")/package-check/debs
libdir=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["libdir"])' "$build/install/debs.json")
unset DESTDIR LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH PYTHONPATH LUA_PATH VORNIX_LIBRARY

. "$(dirname "$(readlink -f "$0")")/checks.sh"
# Runs a client built from client.c and checks what it printed.
run_client() {
  local exe=$1 out
  out=$("$exe" "$prefix/share/vornix") || fail "$exe failed"
  [ "$out" = "$version" ] || fail "$exe printed the header version '$out', not $version"
}
# The library a program loads, as the loader resolves it.
loaded_library() { ldd "$1" | sed -n 's/^\s*libvornix\.so\.1 => \(\S*\) .*/\1/p'; }

# As `make install` does it: stripped.
install_to_prefix() {
  quiet install.log cmake --install "$build" --prefix "$prefix" --strip
}
# No symbols or debug information left in an ELF file.
stripped() { ! readelf -S "$1" | grep -qE '\.(symtab|debug_info)\b'; }

# Runs an installed demo's launcher from here, not its data folder: it must
# still find its media and show the level.
check_demo() {
  local title_prefix demo win title colours status
  title_prefix="Vornix Engine - BSP Map Demo FPS : "
  "$1" >demo.log 2>&1 &
  demo=$!
  win=$(wait_window "^$title_prefix" $demo 100)
  if [ -z "$win" ]; then
    cat demo.log >&2
    kill $demo 2>/dev/null || true
    fail "the installed demo opened no window"
  fi
  sleep 0.5
  title=$(xdotool getwindowname "$win")
  colours=0
  shows_level() {
    colours=$(convert demo.png -format %k info: 2>/dev/null || echo 0)
    [ "$colours" -gt 100 ]
  }
  grab_until "$win" demo.png 10 shows_level || true
  "$wmclose" "$win"
  status=0
  wait $demo || status=$?
  [ $status -eq 0 ] || { cat demo.log >&2; fail "the installed demo ended with status $status"; }
  [[ $title =~ ^"$title_prefix"[0-9]+$ ]] || fail "the demo's title is '$title'"
  # Only the sky colour when it finds no Media/; the textured level has many.
  [ "$colours" -gt 100 ] || fail "the demo shows $colours colours: it did not find its level"
  if grep -q '^bspmapdemo: no Media/' demo.log; then fail "the demo says it found no media: $(cat demo.log)"; fi
  ok "the installed demo shows its level ($colours colours) and ends with status 0"
}

check_install() {
  install_to_prefix
  for f in include/vornix.h $libdir/libvornix.so.$version $libdir/pkgconfig/vornix.pc \
           $libdir/cmake/Vornix/VornixConfig.cmake $libdir/cmake/Vornix/VornixConfigVersion.cmake \
           bin/bspmapdemo libexec/vornix/bspmapdemo share/man/man1/bspmapdemo.1.gz \
           share/vornix/Media/map-20kdm2.pk3 share/vornix/Media/Arial.bmp \
           share/vornix/Media/hello.wav share/doc/vornix/README.md share/doc/vornix/reference.md \
           share/vornix/vornix-interface.json lib/python3/dist-packages/vornix/__init__.py \
           share/lua/5.1/vornix.lua share/vornix/pascal/vornix.pas share/vornix/examples/hello.c \
           share/vornix/csharp/Vornix.cs share/vornix/csharp/Vornix.Net.dll share/vornix/csharp/Vornix.Net.dll.config \
           share/vornix/gambas/vornix.gbs; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
  done
  [ "$(readlink "$prefix/$libdir/libvornix.so")" = libvornix.so.1 ] || fail "libvornix.so does not link to libvornix.so.1"
  [ "$(readlink "$prefix/$libdir/libvornix.so.1")" = "libvornix.so.$version" ] || fail "libvornix.so.1 does not link to libvornix.so.$version"
  readelf -d "$prefix/$libdir/libvornix.so.$version" | grep -q 'Library soname: \[libvornix\.so\.1\]' || fail "the library's soname is not libvornix.so.1"
  for elf in "$prefix/$libdir/libvornix.so.$version" "$prefix/libexec/vornix/bspmapdemo"; do
    stripped "$elf" || fail "$elf is installed with its symbols"
  done
  ok "installed to $prefix, stripped ($(du -k "$prefix/$libdir/libvornix.so.$version" | cut -f1) KiB library)"

  # pkg-config, with the README's compile line (and -lGL for the pixel read).
  export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
  [ "$(pkg-config --modversion vornix)" = "$version" ] || fail "pkg-config gives version $(pkg-config --modversion vornix)"
  # shellcheck disable=SC2046
  quiet cc-pc.log cc "$src/tests/install/client.c" $(pkg-config --cflags --libs vornix) -lGL -o client-pc
  [ "$(loaded_library client-pc)" = "$prefix/$libdir/libvornix.so.1" ] || fail "client-pc loads $(loaded_library client-pc)"
  run_client ./client-pc
  ok "built with pkg-config and ran"
  unset PKG_CONFIG_PATH

  # find_package(Vornix): a compatible version is found, the next major one refused.
  quiet cmake-configure.log cmake -S "$src/tests/install" -B cmake-client -DCMAKE_PREFIX_PATH="$prefix"
  quiet cmake-build.log cmake --build cmake-client
  [ "$(loaded_library cmake-client/client)" = "$prefix/$libdir/libvornix.so.1" ] || fail "the CMake client loads $(loaded_library cmake-client/client)"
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
  [ "$found" = "$prefix/$libdir/libvornix.so.1" ] || fail "the installed Python binding loads $found"
  (cd "$data" && quiet "$work/python.log" "$python" "$bindings/test_python.py")
  unset PYTHONPATH
  export LUA_PATH="$prefix/share/lua/5.1/?.lua"
  found=$(cd / && luajit -e 'print(require("vornix").library_path)')
  [ "$(readlink -f "$found")" = "$(readlink -f "$prefix/$libdir/libvornix.so.1")" ] || fail "the installed Lua binding loads $found"
  (cd "$data" && quiet "$work/lua.log" luajit "$bindings/test_lua.lua")
  unset LUA_PATH
  # Pascal with the README's line for a prefix, as a user who cannot write
  # there: the compiled units go to the user's own folder, and the program
  # starts, finding the library by its absolute run path. The build folder may
  # lie where no other user can look (a clone under /root, mode 700), so that
  # user's prefix and folder are a copy in a temporary folder open to all.
  local pprefix pdata user
  open_folder=$(mktemp -d "${TMPDIR:-/tmp}/vornix-pascal.XXXXXX")
  trap 'rm -rf "$open_folder"' EXIT
  chmod 755 "$open_folder"
  pprefix=$open_folder/prefix pdata=$open_folder/prefix/share/vornix user=$open_folder/pascal-user
  cp -a "$prefix" "$pprefix"
  mkdir -p "$user"
  cp "$bindings/test_pascal.pas" "$user/"
  chmod 777 "$user"
  local f said
  for f in "$user/test_pascal.pas" "$pdata/pascal/vornix.pas" "$pprefix/$libdir/libvornix.so"; do
    said=$(runuser -u nobody -- /usr/bin/test -r "$f" 2>&1) ||
      fail "nobody cannot read $f${said:+ ($said)}: $(namei -l "$f" 2>&1 | tail -n +2 | tr -s ' ' | paste -sd ';')"
  done
  if runuser -u nobody -- test -w "$pdata/pascal"; then fail "nobody can write to $pdata/pascal: the check means nothing"; fi
  (cd "$user" && quiet "$work/pascal.log" runuser -u nobody -- \
    fpc -v0 -Fu"$pdata/pascal" -Fl"$pprefix/$libdir" -k-rpath -k"$pprefix/$libdir" -FU. test_pascal.pas)
  [ -z "$(ls "$pdata/pascal" | grep -v '^vornix\.pas$')" ] || fail "compiling wrote into $pdata/pascal: $(ls "$pdata/pascal")"
  [ "$(loaded_library "$user/test_pascal")" = "$pprefix/$libdir/libvornix.so.1" ] || fail "the Pascal program loads $(loaded_library "$user/test_pascal")"
  (cd "$pdata" && VORNIX_TEST_TITLES=$bindings/window-titles.sh quiet "$work/pascal-run.log" "$user/test_pascal")
  # C#: Vornix.Net.dll through MONO_PATH, the prefix's library through its dllmap.
  (cd "$data" && MONO_LOG_LEVEL=debug MONO_LOG_MASK=dll quiet "$work/csharp.log" bash "$bindings/run_csharp.sh" \
    "$bindings/test_csharp.cs" "$data/csharp" "$work/csharp")
  grep -q "DllImport loaded library '$prefix/share/vornix/csharp/[./]*$libdir/libvornix\.so\.1'" "$work/csharp.log" ||
    fail "the C# program did not load the prefix's library (see $work/csharp.log)"
  # Gambas: the prefix's vornix.gbs, the library through the loader's path.
  (cd "$data" && LD_LIBRARY_PATH=$prefix/$libdir quiet "$work/gambas.log" bash "$bindings/run_gambas.sh" \
    "$bindings/test_gambas.gbs" "$data/gambas" "$work/gambas")
  ok "the Python, Lua, Pascal, C# and Gambas bindings run from the prefix"

  # The installed demo, started from elsewhere: it must still find its media.
  check_demo "$prefix/bin/bspmapdemo"

  # Staged under DESTDIR: the files land there, naming the final prefix.
  DESTDIR=$work/stage quiet stage.log cmake --install "$build" --prefix /opt/vornix
  [ -f stage/opt/vornix/$libdir/libvornix.so.$version ] || fail "the staged install has no library"
  grep -qx 'prefix=/opt/vornix' stage/opt/vornix/$libdir/pkgconfig/vornix.pc || fail "the staged vornix.pc does not name /opt/vornix"
  ok "staged under DESTDIR for /opt/vornix"

  # The Python package staged for /usr and for /usr/local lands where the
  # system's python3 looks: its own site logic, run on the staged root.
  local system found root=$work/stage-python
  for system in /usr /usr/local; do
    DESTDIR=$root quiet stage-python.log cmake --install "$build" --component python --prefix "$system"
  done
  python_finds() {
    "$python" -S -c 'import importlib.util, site, sys
site.addsitepackages(set(), [sys.argv[1]])
package = importlib.util.find_spec("vornix")
print(package.origin if package else "nowhere")' "$root/usr"
  }
  found=$(python_finds)
  [[ $found == "$root"/usr/local/lib/python3.*/dist-packages/vornix/__init__.py ]] ||
    fail "python3 finds the package staged for /usr/local $found"
  rm -r "$root/usr/local"
  found=$(python_finds)
  [ "$found" = "$root/usr/lib/python3/dist-packages/vornix/__init__.py" ] || fail "python3 finds the package staged for /usr $found"
  ok "the Python package installed for /usr and /usr/local is where python3 looks"
}

check_package() {
  install_to_prefix
  quiet debs.log "$python" "$src/tools/debs.py" "$build" "$debs"
  local main=(libvornix1 libvornix-dev python3-vornix libvornix-cil vornix-demo) deb p depends
  for p in "${main[@]}" libvornix1-dbgsym vornix-demo-dbgsym; do
    deb=$(ls "$debs/${p}_${version}"_*.deb 2>/dev/null) || fail "no package $p of version $version"
    [ "$(dpkg-deb -f "$deb" Package)" = "$p" ] || fail "$deb is not named $p"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$p's version is $(dpkg-deb -f "$deb" Version)"
    rm -rf "root-$p"
    dpkg-deb -R "$deb" "root-$p"
  done
  # Who depends on what: each dependency named, in a Depends field of the package.
  has_dependency() {
    depends=$(dpkg-deb -f "$debs/$1_${version}"_*.deb Depends)
    [[ $depends =~ (^|, )$2( |,|$) ]] || fail "$1's Depends ($depends) lacks $2"
  }
  for needed in libc6 libopenal1 libsndfile1 libmpg123-0; do has_dependency libvornix1 $needed; done
  has_dependency libvornix-dev "libvornix1 \\(= $version\\)"
  has_dependency python3-vornix "python3:any"
  has_dependency python3-vornix libvornix1
  has_dependency vornix-demo libvornix1
  has_dependency libvornix-cil mono-runtime
  has_dependency libvornix-cil libvornix1
  ok "seven packages, each with its dependencies"

  # Together the five hold what an install holds, under /usr, each with its
  # copyright and changelog besides.
  (cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort) >prefix.files
  for p in "${main[@]}"; do
    (cd "root-$p/usr" && find . \( -type f -o -type l \) -printf '%P\n') |
      grep -vxE "share/doc/$p/(copyright|changelog\.gz)|share/lintian/overrides/$p"
    for f in copyright changelog.gz; do
      [ -f "root-$p/usr/share/doc/$p/$f" ] || fail "$p has no /usr/share/doc/$p/$f"
    done
  done | sort >deb.files
  diff -u prefix.files deb.files >files.diff || { cat files.diff >&2; fail "the packages and the install differ"; }
  zcat "root-vornix-demo/usr/share/doc/vornix-demo/changelog.gz" | head -1 | grep -q "^vornix ($version) " ||
    fail "the changelog does not begin with version $version"
  local pc=root-libvornix-dev/usr/$libdir/pkgconfig/vornix.pc
  grep -qx 'prefix=/usr' "$pc" || fail "the packaged vornix.pc does not name /usr"
  if grep -q rpath "$pc"; then fail "the packaged vornix.pc adds a run path"; fi
  ok "the packages hold the install's $(wc -l <prefix.files) files under /usr"

  # The library's package: its soname, the ldconfig trigger, no maintainer
  # scripts. Only the Python binding has some: its byte-code is compiled at
  # install and removed before removal (a first import as root writes it too),
  # so that purging it leaves no folder behind.
  [ "$(cat root-libvornix1/DEBIAN/triggers)" = "activate-noawait ldconfig" ] || fail "libvornix1 has no ldconfig trigger"
  grep -qx "libvornix 1 libvornix1 (>= $version)" root-libvornix1/DEBIAN/shlibs || fail "libvornix1's shlibs file is wrong"
  for script in preinst postinst prerm postrm; do
    for p in "${main[@]}"; do
      case $p:$script in
        python3-vornix:postinst) grep -q '^	py3compile -p python3-vornix$' "root-$p/DEBIAN/$script" || fail "$p's postinst does not compile its byte-code" ;;
        python3-vornix:prerm) grep -q '^	py3clean -p python3-vornix$' "root-$p/DEBIAN/$script" || fail "$p's prerm does not remove its byte-code" ;;
        *) [ ! -e "root-$p/DEBIAN/$script" ] || fail "$p has a $script script"; continue ;;
      esac
      [ -x "root-$p/DEBIAN/$script" ] || fail "$p's $script cannot be run"
    done
  done
  # Stripped programs, their debug symbols in -dbgsym under their build ids.
  for elf in root-libvornix1/usr/$libdir/libvornix.so.$version:libvornix1 \
             root-vornix-demo/usr/libexec/vornix/bspmapdemo:vornix-demo; do
    p=${elf##*:} elf=${elf%:*}
    stripped "$elf" || fail "$elf is packaged with its symbols"
    if readelf -d "$elf" | grep -qE 'R(UN)?PATH'; then fail "$elf has a run path"; fi
    id=$(readelf -n "$elf" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
    debug=root-$p-dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    [ -f "$debug" ] || fail "$p-dbgsym has no $debug for $elf"
    readelf -S "$debug" | grep -q debug_info || fail "$debug holds no debug information"
    dpkg-deb -f "$debs/$p-dbgsym_${version}"_*.deb Build-Ids | grep -qw "$id" || fail "$p-dbgsym's Build-Ids lack $id"
  done
  ok "library and demo stripped, their debug symbols in -dbgsym; ldconfig by trigger"
}

check_lintian() {
  ls "$debs"/*.deb >/dev/null 2>&1 || fail "no packages in $debs: the package test makes them"
  # Lintian warns against running as root, which CI does: that line is no finding.
  lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$debs"/*.deb >lintian.log 2>&1 || status=$?
  grep -v '^running with root privileges is not recommended!$' lintian.log >findings.log || true
  if [ "${status:-0}" -ne 0 ] || [ -s findings.log ]; then
    cat findings.log >&2
    fail "lintian found errors or warnings in the packages"
  fi
  ok "lintian: no errors or warnings in $(ls "$debs"/*.deb | wc -l) packages"
}

# The packages unpacked into a scratch root, used as they would be from /usr:
# pkg-config looks in the root's /usr (its sysroot), the loader in its
# library folder.
check_package_install() {
  ls "$debs"/*.deb >/dev/null 2>&1 || fail "no packages in $debs: the package test makes them"
  local root=$work/root p
  for p in libvornix1 libvornix-dev python3-vornix libvornix-cil vornix-demo; do
    dpkg-deb -x "$(ls "$debs/${p}_${version}"_*.deb)" "$root"
  done
  # Every dependency outside our own packages is one this system has.
  local missing
  missing=$(for p in "$debs"/*.deb; do dpkg-deb -f "$p" Depends; done | tr ',' '\n' |
    sed 's/^ *//; s/ *(.*//; s/:any$//' | sort -u | grep -vE '^(libvornix1|vornix-demo|libvornix-dev|python3-vornix|libvornix-cil)$' |
    while read -r dep; do dpkg-query -W -f='${Status}\n' "$dep" 2>/dev/null | grep -q 'install ok installed' || echo "$dep"; done)
  [ -z "$missing" ] || fail "the packages depend on what is not installed: $missing"

  export PKG_CONFIG_LIBDIR=$root/usr/$libdir/pkgconfig
  [ "$(pkg-config --variable=prefix vornix)" = /usr ] || fail "the packaged vornix.pc names $(pkg-config --variable=prefix vornix)"
  export PKG_CONFIG_SYSROOT_DIR=$root
  # shellcheck disable=SC2046
  quiet cc-pc.log cc "$src/tests/install/client.c" $(pkg-config --cflags --libs vornix) -lGL -o client-pc
  unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
  export LD_LIBRARY_PATH=$root/usr/$libdir
  [ "$(loaded_library client-pc)" = "$root/usr/$libdir/libvornix.so.1" ] || fail "client-pc loads $(loaded_library client-pc)"
  prefix=$root/usr run_client ./client-pc
  ok "a program built with pkg-config against the packages' /usr runs"

  export PYTHONPATH=$root/usr/lib/python3/dist-packages
  (cd "$root/usr/share/vornix" && quiet "$work/python.log" "$python" "$src/tests/bindings/test_python.py")
  unset PYTHONPATH
  ok "the packaged Python binding runs"

  check_demo "$root/usr/bin/bspmapdemo"
}

case $mode in
  install) check_install ;;
  package) check_package ;;
  lintian) check_lintian ;;
  package_install) check_package_install ;;
  *) fail "unknown check '$mode'" ;;
esac
