// The fuzz targets: each takes the fuzzer's bytes, runs one part of the
// programs on them and stops the process (std::abort, which the fuzzer and
// the replay driver report) when a property that must hold does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zeb::fuzz {

struct FuzzTarget {
    const char* name;  // also the folder of its corpus and regression inputs
    int (*run)(const uint8_t* data, size_t size);
};

// The bytes are a model file: Load, then Join of the same bytes into the
// loaded model, each followed by the contact derivation and the preview
// drawing that resolves the wires, and each writer in every block mode.
int modelTarget(const uint8_t* data, size_t size);
// The bytes are the answers (one a line) to the picture layout questions of
// the LaTeX and PostScript converters, for a built-in model; the picture is
// then written by every writer with the layout's defaults overridden.
int layoutTarget(const uint8_t* data, size_t size);
// The bytes are a model file: load, save, load, save gives the same bytes.
int roundTripTarget(const uint8_t* data, size_t size);

std::span<const FuzzTarget> fuzzTargets();
// The target of that name; null when there is none.
const FuzzTarget* fuzzTarget(const std::string& name);

// Reports a broken property and aborts.
[[noreturn]] void propertyFailed(const std::string& what);

}  // namespace zeb::fuzz
