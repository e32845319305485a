// Implementation notes. The faces and the unit-sized fonts of the layouts
// live as long as the program, and cairo and fontconfig keep caches of what
// they found and rasterised. All of it is given back when the program ends,
// so that a leak checker sees only the program's own allocations.
#include "canvas/fonts.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace zeb {
namespace {

std::vector<cairo_font_face_t*>& keptFaces() {
    static std::vector<cairo_font_face_t*>* faces = new std::vector<cairo_font_face_t*>;
    return *faces;
}

std::vector<cairo_scaled_font_t*>& keptFonts() {
    static std::vector<cairo_scaled_font_t*>* fonts = new std::vector<cairo_scaled_font_t*>;
    return *fonts;
}

void releaseFonts() {
    for (cairo_scaled_font_t* f : keptFonts()) cairo_scaled_font_destroy(f);
    for (cairo_font_face_t* f : keptFaces()) cairo_font_face_destroy(f);
    delete &keptFonts();
    delete &keptFaces();
    cairo_debug_reset_static_data();
    FcFini();
}

cairo_font_face_t* makeFace(const char* family, bool italic, bool bold) {
    static const bool registered = std::atexit(releaseFonts) == 0;
    (void)registered;
    cairo_font_face_t* face =
        cairo_toy_font_face_create(family, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    keptFaces().push_back(face);
    return face;
}

}  // namespace

void keepUntilExit(cairo_scaled_font_t* font) { keptFonts().push_back(font); }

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
