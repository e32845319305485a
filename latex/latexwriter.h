// The LaTeX picture writer: one document whose picture environment draws the
// model with the macros of the style packages zeblat.sty and zeblocal.sty.
#pragma once

#include <string>

#include "latex/latextext.h"
#include "scene/settings.h"

namespace zeb {

struct Scene;
class Console;
class OutputFile;

// Writes the whole document of the scene into `out` (and closes nothing). One "." per
// element and per wire goes to `progress` when it is not null.
void writeLatex(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                OutputFile& out, Console* progress);

// The same picture without the document around it, to \input under
// \usepackage{zeblat,zeblocal}: the size settings, the style files' hooks
// before and after, and the picture; no document lines and no centring.
void writeLatexPicture(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                       OutputFile& out, Console* progress);

}  // namespace zeb
