// The figure formats ZEBFIG writes, one row each, chosen by an output's
// extension. A format writes the job (the loaded model, its figure and the
// scale) into the output the front end opened: the converters' formats as
// they go, as the converters write them, the others once made whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/options.h"
#include "scene/figure.h"

namespace zeb {

class Model;
class OutputFile;

// How long pdflatex (and the EPS converter) may run when not told.
inline constexpr double DefaultTexTimeoutSeconds = 60;

struct FigureJob {
    const Model& model;          // loaded, contacts derived, wires resolved
    const Figure& figure;        // the model's figure (scene/figure.h)
    double mmPerUnit;            // the scale of the new figures
    const Options& options;      // the shared option string (the HPGL preview's screen)
    std::string source;          // the model file's name, for comments
    int lastElementRead = 0;     // highest element number read from the file
    double texTimeoutSeconds = DefaultTexTimeoutSeconds;  // the limit of each TeX run
    // The PDF once made, for the EPS made from it in the same run.
    mutable std::optional<std::string> pdf;
};

struct FigureFormat {
    std::string extension;    // without the dot, lower case: "tikz"
    std::string description;  // one line for --help
    void (*write)(const FigureJob&, OutputFile&);
};

// Every format, in the order --help lists them.
const std::vector<FigureFormat>& figureFormats();

// The format of an output name by its extension (case ignored); null when none fits.
const FigureFormat* formatFor(const std::string& outputName);

}  // namespace zeb
