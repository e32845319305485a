// Label text codes. A Txt or Set text may start with a justification code
// ("\<" left, "\>" right) and then a size code ("\t" ... "\H"). Only that order
// is recognised: anything after the codes, including a justification code that
// follows a size code, is ordinary text.
#include "core/labels.h"

#include "core/numfmt.h"

namespace zeb {
namespace {

constexpr std::string_view kSizeLetters = "tsfSnlLhH";

bool startsWithCode(std::string_view text, char letter) {
    return text.size() >= 2 && text[0] == '\\' && text[1] == letter;
}

}  // namespace

LabelCodes splitLabel(std::string_view text) {
    const LabelCodeView view = splitLabelCodes(text);
    LabelCodes codes;
    codes.justify = view.justify;
    codes.size = view.size;
    codes.text = std::string(view.rest);
    return codes;
}

LabelCodeView splitLabelCodes(std::string_view text) {
    LabelCodeView codes;
    if (startsWithCode(text, '<')) {
        codes.justify = 0;
        text.remove_prefix(2);
    } else if (startsWithCode(text, '>')) {
        codes.justify = -6;
        text.remove_prefix(2);
    }
    if (text.size() >= 2 && text[0] == '\\' && kSizeLetters.find(text[1]) != std::string_view::npos) {
        codes.size = text[1];
        text.remove_prefix(2);
    }
    codes.rest = text;
    return codes;
}

double sizeScale(char size) {
    // Model units per font unit; close to 0.691 times the size factor, but
    // these are the constants every output uses.
    switch (size) {
    case 't': return 0.474;
    case 's': return 0.561;
    case 'f': return 0.592;
    case 'S': return 0.649;
    case 'n': return 0.691;
    case 'l': return 0.76;
    case 'L': return 0.862;
    case 'h': return 1.296;
    case 'H': return 1.833;
    default: return 0.561;  // scriptsize
    }
}

const char* sizeName(char size, const char* hugest, const char* none) {
    switch (size) {
    case 't': return "tiny";
    case 's': return "scriptsize";
    case 'f': return "footnotesize";
    case 'S': return "small";
    case 'n': return "normalsize";
    case 'l': return "large";
    case 'L': return "Large";
    case 'h': return "huge";
    case 'H': return hugest;
    default: return none;
    }
}

const char* sizeName(char size) { return sizeName(size, "Huge", "scriptsize"); }

bool drawableCharacter(int code) { return code >= 32 && code <= 122; }

std::string replacedCharacterMessage(int code) {
    return "ASCII character # " + printForm(static_cast<double>(code)) + " being replaced by  ? ";
}

}  // namespace zeb
