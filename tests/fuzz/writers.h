// Every writer of a picture file, for the fuzz targets: each writes the model
// as its program would after the dialog, into memory.
//
// To put a new writer under the fuzzers, add one line to the table in
// writers.cpp (see README.md).
#pragma once

#include <span>
#include <string>

#include "scene/settings.h"

namespace zeb {
class Model;
}

namespace zeb::fuzz {

struct FuzzWriter {
    const char* name;
    // Writes `model` (a copy: writers change the tables they write) with the
    // dialog's settings and layout; returns the file's text.
    std::string (*write)(const Model& model, const ConverterSettings& settings,
                         const PictureLayout& layout);
};

std::span<const FuzzWriter> fuzzWriters();

// The settings of a conversion in each block mode, with superscripts.
std::span<const ConverterSettings> blockModeSettings();

}  // namespace zeb::fuzz
