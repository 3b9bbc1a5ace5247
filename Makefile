# Front door: every target installs what it needs first.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build test test-asan test-tsan demo bench fuzz clean

all: build

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Builds everything and runs the whole suite (on a private Xvfb when there is no display).
test: build
	@cd $(BUILD) && ../scripts/with-display ctest --output-on-failure -j$(JOBS)

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_ARGS="-DVX_SANITIZE=address"

# The sound tests under ThreadSanitizer.
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j$(JOBS) --target test_sound
	@cd build-tsan && ../scripts/with-display ctest --output-on-failure -R '^test_sound$$'

# Builds and runs the demo: in a window on your display, or on a private Xvfb
# for a few seconds with a screenshot when there is none.
demo: build
	@bash scripts/run-demo $(BUILD)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j$(JOBS)
	@bash scripts/run-bench build-bench

# Fuzzes Irrlicht's loaders (libFuzzer, ASan and UBSan) for FUZZ_SECONDS per
# target; the corpora and findings stay in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build-fuzz -j$(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz build-fuzz

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
