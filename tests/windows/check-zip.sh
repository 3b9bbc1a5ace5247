#!/usr/bin/env bash
# check-zip.sh ZIP ARCH WINE_RUN PREFIX WORK BUILD SOURCE MINGW_CC WMCLOSE: the SDK's
# zip as a user gets it, unpacked into WORK:
#  - it holds what its README says and no build leftovers, and no file in it
#    names the build or source folder; its programs and DLLs are stripped and
#    vornix.dll carries its version; every file the README links is there;
#  - each example starts in the folder it was unpacked to (as a double-click
#    starts it), and from another folder, and draws its frames; the demo,
#    started in another folder, finds its media beside its own and draws
#    the level;
#  - both import libraries link with lld-link's defaults (Visual Studio's:
#    /SAFESEH on x86) and libvornix.dll.a with MinGW's gcc through the .pc
#    and through the CMake package, and the programs run with bin/'s DLLs
#    beside them.
set -uo pipefail
zip=$1 arch=$2 winerun=$3 prefix=$4 work=$5 build=$6 source=$7 mingwcc=$8 wmclose=$9
status=0
fail() { echo "FAIL: $*"; status=1; }
rm -rf --one-file-system "$work"
mkdir -p "$work"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work" || exit 1
root=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[ "$(wc -l <<<"$root")" = 1 ] || { echo "FAIL: the zip does not hold one folder"; exit 1; }
cd "$root"

# What is where.
for f in README.md bin/vornix.dll bin/OpenAL32.dll bin/libsndfile.dll bin/libmpg123-0.dll bin/bspmapdemo.exe \
         lib/vornix.lib lib/libvornix.dll.a lib/vornix.def lib/cmake/Vornix/VornixConfig.cmake \
         lib/cmake/Vornix/VornixConfigVersion.cmake lib/pkgconfig/vornix.pc include/vornix.h \
         examples/hello.c examples/hello.exe examples/vornix.dll examples/OpenAL32.dll docs/reference.md \
         docs/cheatsheet.md bindings/python/vornix/__init__.py bindings/lua/vornix.lua bindings/pascal/vornix.pas \
         bindings/csharp/Vornix.cs \
         Media/map-20kdm2.pk3 licences/vornix.txt licences/irrlicht.txt licences/mingw-w64.txt \
         licences/openal-soft.txt; do
  [ -f "$f" ] || fail "$f is missing"
done
leftovers=$(find . \( -name Makefile -o -name 'cmake_install.cmake' -o -name CMakeFiles -o -name '*.o' \
                      -o -name '*.config' -o -name CMakeCache.txt \) -print)
[ -z "$leftovers" ] || fail "build leftovers: $(echo $leftovers)"
# bin/'s DLLs go beside a program, the managed assembly too: no two of them
# may be one file on a disk that does not tell capitals apart.
same=$( (ls bin; ls bindings/csharp) | tr 'A-Z' 'a-z' | sort | uniq -d)
[ -z "$same" ] || fail "bin/ and bindings/csharp/ hold names that differ only in capitals: $(echo $same)"
for folder in "$build" "$source"; do
  named=$(grep -rlaF "$folder" . || true)
  [ -z "$named" ] || fail "these name $folder: $(echo $named)"
done
for f in bin/*.dll bin/*.exe examples/*.exe; do
  if "${mingwcc%-gcc*}-objdump" -h "$f" | grep -q ' \.debug_' || ! "${mingwcc%-gcc*}-objdump" -t "$f" | grep -q '^no symbols'; then
    fail "$f is not stripped"
  fi
done
LC_ALL=C grep -qaP 'P\x00r\x00o\x00d\x00u\x00c\x00t\x00V\x00e\x00r\x00s\x00i\x00o\x00n\x00' bin/vornix.dll || fail "vornix.dll has no version resource"
grep -q 'libvornix\.so' README.md licences/vornix.txt && fail "README.md or licences/vornix.txt speak of libvornix.so"
grep -q 'Größe\.bmp' licences/vornix.txt || fail "licences/vornix.txt does not cover Media/Größe.bmp"
grep -qi 'winpthreads' licences/mingw-w64.txt || fail "licences/mingw-w64.txt has no winpthreads notice"
# Every relative link of the README leads to a file of the zip.
for link in $(grep -o '](\([^)#:]*\))' README.md | sed 's/^](//; s/)$//'); do
  [ -e "$link" ] || fail "README.md links $link, which the zip does not hold"
done

# The examples where they are unpacked, and from another folder (not /,
# whose media/ Wine's case-blind names take for Media/).
mkdir -p "$work/elsewhere"
for example in hello model; do
  for from in "$root/examples" "$work/elsewhere"; do
    out=$work/$example-$(basename "$from").png
    (cd "$from"
     VORNIX_EXAMPLE_FRAMES=3 VORNIX_EXAMPLE_SHOT=$out \
       "$winerun" "$prefix" "$root/examples/$example.exe" >"$work/$example.log" 2>&1)
    code=$?
    if [ $code -ne 0 ] || [ ! -s "$out" ]; then
      fail "examples/$example.exe started in $from: status $code, picture ${out##*/} $( [ -s "$out" ] && echo made || echo missing)"
      cat "$work/$example.log"
    fi
  done
