// Label text codes: an optional justification code and an optional size code
// at the start of a Txt or Set text.
#pragma once

#include <string>
#include <string_view>

namespace zeb {


struct LabelCodes {
    int justify = -3;        // 0 left ("\<"), -6 right ("\>"), -3 centred
    char size = 0;           // size code letter ('t','s','f','S','n','l','L','h','H'), 0 none
    std::string text;        // what is left after the codes
};

LabelCodes splitLabel(std::string_view text);

// The same codes with the rest of the text as a view into `text`.
struct LabelCodeView {
    int justify = -3;
    char size = 0;
    std::string_view rest;
};
LabelCodeView splitLabelCodes(std::string_view text);

// Drawing scale (model units per font unit) of a size code letter (0: default).
double sizeScale(char size);
// LaTeX size command name of a size code letter ("tiny", ..., "Huge"); default "scriptsize".
const char* sizeName(char size);
// The same names with the two that differ between outputs given: the name of
// "\H" (`hugest`) and the name for no or an unknown code (`none`).
const char* sizeName(char size, const char* hugest, const char* none);

// Printable character check: codes 32..122 can be drawn; any other is drawn
// as '?', after the warning replacedCharacterMessage() words.
bool drawableCharacter(int code);
std::string replacedCharacterMessage(int code);

}  // namespace zeb
