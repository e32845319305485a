# The two commands of the README, and the steps they are made of.
#   make run    installs what is missing, builds, opens the editor on an example
#   make test   installs what is missing, builds from scratch, runs every test
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-asan bench install clean

deps:
	tools/install-deps

configure:
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: deps build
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

bench: deps build
	tools/run-benchmarks

install: build
	cmake --install build

clean:
	rm -rf build build-asan