done

bash "$source/tests/windows/run-demo.sh" "$winerun" "$prefix" "$root/bin/bspmapdemo.exe" "$wmclose" "$work/demo" \
  "$work/elsewhere" || fail "bin/bspmapdemo.exe started in another folder did not draw the level"

# The import libraries.
if [ "$arch" = x86 ]; then target=i686; else target=x86_64; fi
mkdir -p "$work/link"
cp bin/*.dll "$work/link/"
clang-14 --target=$target-pc-windows-msvc -O1 -c "$source/tests/windows/probe-import.c" -o "$work/link/probe.obj" \
  || fail "clang could not compile the probe"
for lib in lib/vornix.lib lib/libvornix.dll.a; do
  exe=$work/link/probe-$(basename "$lib" | tr . _).exe
  if ! lld-link /nologo /out:"$exe" /subsystem:console /entry:mainCRTStartup /nodefaultlib "$work/link/probe.obj" "$lib" \
       >"$work/link.log" 2>&1; then
    fail "lld-link with its defaults did not link $lib:"; cat "$work/link.log"; continue
  fi
  "$winerun" "$prefix" "$exe" >/dev/null 2>&1
  code=$?
  [ $code -eq 42 ] || fail "the program linked with $lib ended with $code, not 42"
done
# gcc with the flags of lib/pkgconfig/vornix.pc, wherever the zip lies.
exe=$work/link/probe-gcc.exe
flags=$(PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR="$root/lib/pkgconfig" pkg-config --cflags --libs vornix) \
  || fail "pkg-config does not read lib/pkgconfig/vornix.pc"
if "$mingwcc" -o "$exe" "$source/tests/windows/probe-import.c" $flags >"$work/link.log" 2>&1; then
  "$winerun" "$prefix" "$exe" >/dev/null 2>&1
  code=$?
  [ $code -eq 42 ] || fail "the program gcc linked with libvornix.dll.a ended with $code, not 42"
else
  fail "gcc did not link lib/libvornix.dll.a:"; cat "$work/link.log"
fi

# A CMake project of the README's: find_package(Vornix), Vornix::vornix, the
# DLLs copied beside its program.
mkdir -p "$work/cmake-probe"
cat >"$work/cmake-probe/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(probe C)
find_package(Vornix REQUIRED)
add_executable(probe $source/tests/windows/probe-import.c)
target_link_libraries(probe PRIVATE Vornix::vornix)
add_custom_command(TARGET probe POST_BUILD COMMAND \${CMAKE_COMMAND} -E copy \${VORNIX_RUNTIME_DLLS} \$<TARGET_FILE_DIR:probe>)
CMAKE
if cmake -S "$work/cmake-probe" -B "$work/cmake-probe/build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-$target-w64-mingw32.cmake" \
     -DVornix_DIR="$root/lib/cmake/Vornix" >"$work/cmake.log" 2>&1 && cmake --build "$work/cmake-probe/build" >>"$work/cmake.log" 2>&1; then
  "$winerun" "$prefix" "$work/cmake-probe/build/probe.exe" >/dev/null 2>&1
  code=$?
  [ $code -eq 42 ] || fail "the CMake project's program ended with $code, not 42"
else
  fail "a CMake project did not build with find_package(Vornix):"; tail -20 "$work/cmake.log"
fi

[ $status -eq 0 ] && echo "the zip's contents, its examples and its import libraries are as a user needs them"
exit $status
