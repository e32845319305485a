// The steps every program takes after reading a model, for the fuzz targets:
// the contacts derived and the preview drawn (which resolves every wire), then
// every writer.
#pragma once

#include <string_view>

#include "core/modelfile.h"
#include "scene/settings.h"

namespace zeb {
class Model;
}

namespace zeb::fuzz {

// Reads the bytes into the model as Load (the tables cleared first) or Join
// does. A value beyond 16 bits ends the read with the error the program
// reports; the rows read until then stay, as in the programs.
LoadReport readBytes(Model& model, std::string_view bytes, LoadMode mode);

// Derives the contacts and draws the preview off-screen.
void preview(Model& model);

// Every writer, in every block mode, with the given layout.
void writeEverything(const Model& model, int lastElementRead, const PictureLayout& layout,
                     bool override);

}  // namespace zeb::fuzz
