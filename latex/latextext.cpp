// Plain texts as LaTeX text.
//
// Implementation notes. The texts end up inside \mbox{...} (text mode) or as
// the argument of \pwr (math mode, a superscript), so every escape used here
// works in both modes, and a character raised by \pwr must be one token: a
// character or a control symbol such as \%. What cannot be raised that way
// (a backslash, a tilde, another "^", a byte beyond ASCII) makes the "^"
// before it a plain circumflex.
#include "latex/latextext.h"

#include <cctype>

namespace zeb {
namespace {

bool isLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// Characters whose escape is one control symbol, valid in text and in math.
bool escapedBySymbol(char ch) {
    switch (ch) {
    case '%': case '#': case '&': case '$': case '_': case '{': case '}': return true;
    default: return false;
    }
}

// Can \pwr raise this character (written by latexChar)?
bool raisable(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c >= 32 && c < 127 && ch != '\\' && ch != '~' && ch != '^';
}

}  // namespace

std::string latexChar(char ch) {
    if (escapedBySymbol(ch)) return std::string("\\") + ch;
    switch (ch) {
    case '\\': return "\\textbackslash{}";
    case '~': return "\\~{}";
    case '^': return "\\^{}";
    default: return std::string(1, ch);
    }
}

std::string latexBlockText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '^') {
            out += latexChar(ch);
            continue;
        }
        // \pwr takes the next character (blanks before it are skipped by
        // TeX); at the end of the text it shows a circumflex itself.
        size_t next = i + 1;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next == text.size()) {
            out += "\\pwr";
        } else if (!raisable(text[next])) {
            out += latexChar('^');
        } else if (next == i + 1 && isLetter(text[next])) {
            out += "\\pwr ";
        } else {
            out += "\\pwr";
        }
    }
    return out;
}

}  // namespace zeb
