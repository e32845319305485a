// The PostScript writer: a program that draws the model with the procedures
// of the macro file zebdefns.ps, which it runs first.
#pragma once

#include <string>

#include "picture/settings.h"

namespace zeb {

class Model;
class Console;
class OutputFile;

// Blanks up to the next multiple of 14 characters (at least one, at most 14).
std::string fillTo14(const std::string& text);

// A text for the inside of a PostScript string: "\\" pairs become "!!" (the
// macro file's line break), then "(", ")" and "\" are escaped so that the
// string shows exactly these characters.
std::string psString(const std::string& text);
// Only the escaping, for texts without label codes (numerators, denominators).
std::string psEscape(const std::string& text);

void writePostScript(Model& model, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress);

}  // namespace zeb
