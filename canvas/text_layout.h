// A figure's text laid out once in glyphs, so that a frame only places and
// shows them. Coordinates are model units with y down, the origin on the
// text's anchor: the same layout serves every scale and every position.
#pragma once

#include <cairo.h>

#include <vector>

#include "canvas/fonts.h"
#include "canvas/overlays.h"
#include "scene/figure.h"

namespace zeb {

struct GlyphRun {
    FigureFace face = FigureFace::Regular;
    double size = 0;  // em in model units
    std::vector<cairo_glyph_t> glyphs;
};

// A filled horizontal bar (a fraction's), model units, y down.
struct TextRule {
    double x1, x2, y, thickness;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    std::vector<TextRule> rules;
    ModelBox extent;  // the box the ink lies in (about), y down from the anchor
    double em = 0;    // the text's size in model units
};

// Lays out a figure's text as the figures set it, at `mmPerUnit` (the scale
// whose millimetres the texts' point sizes are measured in).
TextLayout layoutText(const FigureText& text, double mmPerUnit);

}  // namespace zeb
