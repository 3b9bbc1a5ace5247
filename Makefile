# Front door: every target installs what it needs first.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local
QUIET_BUILD = JOBS=$(JOBS) bash scripts/quiet-build
# The Windows build (make windows): WINDOWS_ARCH x86_64 or i686. `make test`
# runs its tests under Wine too when it exists or WINDOWS=1 is given.
WINDOWS_ARCH  ?= x86_64
WINDOWS_BUILD ?= build-windows$(if $(filter i686,$(WINDOWS_ARCH)),-i686)
WINDOWS       ?= $(if $(wildcard $(WINDOWS_BUILD)/CMakeCache.txt),1)

.PHONY: all deps deps-demo deps-packaging configure configure-demo build test test-asan test-tsan demo gallery install package docs \
        bench fuzz clean windows package-windows test-windows wheel nuget rock packages-lang

all: build

deps:
	@bash scripts/install-deps

# The tools that make and install each language's package (make wheel, nuget,
# rock) and the tests that use them.
deps-packaging: deps
	@bash scripts/install-deps --packaging

# What the library and the demo need, for `make demo` alone.
deps-demo:
	@bash scripts/install-deps --demo

# CMake's own lines are dropped; its warnings and errors still show.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure: deps
	@$(CONFIGURE) -DVX_BUILD_TESTS=ON $(CMAKE_ARGS) >/dev/null

# The demo's build configures without the tests (and their packages) when it
# is the first in the build folder, and keeps them when `make test` made it.
configure-demo: deps-demo
	@$(CONFIGURE) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DVX_BUILD_TESTS=OFF) $(CMAKE_ARGS) >/dev/null

build: configure
	@$(QUIET_BUILD) $(BUILD)

# Builds everything and runs the whole suite (on a private Xvfb when there is no display).
# With the Windows build, that is built first: the NuGet package's test packs its DLL.
test: build deps-packaging
	@if [ "$(WINDOWS)" = 1 ]; then $(MAKE) --no-print-directory windows; fi
	@cd $(BUILD) && ../scripts/with-display ctest --output-on-failure -j$(JOBS)
	@if [ "$(WINDOWS)" = 1 ]; then \
	  echo "make test: the Windows build's tests under Wine too ($(if $(filter command line,$(origin WINDOWS)),WINDOWS=1 given,$(WINDOWS_BUILD)/ exists); WINDOWS=0 leaves them out)"; \
	  $(MAKE) --no-print-directory test-windows; fi

# The Windows SDK, cross-built: vornix.dll with its import library and .def,
# the DLLs it needs, the examples and the demo as .exe, in $(WINDOWS_BUILD)/.
# The Linux build gives it its media and the tools its tests use.
windows: configure
	@bash scripts/install-deps --windows $(WINDOWS_ARCH)
	@$(QUIET_BUILD) $(BUILD) media imagediff loadfile wmclose
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$(WINDOWS_ARCH)-w64-mingw32.cmake \
	  -DVX_WINDOWS_DEPS="$$(bash scripts/build-windows-deps $(WINDOWS_ARCH))" -DVX_HOST_BUILD=$(abspath $(BUILD)) >/dev/null
	@$(QUIET_BUILD) $(WINDOWS_BUILD)

# The zip a Windows user unpacks: $(WINDOWS_BUILD)/vornix-<version>-windows-<arch>.zip.
package-windows: windows
	@$(QUIET_BUILD) $(WINDOWS_BUILD) package_windows
	@ls $(WINDOWS_BUILD)/vornix-*-windows-*.zip | sed 's/^/Package: /'

# The Windows build's tests under Wine, on a private Xvfb when there is no
# display; the zip's test unpacks the zip made first.
test-windows: windows
	@$(QUIET_BUILD) $(WINDOWS_BUILD) package_windows
	@cd $(WINDOWS_BUILD) && $(CURDIR)/scripts/with-display ctest --output-on-failure -j$(JOBS)

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan WINDOWS=0 CMAKE_ARGS="-DVX_SANITIZE=address"

# The tests that drive the sound engine's threads, the log or calls from a
# second thread under ThreadSanitizer: the sound engine, the messages (each
# thread's last error), every function given bad handles (sounds among them)
# and called from another thread, exceptions caught, a second thread's calls
# while the first draws.
TSAN_TESTS = test_sound test_messages test_hostile test_exceptions test_threads
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=thread >/dev/null
	@$(QUIET_BUILD) build-tsan $(TSAN_TESTS)
	@cd build-tsan && ../scripts/with-display ctest --output-on-failure -R '^($(subst $(eval) ,|,$(TSAN_TESTS)))$$'

