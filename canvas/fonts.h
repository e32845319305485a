// The modern view's typefaces, through cairo's FreeType fonts (fontconfig
// finds them): Latin Modern for the figure's texts, as the typeset figures
// set them, and DejaVu Sans Mono for the text screens and the message line.
#pragma once

#include <cairo.h>

namespace zeb {

enum class FigureFace { Regular, Italic, Bold, BoldItalic, Math, Fallback };
inline constexpr int FigureFaceCount = 6;

// The face of a run's style; Math (Latin Modern Math) and Fallback (DejaVu
// Serif) are tried, in that order, for characters the Roman faces lack
// (Greek letters, arrows and other symbols).
cairo_font_face_t* figureFace(FigureFace face);
FigureFace styledFace(bool italic, bool bold);

// The monospaced face of the text screens.
cairo_font_face_t* monospaceFace();

// Keeps a scaled font of the program's until it ends (see fonts.cpp).
void keepUntilExit(cairo_scaled_font_t* font);

}  // namespace zeb
