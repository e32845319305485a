// The allow-list of a figure's Set texts.
//
// Implementation notes. safeMarkup reads the text once, as TeX's eyes would:
// a backslash and letters is a control word, a backslash and any other
// character a control symbol (scene/control_words.h). A stack of groups
// keeps whether each group is a formula, so that "$\text{\'e}$" is right and
// "$\text{\alpha}$" is not; a text command's argument is text inside a
// formula.
#include "scene/figure_markup.h"

#include <algorithm>

#include "scene/control_words.h"

namespace zeb {
namespace {

using M = MarkupMode;

// Commands whose argument is text even inside a formula.
bool takesTextArgument(std::string_view name) {
    static constexpr std::string_view names[] = {
        "text",   "mbox",   "hbox", "textup", "textrm", "textnormal", "textsf",
        "texttt", "textit", "emph", "textsl", "textbf",
    };
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// How many arguments a command must be followed by (an optional [..] of
// \sqrt and \\ aside): TeX stops with an error when one is missing.
int requiredArguments(std::string_view name) {
    static constexpr std::string_view one[] = {
        "sqrt",  "pwr",    "hat",    "bar",    "dot",         "ddot",       "tilde",  "vec",
        "check", "breve",  "overline", "mathrm", "mathup",    "mathsf",     "mathtt", "mathit",
        "mathbf", "operatorname", "boldsymbol", "bm", "text", "mbox",       "hbox",   "textup",
        "textrm", "textnormal", "textsf", "texttt", "textit", "emph",       "textsl", "textbf",
        "'",     "`",      "^",      "\"",    "~",           "=",          ".",
    };
    if (name == "frac" || name == "dfrac" || name == "tfrac") return 2;
    return std::find(std::begin(one), std::end(one), name) != std::end(one) ? 1 : 0;
}

bool takesDelimiter(std::string_view name) {
    static constexpr std::string_view names[] = {
        "left", "right", "big", "Big", "bigg", "Bigg", "bigl", "bigr", "Bigl", "Bigr",
    };
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

size_t skipBlanks(const std::string& s, size_t at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    return at;
}

constexpr size_t NoArgument = std::string::npos;

// Where the argument that starts at "at" (blanks skipped) ends: after its
// closing brace, its control sequence or its one character; NoArgument when
// what follows cannot be an argument (nothing, a closing brace, a math
// shift, a script mark).
size_t argumentEnd(const std::string& s, size_t at) {
    at = skipBlanks(s, at);
    if (at >= s.size()) return NoArgument;
    switch (s[at]) {
    case '}':
    case '$':
    case '^':
    case '_':
    case '&':
    case '#':
    case '%': return NoArgument;
    case '{': {
        int depth = 0;
        for (size_t i = at; i < s.size(); ++i) {
            if (s[i] == '\\') {
                ++i;
                continue;
            }
            if (s[i] == '{') ++depth;
            if (s[i] == '}' && --depth == 0) return i + 1;
        }
        return NoArgument;
    }
    case '\\': {
        if (at + 1 >= s.size()) return NoArgument;
        return controlSequenceEnd(s, at);
    }
    default: return at + 1;
    }
}

// True when a delimiter (for \left, \right, \big...) starts at "at".
bool delimiterAt(const std::string& s, size_t at) {
    at = skipBlanks(s, at);
    if (at >= s.size()) return false;
    if (std::string_view("()[]./|<>").find(s[at]) != std::string_view::npos) return true;
    static constexpr std::string_view names[] = {"{", "}", "|", "langle", "rangle", "vert", "Vert", "lbrace", "rbrace"};
    const size_t end = argumentEnd(s, at);
    if (s[at] != '\\' || end == NoArgument) return false;
    const std::string_view name(s.data() + at + 1, end - at - 1);
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// True when the arguments a command needs follow it at "at": its required
// arguments, a delimiter, and a closed optional [..] where one opens.
bool argumentsFollow(const std::string& s, std::string_view name, size_t at) {
    if (takesDelimiter(name)) return delimiterAt(s, at);
    if (name == "hbox" && (skipBlanks(s, at) >= s.size() || s[skipBlanks(s, at)] != '{')) return false;
    if (name == "sqrt" || name == "\\") {
        const size_t open = skipBlanks(s, at);
        if (open < s.size() && s[open] == '[') {
            const size_t close = s.find(']', open);
            if (close == std::string::npos || s.find_first_of("{}$", open) < close) return false;
            at = close + 1;
        }
    }
    for (int n = requiredArguments(name); n > 0; --n) {
        at = argumentEnd(s, at);
        if (at == NoArgument) return false;
    }
    return true;
}

// True when the script mark at "at" ('^' or '_') has an argument and its
// nucleus gets no second script of the same kind ("a^b^c", "a^b'").
bool scriptIsSound(const std::string& s, size_t at) {
    bool sup = s[at] == '^', sub = s[at] == '_';
    const size_t first = skipBlanks(s, at + 1);
    if (first < s.size() && s[first] == '\'') return false;  // a prime is a superscript itself
    size_t end = argumentEnd(s, at + 1);
    while (end != NoArgument) {
        const size_t next = skipBlanks(s, end);
        if (next >= s.size()) return true;
        const char c = s[next];
        if ((c == '^' || c == '\'') && sup) return false;
        if (c == '_' && sub) return false;
        if (c != '^' && c != '_') return true;
        (c == '^' ? sup : sub) = true;
        end = argumentEnd(s, next + 1);
    }
    return false;
}

// The deepest braces a Set text may nest: TeX stops the whole document
// (not just the figure) beyond 255 groups, its own and TikZ's included.
constexpr size_t MaxGroupDepth = 20;

struct Group {
    bool math = false;
    bool mathAtStart = false;
    int openLefts = 0;  // \left not yet closed by \right
};

}  // namespace

const std::vector<MarkupCommand>& allowedMarkupCommands() {
    static const std::vector<MarkupCommand> commands = {
        // Greek letters.
        {"alpha", M::Math}, {"beta", M::Math}, {"gamma", M::Math}, {"delta", M::Math},
        {"epsilon", M::Math}, {"varepsilon", M::Math}, {"zeta", M::Math}, {"eta", M::Math},
        {"theta", M::Math}, {"vartheta", M::Math}, {"iota", M::Math}, {"kappa", M::Math},
        {"lambda", M::Math}, {"mu", M::Math}, {"nu", M::Math}, {"xi", M::Math},
        {"omicron", M::Math}, {"pi", M::Math}, {"varpi", M::Math}, {"rho", M::Math},
        {"varrho", M::Math}, {"sigma", M::Math}, {"varsigma", M::Math}, {"tau", M::Math},
        {"upsilon", M::Math}, {"phi", M::Math}, {"varphi", M::Math}, {"chi", M::Math},
        {"psi", M::Math}, {"omega", M::Math}, {"digamma", M::Math}, {"varkappa", M::Math},
        {"Gamma", M::Math}, {"Delta", M::Math}, {"Theta", M::Math}, {"Lambda", M::Math},
        {"Xi", M::Math}, {"Pi", M::Math}, {"Sigma", M::Math}, {"Upsilon", M::Math},
        {"Phi", M::Math}, {"Psi", M::Math}, {"Omega", M::Math},
        // Binary operators, relations, arrows and other symbols of formulas.
        {"cdot", M::Math}, {"times", M::Math}, {"pm", M::Math}, {"mp", M::Math},
        {"div", M::Math}, {"ast", M::Math}, {"star", M::Math}, {"circ", M::Math},
        {"bullet", M::Math}, {"cap", M::Math}, {"cup", M::Math}, {"wedge", M::Math},
        {"vee", M::Math}, {"oplus", M::Math}, {"otimes", M::Math}, {"le", M::Math},
        {"leq", M::Math}, {"ge", M::Math}, {"geq", M::Math}, {"ne", M::Math},
        {"neq", M::Math}, {"ll", M::Math}, {"gg", M::Math}, {"approx", M::Math},
        {"equiv", M::Math}, {"sim", M::Math}, {"simeq", M::Math}, {"cong", M::Math},
        {"propto", M::Math}, {"in", M::Math}, {"subset", M::Math}, {"to", M::Math},
        {"rightarrow", M::Math}, {"leftarrow", M::Math}, {"gets", M::Math},
        {"Rightarrow", M::Math}, {"Leftarrow", M::Math}, {"leftrightarrow", M::Math},
        {"Leftrightarrow", M::Math}, {"mapsto", M::Math}, {"infty", M::Math},
        {"partial", M::Math}, {"nabla", M::Math}, {"prime", M::Math}, {"ell", M::Math},
        {"hbar", M::Math}, {"Re", M::Math}, {"Im", M::Math}, {"emptyset", M::Math},
        {"forall", M::Math}, {"exists", M::Math}, {"angle", M::Math}, {"ldots", M::Any},
        {"dots", M::Any}, {"cdots", M::Math}, {"vert", M::Math}, {"Vert", M::Math},
        {"langle", M::Math}, {"rangle", M::Math}, {"lbrace", M::Math}, {"rbrace", M::Math},
        {"sum", M::Math}, {"prod", M::Math}, {"int", M::Math}, {"oint", M::Math},
        {"degree", M::Any}, {"surd", M::Math}, {"neg", M::Math},
        // Characters by name, in any mode.
        {"textasciicircum", M::Any}, {"textasciitilde", M::Any}, {"textbackslash", M::Any},
        {"textless", M::Any}, {"textgreater", M::Any}, {"textbar", M::Any},
        {"textunderscore", M::Any}, {"textbraceleft", M::Any}, {"textbraceright", M::Any},
        {"textdollar", M::Any}, {"textquotedbl", M::Any}, {"textendash", M::Any},
        {"textemdash", M::Any}, {"textdegree", M::Any}, {"S", M::Any}, {"P", M::Any},
        {"copyright", M::Any}, {"pounds", M::Any}, {"textperiodcentered", M::Any},
        {"textmu", M::Any}, {"texteuro", M::Any},
        // Operator names.
        {"sin", M::Math}, {"cos", M::Math}, {"tan", M::Math}, {"cot", M::Math},
        {"sec", M::Math}, {"csc", M::Math}, {"arcsin", M::Math}, {"arccos", M::Math},
        {"arctan", M::Math}, {"sinh", M::Math}, {"cosh", M::Math}, {"tanh", M::Math},
        {"coth", M::Math}, {"exp", M::Math}, {"log", M::Math}, {"ln", M::Math},
        {"lg", M::Math}, {"lim", M::Math}, {"limsup", M::Math}, {"liminf", M::Math},
        {"max", M::Math}, {"min", M::Math}, {"sup", M::Math}, {"inf", M::Math},
        {"det", M::Math}, {"arg", M::Math}, {"deg", M::Math}, {"dim", M::Math},
        {"ker", M::Math}, {"gcd", M::Math}, {"Pr", M::Math}, {"hom", M::Math},
        // Accents of formulas.
        {"hat", M::Math}, {"bar", M::Math}, {"dot", M::Math}, {"ddot", M::Math},
        {"tilde", M::Math}, {"vec", M::Math}, {"check", M::Math}, {"breve", M::Math},
        {"overline", M::Math},
        // Fractions, roots, the picture style's power, delimiters, spaces.
        {"frac", M::Math}, {"dfrac", M::Math}, {"tfrac", M::Math}, {"sqrt", M::Math},
        {"pwr", M::Math}, {"left", M::Math}, {"right", M::Math}, {"big", M::Math},
        {"Big", M::Math}, {"bigg", M::Math}, {"Bigg", M::Math}, {"bigl", M::Math},
        {"bigr", M::Math}, {"Bigl", M::Math}, {"Bigr", M::Math}, {"quad", M::Any},
        {"qquad", M::Any},
        // Fonts: with an argument, and declarations.
        {"mathrm", M::Math}, {"mathup", M::Math}, {"mathsf", M::Math}, {"mathtt", M::Math},
        {"mathit", M::Math}, {"mathbf", M::Math}, {"operatorname", M::Math},
        {"boldsymbol", M::Math}, {"bm", M::Math}, {"textup", M::Any}, {"textrm", M::Any},
        {"textnormal", M::Any}, {"textsf", M::Any}, {"texttt", M::Any}, {"text", M::Any},
        {"mbox", M::Any}, {"hbox", M::Any}, {"textit", M::Any}, {"emph", M::Any},
        {"textsl", M::Any}, {"textbf", M::Any}, {"rm", M::Any}, {"upshape", M::Any},
        {"normalfont", M::Any}, {"sf", M::Any}, {"tt", M::Any}, {"sffamily", M::Any},
        {"ttfamily", M::Any}, {"rmfamily", M::Any}, {"it", M::Any}, {"itshape", M::Any},
        {"em", M::Any}, {"sl", M::Any}, {"slshape", M::Any}, {"bf", M::Any},
        {"bfseries", M::Any}, {"mdseries", M::Any},
        // Sizes and styles, which show nothing themselves.
        {"tiny", M::Any}, {"scriptsize", M::Any}, {"footnotesize", M::Any}, {"small", M::Any},
        {"normalsize", M::Any}, {"large", M::Any}, {"Large", M::Any}, {"LARGE", M::Any},
        {"huge", M::Any}, {"Huge", M::Any}, {"HUGE", M::Any}, {"displaystyle", M::Math},
        {"textstyle", M::Math}, {"relax", M::Any},
        // Control symbols: spaces, escaped characters, text accents, the line break.
        {",", M::Any}, {":", M::Any}, {";", M::Any}, {">", M::Any}, {"!", M::Any},
        {"-", M::Any}, {"/", M::Any}, {" ", M::Any}, {"%", M::Any}, {"&", M::Any},
        {"#", M::Any}, {"$", M::Any}, {"_", M::Any}, {"{", M::Any}, {"}", M::Any},
        {"|", M::Math}, {"'", M::Text}, {"`", M::Text}, {"^", M::Text}, {"\"", M::Text},
        {"~", M::Text}, {"=", M::Text}, {".", M::Text}, {"\\", M::Text},
    };
    return commands;
}

const MarkupCommand* allowedMarkupCommand(std::string_view name) {
    for (const MarkupCommand& c : allowedMarkupCommands()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool safeMarkup(const std::string& s) {
    std::vector<Group> groups(1);
    bool textGroupNext = false;  // the next "{" is a text command's argument
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        Group& group = groups.back();
        if ((c < 32 && c != '\t') || c == 127) return false;  // TeX reads a tab as a blank
        if (c == '^' && i + 1 < s.size() && s[i + 1] == '^') return false;  // a character by its code
        if (c == '\\') {
            if (i + 1 >= s.size()) return false;  // a backslash at the end takes the next brace
            const size_t end = controlSequenceEnd(s, i);
            const std::string_view name(s.data() + i + 1, end - i - 1);
            const MarkupCommand* command = allowedMarkupCommand(name);
            if (!command) return false;
            if ((command->mode == M::Math && !group.math) || (command->mode == M::Text && group.math)) {
                return false;
            }
            if (!argumentsFollow(s, name, end)) return false;
            if (name == "left") ++group.openLefts;
            if (name == "right" && --group.openLefts < 0) return false;
            textGroupNext = group.math && takesTextArgument(name);
            i = end - 1;
            if (isTexLetter(static_cast<unsigned char>(s[i]))) {
                while (i + 1 < s.size() && s[i + 1] == ' ') ++i;  // TeX skips blanks after a word
            }
            continue;
        }
        const bool textArgument = textGroupNext;
        textGroupNext = false;
        switch (c) {
        case '{': {
            if (groups.size() > MaxGroupDepth) return false;
            Group inner;
            inner.math = inner.mathAtStart = group.math && !textArgument;
            groups.push_back(inner);
            break;
        }
        case '}':
            if (groups.size() == 1 || group.math != group.mathAtStart || group.openLefts != 0) return false;
            groups.pop_back();
            break;
        case '$': group.math = !group.math; break;
        case '%':
        case '#':
        case '&': return false;
        case '^':
        case '_':
            if (!group.math || !scriptIsSound(s, i)) return false;
            break;
        default: break;
        }
    }
    return groups.size() == 1 && !groups[0].math && groups[0].openLefts == 0;
}

}  // namespace zeb
