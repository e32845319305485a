#include "canvas/fonts.h"

#include <array>
#include <cstddef>

namespace zeb {
namespace {

cairo_font_face_t* makeFace(const char* family, bool italic, bool bold) {
    return cairo_toy_font_face_create(family, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

// The faces live as long as the program: cairo caches what they rasterise.
cairo_font_face_t* figureFace(FigureFace face) {
    static const std::array<cairo_font_face_t*, FigureFaceCount> faces = {
        makeFace("Latin Modern Roman", false, false), makeFace("Latin Modern Roman", true, false),
        makeFace("Latin Modern Roman", false, true),  makeFace("Latin Modern Roman", true, true),
        makeFace("Latin Modern Math", false, false),  makeFace("DejaVu Serif", false, false),
    };
    return faces[static_cast<size_t>(face)];
}

FigureFace styledFace(bool italic, bool bold) {
    if (bold) return italic ? FigureFace::BoldItalic : FigureFace::Bold;
    return italic ? FigureFace::Italic : FigureFace::Regular;
}

cairo_font_face_t* monospaceFace() {
    static cairo_font_face_t* const face = makeFace("DejaVu Sans Mono", false, false);
    return face;
}

}  // namespace zeb