# Builds only what the demo needs and runs it: in a window on your display, or
# on a private Xvfb for a few seconds with a screenshot when there is none.
demo: configure-demo
	@$(QUIET_BUILD) $(BUILD) bspmapdemo wmclose
	@bash scripts/run-demo $(BUILD)

# Runs every example and stores its last frame in docs/images/ anew, and the
# README's gallery with it: for when a picture is meant to change.
gallery: build
	@cd $(BUILD) && if VORNIX_GALLERY=refresh ../scripts/with-display ctest -L gallery -j$(JOBS) -V >gallery.log 2>&1; then \
	  sed -n 's/^[0-9]*: \(stored\|skipped\)/\1/p' gallery.log; \
	else cat gallery.log >&2; echo "make gallery: an example failed; the log is in $(BUILD)/gallery.log" >&2; exit 1; fi
	@python3 tools/gallery.py .

# Installs the library, header, pkg-config file, CMake package, demo, media,
# docs and the bindings under $(PREFIX), stripped, staged under $(DESTDIR)
# when that is given.
install: configure
	@$(QUIET_BUILD) $(BUILD) vornix bspmapdemo media bindings
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@if [ -z "$(DESTDIR)" ] && [ "$$(id -u)" -eq 0 ]; then ldconfig; fi

# The Debian packages of the same files, under /usr, in $(BUILD)/packages/:
# libvornix1, libvornix-dev, python3-vornix, vornix-demo and the -dbgsym
# packages of the first and the last (tools/debs.py).
package: configure
	@$(QUIET_BUILD) $(BUILD) vornix bspmapdemo media bindings
	@python3 tools/debs.py $(BUILD) $(BUILD)/packages | sed 's|^$(CURDIR)/||; s/^/Package: /'

# Each language's own package, in $(BUILD)/packages/ (tools/langpackages.py):
# the Python wheel (pip install), the NuGet package (with the win-x64 DLLs
# when $(WINDOWS_BUILD)/ holds a Windows build) and the LuaRocks folder
# (luarocks make). packages-lang makes all three.
wheel nuget rock: configure deps-packaging
	@$(QUIET_BUILD) $(BUILD) vornix bindings
	@python3 tools/langpackages.py $@ $(BUILD) $(BUILD)/packages $(if $(filter nuget,$@),$(WINDOWS_BUILD)) | sed 's|^$(CURDIR)/||; s/^/Package: /'

packages-lang: wheel nuget rock

# Rewrites docs/reference.md and docs/cheatsheet.md from the header.
docs: configure
	@$(QUIET_BUILD) $(BUILD) docs
	@python3 tools/snippets.py .
	@git status --short docs/reference.md docs/cheatsheet.md README.md 2>/dev/null | sed 's/^/changed: /' || true

bench: deps windows  # the Windows build for the frame ratio under Wine
	@echo "make bench: the Windows build ($(WINDOWS_BUILD)/) is built too, for the frame rate under Wine"
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_BENCHMARKS=ON >/dev/null
	@$(QUIET_BUILD) build-bench
	@bash scripts/run-bench build-bench

# Fuzzes Irrlicht's loaders (libFuzzer, ASan, UBSan, leak detection), FUZZ_JOBS
# targets at a time: each target for FUZZ_SECONDS, or for the seconds
# FUZZ_TARGET_SECONDS gives it ("fuzz_image=300 fuzz_archive_zip=600": a
# target or the start of targets' names, then its seconds); FUZZ_TARGETS, a
# regular expression, runs only the targets it matches (the results page is
# then left as it is). run-fuzz says how long the whole run takes before it
# starts. The corpora and findings stay in build-fuzz/, the table goes to
# docs/fuzz-results.md with how long each target ran.
FUZZ_SECONDS ?= 60
FUZZ_TARGET_SECONDS ?=
FUZZ_TARGETS ?= .
FUZZ_JOBS ?= 4
fuzz: deps
	@cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build-fuzz -j$(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_TARGET_SECONDS="$(FUZZ_TARGET_SECONDS)" FUZZ_JOBS=$(FUZZ_JOBS) \
	  bash scripts/run-fuzz build-fuzz '$(FUZZ_TARGETS)'

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz build-windows build-windows-i686
