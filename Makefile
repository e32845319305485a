# The two commands of the README, and the steps they are made of.
#   make run    installs what is missing, builds the editor, opens it on an example
#   make test   installs what is missing, builds from scratch, runs every test
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, manuals and companion files
#   make package                                     build/zeb_<version>_<arch>.deb
#   make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS
PRESET ?= default
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=
BUILD_DIR = $(if $(filter debug-asan,$(PRESET)),build-asan,build)

.PHONY: deps configure build run test test-asan fuzz bench install package clean

deps:
	tools/install-deps

configure:
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only the editor and the libraries it is made of: no tests, no benchmarks.
run: deps configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target zebedit
	tools/run-editor examples/loop.zem

test: deps
	rm -rf build
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)
	ctest --preset $(PRESET)

test-asan: deps
	rm -rf build-asan
	cmake --preset debug-asan
	cmake --build --preset debug-asan -j $(JOBS)
	ctest --preset debug-asan

# Every fuzz target (tests/fuzz/README.md) for FUZZ_SECONDS each, then the
# editor's key-script fuzzer; fails on any finding.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SEED=$(FUZZ_SEED) tools/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The benchmarks also compare with Graphviz, which only they need.
bench:
	tools/install-deps --bench
	$(MAKE) build
	tools/run-benchmarks

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: deps build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz
