// The PostScript writer: a program that draws the model with the procedures
// of the macro file zebdefns.ps, which it runs first.
#pragma once

#include <string>

#include "scene/settings.h"

namespace zeb {

struct Scene;
class Console;
class OutputFile;

// Blanks up to the next multiple of 14 characters (at least one, at most 14).
std::string fillTo14(const std::string& text);

// A text for the inside of a PostScript string: "\\" pairs become "!!" (the
// macro file's line break), then the text is escaped as psEscape does.
std::string psString(const std::string& text);
// Only the escaping, for texts without label codes (numerators, denominators):
// the text in ISO Latin-1, the encoding of the macro file's fonts (see
// latin1Text for UTF-8 and the editor's PC characters), with "(", ")" and
// "\" escaped so that the string shows exactly these characters.
std::string psEscape(const std::string& text);
// What a label that begins with "!" writes to call the macro file's procedure
// of its first two characters: the name itself ("!Q"), or, when the second
// character cannot be part of a name (a delimiter such as "(", "{" or "%", a
// control or non-ASCII byte), the name made from a string: "(!\() cvn cvx exec".
std::string psBangCall(const std::string& text);

void writePostScript(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress);

}  // namespace zeb
