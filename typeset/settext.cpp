// A Set text as runs of SVG text.
//
// Implementation notes. The text is first made clean UTF-8 (typeset/modeltext.h),
// then read once from left to right by a small recursive reader that follows
// TeX's reading rules where they matter for what is shown: a control word
// eats the blanks after it, "$" switches between text and formula, "{...}"
// groups, "^" and "_" take one following item (a character, a command or a
// group) as their script. Every character goes out through `emit`, which
// appends it to the last run when the style is the same.
//
// In a formula the reader keeps the class of the last item of the current
// list (ordinary, operator name, binary operator, relation, opening,
// punctuation) to space the next one as TeX does in text style: thin spaces
// around a binary operator that follows an operand (so "-1" keeps its minus
// close and "s+1" becomes "s + 1"), wider ones around relations, a thin space
// after punctuation and between an operator name and its argument. Scripts
// get none of these spaces, as in TeX's script styles.
#include "typeset/settext.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "scene/control_words.h"
#include "scene/figure_markup.h"
#include "typeset/modeltext.h"

namespace zeb {
namespace {

// Spaces, as the Unicode characters of their width.
constexpr std::string_view ThinSpace = "\u2009";       // 1/5 em: binary operators, "\,"
constexpr std::string_view MediumSpace = "\u2005";     // 1/4 em: relations, "\:"
constexpr std::string_view ThickSpace = "\u2004";      // 1/3 em: "\;"
constexpr std::string_view QuadSpace = "\u2003";       // 1 em: "\quad"
constexpr std::string_view NoBreakSpace = "\u00A0";    // "~"

// Size and position of scripts, relative to the text they belong to.
constexpr double ScriptScale = 0.7;        // first level of scripts
constexpr double ScriptScriptScale = 0.5;  // scripts of scripts and deeper
constexpr double SuperscriptRise = 0.42;   // in ems of the base the script belongs to
constexpr double SubscriptDrop = 0.22;

constexpr int MaxNesting = 50;

enum class Atom { None, Ord, Op, Bin, Rel, Open, Punct };

struct Symbol {
    std::string_view name;
    std::string_view text;
    Atom atom;
};

// Lower-case Greek letters are set in italics in a formula, capitals upright,
// as TeX sets them.
constexpr std::array<Symbol, 32> LowerGreek{{
    {"alpha", "\u03B1", Atom::Ord},   {"beta", "\u03B2", Atom::Ord},
    {"gamma", "\u03B3", Atom::Ord},   {"delta", "\u03B4", Atom::Ord},
    {"epsilon", "\u03F5", Atom::Ord}, {"varepsilon", "\u03B5", Atom::Ord},
    {"zeta", "\u03B6", Atom::Ord},    {"eta", "\u03B7", Atom::Ord},
    {"theta", "\u03B8", Atom::Ord},   {"vartheta", "\u03D1", Atom::Ord},
    {"iota", "\u03B9", Atom::Ord},    {"kappa", "\u03BA", Atom::Ord},
    {"lambda", "\u03BB", Atom::Ord},  {"mu", "\u03BC", Atom::Ord},
    {"nu", "\u03BD", Atom::Ord},      {"xi", "\u03BE", Atom::Ord},
    {"omicron", "\u03BF", Atom::Ord}, {"pi", "\u03C0", Atom::Ord},
    {"varpi", "\u03D6", Atom::Ord},   {"rho", "\u03C1", Atom::Ord},
    {"varrho", "\u03F1", Atom::Ord},  {"sigma", "\u03C3", Atom::Ord},
    {"varsigma", "\u03C2", Atom::Ord}, {"tau", "\u03C4", Atom::Ord},
    {"upsilon", "\u03C5", Atom::Ord}, {"phi", "\u03D5", Atom::Ord},
    {"varphi", "\u03C6", Atom::Ord},  {"chi", "\u03C7", Atom::Ord},
    {"psi", "\u03C8", Atom::Ord},     {"omega", "\u03C9", Atom::Ord},
    {"digamma", "\u03DD", Atom::Ord}, {"varkappa", "\u03F0", Atom::Ord},
}};

constexpr std::array<Symbol, 11> UpperGreek{{
    {"Gamma", "\u0393", Atom::Ord},   {"Delta", "\u0394", Atom::Ord},
    {"Theta", "\u0398", Atom::Ord},   {"Lambda", "\u039B", Atom::Ord},
    {"Xi", "\u039E", Atom::Ord},      {"Pi", "\u03A0", Atom::Ord},
    {"Sigma", "\u03A3", Atom::Ord},   {"Upsilon", "\u03A5", Atom::Ord},
    {"Phi", "\u03A6", Atom::Ord},     {"Psi", "\u03A8", Atom::Ord},
    {"Omega", "\u03A9", Atom::Ord},
}};

constexpr std::array<Symbol, 68> Symbols{{
    {"cdot", "\u22C5", Atom::Bin},      {"times", "\u00D7", Atom::Bin},
    {"pm", "\u00B1", Atom::Bin},        {"mp", "\u2213", Atom::Bin},
    {"div", "\u00F7", Atom::Bin},       {"ast", "\u2217", Atom::Bin},
    {"star", "\u22C6", Atom::Bin},      {"circ", "\u2218", Atom::Bin},
    {"bullet", "\u2219", Atom::Bin},    {"cap", "\u2229", Atom::Bin},
    {"cup", "\u222A", Atom::Bin},       {"wedge", "\u2227", Atom::Bin},
    {"vee", "\u2228", Atom::Bin},       {"oplus", "\u2295", Atom::Bin},
    {"otimes", "\u2297", Atom::Bin},
    {"le", "\u2264", Atom::Rel},        {"leq", "\u2264", Atom::Rel},
    {"ge", "\u2265", Atom::Rel},        {"geq", "\u2265", Atom::Rel},
    {"ne", "\u2260", Atom::Rel},        {"neq", "\u2260", Atom::Rel},
    {"ll", "\u226A", Atom::Rel},        {"gg", "\u226B", Atom::Rel},
    {"approx", "\u2248", Atom::Rel},    {"equiv", "\u2261", Atom::Rel},
    {"sim", "\u223C", Atom::Rel},       {"simeq", "\u2243", Atom::Rel},
    {"cong", "\u2245", Atom::Rel},      {"propto", "\u221D", Atom::Rel},
    {"in", "\u2208", Atom::Rel},        {"subset", "\u2282", Atom::Rel},
    {"to", "\u2192", Atom::Rel},        {"rightarrow", "\u2192", Atom::Rel},
    {"leftarrow", "\u2190", Atom::Rel}, {"gets", "\u2190", Atom::Rel},
    {"Rightarrow", "\u21D2", Atom::Rel}, {"Leftarrow", "\u21D0", Atom::Rel},
    {"leftrightarrow", "\u2194", Atom::Rel}, {"Leftrightarrow", "\u21D4", Atom::Rel},
    {"mapsto", "\u21A6", Atom::Rel},
    {"infty", "\u221E", Atom::Ord},     {"partial", "\u2202", Atom::Ord},
    {"nabla", "\u2207", Atom::Ord},     {"prime", "\u2032", Atom::Ord},
    {"ell", "\u2113", Atom::Ord},       {"hbar", "\u210F", Atom::Ord},
    {"Re", "\u211C", Atom::Ord},        {"Im", "\u2111", Atom::Ord},
    {"emptyset", "\u2205", Atom::Ord},  {"forall", "\u2200", Atom::Ord},
    {"exists", "\u2203", Atom::Ord},    {"angle", "\u2220", Atom::Ord},
    {"ldots", "\u2026", Atom::Ord},     {"dots", "\u2026", Atom::Ord},
    {"cdots", "\u22EF", Atom::Ord},     {"vert", "|", Atom::Ord},
    {"Vert", "\u2016", Atom::Ord},      {"langle", "\u27E8", Atom::Open},
    {"rangle", "\u27E9", Atom::Ord},    {"lbrace", "{", Atom::Open},
    {"rbrace", "}", Atom::Ord},         {"sum", "\u2211", Atom::Op},
    {"prod", "\u220F", Atom::Op},       {"int", "\u222B", Atom::Op},
    {"oint", "\u222E", Atom::Op},       {"degree", "\u00B0", Atom::Ord},
    {"surd", "\u221A", Atom::Ord},      {"neg", "\u00AC", Atom::Ord},
}};

// What LaTeX writes for these in any mode; the escapes a LaTeX writer puts
// into a text typed by a user come back as the characters they stand for.
constexpr std::array<Symbol, 21> TextSymbols{{
    {"textasciicircum", "^", Atom::Ord},  {"textasciitilde", "~", Atom::Ord},
    {"textbackslash", "\\", Atom::Ord},   {"textless", "<", Atom::Rel},
    {"textgreater", ">", Atom::Rel},      {"textbar", "|", Atom::Ord},
    {"textunderscore", "_", Atom::Ord},   {"textbraceleft", "{", Atom::Open},
    {"textbraceright", "}", Atom::Ord},   {"textdollar", "$", Atom::Ord},
    {"textquotedbl", "\"", Atom::Ord},    {"textendash", "\u2013", Atom::Ord},
    {"textemdash", "\u2014", Atom::Ord},  {"textdegree", "\u00B0", Atom::Ord},
    {"S", "\u00A7", Atom::Ord},           {"P", "\u00B6", Atom::Ord},
    {"copyright", "\u00A9", Atom::Ord},   {"pounds", "\u00A3", Atom::Ord},
    {"textperiodcentered", "\u00B7", Atom::Ord}, {"textmu", "\u00B5", Atom::Ord},
    {"texteuro", "\u20AC", Atom::Ord},
}};

// Operator names TeX sets upright.
constexpr std::array<std::string_view, 32> OperatorNames{{
    "sin", "cos", "tan", "cot", "sec", "csc", "arcsin", "arccos", "arctan", "sinh", "cosh",
    "tanh", "coth", "exp", "log", "ln", "lg", "lim", "limsup", "liminf", "max", "min", "sup",
    "inf", "det", "arg", "deg", "dim", "ker", "gcd", "Pr", "hom",
}};

// Combining marks of the accents; the accent stands on a single character.
constexpr std::array<Symbol, 9> Accents{{
    {"hat", "\u0302", Atom::Ord},   {"bar", "\u0304", Atom::Ord},
    {"dot", "\u0307", Atom::Ord},   {"ddot", "\u0308", Atom::Ord},
    {"tilde", "\u0303", Atom::Ord}, {"vec", "\u20D7", Atom::Ord},
    {"check", "\u030C", Atom::Ord}, {"breve", "\u0306", Atom::Ord},
    {"overline", "\u0305", Atom::Ord},
}};

template <size_t N>
const Symbol* findSymbol(const std::array<Symbol, N>& table, std::string_view name) {
    for (const Symbol& s : table) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool isOperatorName(std::string_view name) {
    for (std::string_view n : OperatorNames) {
        if (n == name) return true;
    }
    return false;
}

enum class Face { Default, Upright, Italic };

// The style a character is set in.
struct Style {
    bool math = false;
    Face face = Face::Default;
    bool bold = false;
    int level = 0;     // 0 the text itself, 1 its scripts, 2 scripts of scripts ...
    double scale = 1;
    double rise = 0;
};

// The state of one list (a group, a formula, a script): how the last item
// was classed, and a space owed before the next item.
struct List {
    Atom last = Atom::None;
    std::string_view owedSpace;
    bool complex = false;  // holds a binary operator or relation (fractions add parentheses)
    int lastScript = 0;    // the item before was a superscript (1) or subscript (-1)
    double lastScriptWidth = 0;  // its width, ems
};

// Appends a run, to the last one when it has the same style (and does not
// move the pen first).
void appendRun(TextRuns& runs, const TextRun& run) {
    if (run.text.empty()) return;
    if (!runs.empty() && run.shift == 0) {
        TextRun& r = runs.back();
        if (r.scale == run.scale && r.rise == run.rise && r.italic == run.italic &&
            r.bold == run.bold) {
            r.text += run.text;
            return;
        }
    }
    runs.push_back(run);
}

class Reader {
public:
    explicit Reader(std::string text) : s_(std::move(text)) {}

    std::optional<TextRuns> read() {
        Style style;
        List list;
        if (!readList(style, list, false) || pos_ != s_.size()) return std::nullopt;
        trimBlanks();
        return runs_;
    }

private:
    std::string s_;
    size_t pos_ = 0;
    TextRuns runs_;
    double pendingShift_ = 0;  // ems the pen moves before the next run
    int depth_ = 0;            // lists open

    bool atEnd() const { return pos_ >= s_.size(); }
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }

    // One whole UTF-8 character from the current position.
    std::string nextCharacter() {
        size_t n = 1;
        const unsigned char lead = static_cast<unsigned char>(s_[pos_]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        std::string c = s_.substr(pos_, n);
        pos_ += n;
        return c;
    }

    void emitRaw(std::string_view text, const Style& st, bool italic) {
        appendRun({std::string(text), st.scale, st.rise, 0, italic, st.bold});
    }

    void appendRun(TextRun run) {
        if (run.text.empty()) return;
        run.shift += pendingShift_;
        pendingShift_ = 0;
        zeb::appendRun(runs_, run);
    }

    // A space owed by the list goes out before the next item, in the list's style.
    void payOwedSpace(List& list, const Style& st) {
        if (!list.owedSpace.empty()) emitRaw(list.owedSpace, st, false);
        list.owedSpace = {};
    }

    // One item of a formula, spaced by its class and the class of the item
    // before it; or one stretch of text.
    void emit(std::string_view text, const Style& st, List& list, Atom atom, bool italic) {
        if (!st.math) {
            emitRaw(text, st, italic);
            return;
        }
        if (atom == Atom::Bin && (list.last == Atom::None || list.last == Atom::Bin ||
                                  list.last == Atom::Rel || list.last == Atom::Open ||
                                  list.last == Atom::Punct || list.last == Atom::Op)) {
            atom = Atom::Ord;  // a sign, not an operation: "-1", "(-s)", "x = -y"
        }
        const bool spaced = st.level == 0;
        if (spaced && (atom == Atom::Bin || atom == Atom::Rel) && list.last != Atom::None &&
            list.last != Atom::Open) {
            list.owedSpace = atom == Atom::Bin ? ThinSpace : MediumSpace;
        }
        if (spaced && ((atom == Atom::Op && list.last == Atom::Ord) ||
                       (atom == Atom::Ord && list.last == Atom::Op))) {
            list.owedSpace = ThinSpace;
        }
        payOwedSpace(list, st);
        emitRaw(text, st, italic);
        if (atom == Atom::Bin || atom == Atom::Rel) list.complex = true;
        if (spaced && atom == Atom::Bin) list.owedSpace = ThinSpace;
        if (spaced && atom == Atom::Rel) list.owedSpace = MediumSpace;
        if (spaced && atom == Atom::Punct) list.owedSpace = ThinSpace;
        list.last = atom;
    }

    // A blank in running text: one, however many were typed.
    void emitBlank(const Style& st) {
        if (!runs_.empty() && !runs_.back().text.empty() && runs_.back().text.back() == ' ') return;
        emitRaw(" ", st, false);
    }

    void trimBlanks() {
        while (!runs_.empty() && !runs_.front().text.empty() && runs_.front().text.front() == ' ') {
            runs_.front().text.erase(0, 1);
            if (runs_.front().text.empty()) runs_.erase(runs_.begin());
        }
        while (!runs_.empty() && !runs_.back().text.empty() && runs_.back().text.back() == ' ') {
            runs_.back().text.pop_back();
            if (runs_.back().text.empty()) runs_.pop_back();
        }
    }

    bool italicLetters(const Style& st) const {
        if (st.face == Face::Italic) return true;
        return st.math && st.face == Face::Default;
    }

    // The items up to the end of the text or, in a group, to its "}".
    bool readList(Style st, List& list, bool group) {
        // Groups and scripts nest by recursion; a text nested deeper than any
        // formula is (a damaged file, thousands of "{") is not shown.
        if (depth_ >= MaxNesting) return false;
        ++depth_;
        const bool read = readListItems(st, list, group);
        --depth_;
        return read;
    }

    bool readListItems(Style& st, List& list, bool group) {
        const bool mathAtStart = st.math;
        while (!atEnd()) {
            const char c = peek();
            if (c == '}') {
                if (!group) return false;
                ++pos_;
                return st.math == mathAtStart;
            }
            if (!readItem(st, list)) return false;
        }
        return !group && st.math == mathAtStart;
    }

    // One item; declarations (\it, \bf, "$") change `st` for the rest of the list.
    bool readItem(Style& st, List& list) {
        const char c = peek();
        if (c != '^' && c != '_') list.lastScript = 0;
        switch (c) {
        case '$':
            ++pos_;
            if (peek() == '$') ++pos_;  // display formula: shown in line all the same
            st.math = !st.math;
            list.last = Atom::None;
            list.owedSpace = {};
            return true;
        case '{': {
            ++pos_;
            List inner;
            inner.last = Atom::None;
            if (!readList(st, inner, true)) return false;
            if (st.math) {
                list.complex = list.complex || inner.complex;
                list.last = Atom::Ord;
            }
            return true;
        }
        case '^':
        case '_':
            ++pos_;
            return readScript(st, list, c == '^');
        case '\\':
            ++pos_;
            return readCommand(st, list);
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            ++pos_;
            if (!st.math) emitBlank(st);
            return true;
        case '~':
            ++pos_;
            emit(NoBreakSpace, st, list, Atom::Ord, false);
            return true;
        default:
            return readCharacter(st, list);
        }
    }

    bool readCharacter(const Style& st, List& list) {
        const char c = peek();
        if (!st.math) {
            if (c == '-' && s_.compare(pos_, 3, "---") == 0) {
                pos_ += 3;
                emit("\u2014", st, list, Atom::Ord, false);
                return true;
            }
            if (c == '-' && s_.compare(pos_, 2, "--") == 0) {
                pos_ += 2;
                emit("\u2013", st, list, Atom::Ord, false);
                return true;
            }
            const std::string ch = nextCharacter();
            emit(ch, st, list, Atom::Ord, isTexLetter(c) && italicLetters(st));
            return true;
        }
        ++pos_;
        switch (c) {
        case '-': emit("\u2212", st, list, Atom::Bin, false); return true;
        case '+':
        case '*': emit(std::string(1, c), st, list, Atom::Bin, false); return true;
        case '=':
        case '<':
        case '>': emit(std::string(1, c), st, list, Atom::Rel, false); return true;
        case ':': emit(":", st, list, Atom::Rel, false); return true;
        case ',':
        case ';': emit(std::string(1, c), st, list, Atom::Punct, false); return true;
        case '(':
        case '[': emit(std::string(1, c), st, list, Atom::Open, false); return true;
        case '\'': {
            std::string primes = "\u2032";
            while (peek() == '\'') {
                ++pos_;
                primes += "\u2032";
            }
            emit(primes, st, list, Atom::Ord, false);
            return true;
        }
        default:
            --pos_;
            const std::string ch = nextCharacter();
            emit(ch, st, list, Atom::Ord, isTexLetter(c) && italicLetters(st));
            return true;
        }
    }

    // The one item a script, an accent or a fraction part takes: a group, a
    // command or a character, read into `st`'s style.
    bool readArgument(Style st, List& list) {
        while (peek() == ' ') ++pos_;
        if (atEnd()) return false;
        const char c = peek();
        if (c == '}' || c == '^' || c == '_' || c == '$') return false;
        if (c == '{') {
            ++pos_;
            return readList(st, list, true);
        }
        if (c == '\\') {
            ++pos_;
            return readCommand(st, list);
        }
        return readCharacter(st, list);
    }

    bool readScript(const Style& st, List& list, bool superscript) {
        payOwedSpace(list, st);
        Style script = st;
        script.level = st.level + 1;
        script.scale = script.level == 1 ? ScriptScale : ScriptScriptScale;
        script.rise = st.rise + (superscript ? SuperscriptRise : -SubscriptDrop) * st.scale;
        if (!script.math && script.face == Face::Default) script.face = Face::Upright;
        // A superscript right after a subscript (or the other way round)
        // stands over it, as TeX stacks x_1^2: the pen goes back over the
        // first script and on past the wider of the two.
        const int kind = superscript ? 1 : -1;
        const bool stacked = list.lastScript == -kind;
        const double firstWidth = list.lastScriptWidth;
        if (stacked) pendingShift_ = -firstWidth;
        const double before = estimatedWidthEm(runs_);
        List inner;
        if (!readArgument(script, inner)) return false;
        const double width = estimatedWidthEm(runs_) - before - (stacked ? -firstWidth : 0);
        if (stacked) {
            pendingShift_ = std::max(0.0, firstWidth - width);
            list.lastScript = 0;
        } else {
            list.lastScript = kind;
            list.lastScriptWidth = width;
        }
        list.last = Atom::Ord;
        return true;
    }

    // A control word: a backslash and letters; the blanks after it are not text.
    std::string controlWord() {
        const size_t start = pos_;
        while (!atEnd() && isTexLetter(peek())) ++pos_;
        std::string name = s_.substr(start, pos_ - start);
        while (peek() == ' ') ++pos_;
        return name;
    }

    bool readCommand(Style& st, List& list) {
        if (atEnd()) return false;
        // What the TeX figures would refuse is not shown either.
        if (!isTexLetter(peek())) {
            if (!allowedMarkupCommand(std::string_view(&s_[pos_], 1))) return false;
            return readControlSymbol(st, list);
        }
        const std::string name = controlWord();
        if (!allowedMarkupCommand(name)) return false;

        if (const Symbol* g = findSymbol(LowerGreek, name)) {
            emit(g->text, st, list, Atom::Ord, st.math ? st.face != Face::Upright : st.face == Face::Italic);
            return true;
        }
        if (const Symbol* g = findSymbol(UpperGreek, name)) {
            emit(g->text, st, list, Atom::Ord, st.face == Face::Italic);
            return true;
        }
        if (const Symbol* sym = findSymbol(Symbols, name)) {
            emit(sym->text, st, list, sym->atom, false);
            return true;
        }
        if (const Symbol* sym = findSymbol(TextSymbols, name)) {
            emit(sym->text, st, list, sym->atom, false);
            return true;
        }
        if (isOperatorName(name)) {
            emit(name, st, list, Atom::Op, false);
            return true;
        }
        if (const Symbol* accent = findSymbol(Accents, name)) return readAccent(st, list, accent->text);
        if (name == "frac" || name == "dfrac" || name == "tfrac") return readFraction(st, list);
        if (name == "sqrt") return readRoot(st, list);
        if (name == "pwr") return readScript(st, list, true);  // the picture style's "^"
        if (name == "quad" || name == "qquad") {
            emit(name == "quad" ? QuadSpace : "\u2003\u2003", st, list, Atom::Ord, false);
            return true;
        }
        if (name == "left" || name == "right" || name == "bigl" || name == "bigr" ||
            name == "big" || name == "Big" || name == "bigg" || name == "Bigg" ||
            name == "Bigl" || name == "Bigr") {
            if (peek() == '.') ++pos_;  // the empty delimiter
            return true;                // the delimiter itself follows as an item
        }
        return readStyleCommand(name, st, list);
    }

    // Font changes: commands with an argument, and declarations that hold to
    // the end of the group. Size changes are not followed: the label's size
    // code gives the size of the whole text.
    bool readStyleCommand(const std::string& name, Style& st, List& list) {
        Style arg = st;
        bool hasArgument = true;
        if (name == "mathrm" || name == "mathup" || name == "textup" || name == "textrm" ||
            name == "textnormal" || name == "operatorname" || name == "mathsf" ||
            name == "textsf" || name == "mathtt" || name == "texttt") {
            arg.face = Face::Upright;
        } else if (name == "text" || name == "mbox" || name == "hbox") {
            arg.face = Face::Upright;
            arg.math = false;
        } else if (name == "mathit" || name == "textit" || name == "emph" || name == "textsl") {
            arg.face = Face::Italic;
        } else if (name == "mathbf" || name == "textbf" || name == "boldsymbol" || name == "bm") {
            arg.bold = true;
        } else {
            hasArgument = false;
        }
        if (hasArgument) {
            List inner;
            if (!readArgument(arg, inner)) return false;
            if (st.math) list.last = name == "operatorname" ? Atom::Op : Atom::Ord;
            return true;
        }
        if (name == "rm" || name == "upshape" || name == "normalfont" || name == "sf" ||
            name == "tt" || name == "sffamily" || name == "ttfamily" || name == "rmfamily") {
            st.face = Face::Upright;
        } else if (name == "it" || name == "itshape" || name == "em" || name == "sl" ||
                   name == "slshape") {
            st.face = Face::Italic;
        } else if (name == "bf" || name == "bfseries") {
            st.bold = true;
        } else if (name == "mdseries") {
            st.bold = false;
        } else if (name == "tiny" || name == "scriptsize" || name == "footnotesize" ||
                   name == "small" || name == "normalsize" || name == "large" ||
                   name == "Large" || name == "LARGE" || name == "huge" || name == "Huge" ||
                   name == "HUGE" || name == "displaystyle" || name == "textstyle" ||
                   name == "relax") {
            // nothing shown
        } else {
            return false;  // a command SVG text cannot show
        }
        return true;
    }

    bool readControlSymbol(const Style& st, List& list) {
        const char c = peek();
        ++pos_;
        switch (c) {
        case ',': emitRaw(ThinSpace, st, false); return true;
        case ':':
        case '>': emitRaw(MediumSpace, st, false); return true;
        case ';': emitRaw(ThickSpace, st, false); return true;
        case '!':
        case '-':
        case '/': return true;
        case ' ': emitRaw(" ", st, false); return true;
        case '%':
        case '&':
        case '#':
        case '$':
        case '_': emit(std::string(1, c), st, list, Atom::Ord, false); return true;
        case '{': emit("{", st, list, Atom::Open, false); return true;
        case '}': emit("}", st, list, Atom::Ord, false); return true;
        case '|': emit("\u2016", st, list, Atom::Ord, false); return true;
        case '\'': return readAccent(st, list, "\u0301");
        case '`': return readAccent(st, list, "\u0300");
        case '^': return readAccent(st, list, "\u0302");
        case '"': return readAccent(st, list, "\u0308");
        case '~': return readAccent(st, list, "\u0303");
        case '=': return readAccent(st, list, "\u0304");
        case '.': return readAccent(st, list, "\u0307");
        default: return false;  // "\\" (a line break) and the rest
        }
    }

    // An accent over one character: the character and its combining mark.
    bool readAccent(const Style& st, List& list, std::string_view mark) {
        while (peek() == ' ') ++pos_;
        bool braced = peek() == '{';
        if (braced) ++pos_;
        if (atEnd() || !(isTexLetter(peek()) || (peek() >= '0' && peek() <= '9'))) return false;
        const char c = peek();
        ++pos_;
        if (braced) {
            if (peek() != '}') return false;
            ++pos_;
        }
        emit(std::string(1, c) + std::string(mark), st, list, Atom::Ord, isTexLetter(c) && italicLetters(st));
        return true;
    }

    // One part of a fraction or root, in parentheses when it holds an
    // operation ("K/(s + 1)") and is not in parentheses already.
    bool readBracketedArgument(const Style& st, List& list) {
        payOwedSpace(list, st);
        TextRuns before = std::move(runs_);
        runs_.clear();
        List inner;
        const bool read = readArgument(st, inner);
        TextRuns part = std::move(runs_);
        runs_ = std::move(before);
        if (!read) return false;
        const std::string text = runsText(part);
        const bool bracket = inner.complex && !(text.size() >= 2 && text.front() == '(' && text.back() == ')');
        if (bracket) emitRaw("(", st, false);
        for (const TextRun& r : part) appendRun(r);
        if (bracket) emitRaw(")", st, false);
        list.last = Atom::Ord;
        return true;
    }

    bool readFraction(const Style& st, List& list) {
        if (!st.math) return false;
        if (list.last == Atom::Op) list.owedSpace = ThinSpace;
        if (!readBracketedArgument(st, list)) return false;
        emitRaw("/", st, false);
        return readBracketedArgument(st, list);
    }

    bool readRoot(const Style& st, List& list) {
        if (!st.math || peek() == '[') return false;  // only square roots
        emit("\u221A", st, list, Atom::Ord, false);
        return readBracketedArgument(st, list);
    }
};

// Widths in ems of a Times-like face: enough to size a fraction's bar.
double characterWidthEm(const std::string& t, size_t i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= '0' && c <= '9') return 0.5;
    if (c >= 'a' && c <= 'z') return (c == 'i' || c == 'j' || c == 'l' || c == 't' || c == 'f') ? 0.3 : (c == 'm' || c == 'w') ? 0.75 : 0.46;
    if (c >= 'A' && c <= 'Z') return (c == 'I' || c == 'J') ? 0.38 : (c == 'M' || c == 'W') ? 0.9 : 0.68;
    if (c == ' ') return 0.25;
    if (c == '(' || c == ')' || c == '[' || c == ']' || c == '/' || c == '|') return 0.33;
    if (c == '.' || c == ',' || c == ':' || c == ';' || c == '\'') return 0.25;
    if (c == '+' || c == '=' || c == '<' || c == '>') return 0.56;
    if (c < 0x80) return 0.5;
    const std::string_view rest(t.data() + i, t.size() - i);
    if (rest.rfind(ThinSpace, 0) == 0) return 0.2;
    if (rest.rfind(MediumSpace, 0) == 0) return 0.25;
    if (rest.rfind(ThickSpace, 0) == 0) return 0.33;
    if (rest.rfind(QuadSpace, 0) == 0) return 1.0;
    if (rest.rfind("\u2212", 0) == 0) return 0.56;
    return 0.55;  // Greek letters and symbols
}

// True when the text writes a script but no "$": such a text was meant as a
// formula ("e^{-sT}", "G_{ol}") and is read as one.
bool formulaWithoutDollars(std::string_view text) {
    bool script = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (text.compare(i + 1, 3, "pwr") == 0) script = true;
            ++i;  // an escaped character is no script and no "$"
        } else if (c == '$') {
            return false;
        } else if (c == '^' || c == '_') {
            script = true;
        }
    }
    return script;
}

}  // namespace

std::optional<TextRuns> typesetRuns(std::string_view set) {
    // A control character is refused here as by the TeX figures.
    for (const char ch : set) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 32 && c != '\t') || c == 127) return std::nullopt;
    }
    std::string text = modelTextUtf8(set);
    if (formulaWithoutDollars(text)) text = "$" + text + "$";
    return Reader(std::move(text)).read();
}

TextRuns plainRuns(std::string_view text) {
    const std::string clean = modelTextUtf8(text);
    if (clean.empty()) return {};
    return {TextRun{clean}};
}

TextRuns shownRuns(std::string_view set, std::string_view txt) {
    if (!set.empty()) {
        if (std::optional<TextRuns> runs = typesetRuns(set)) return *runs;
    }
    if (!txt.empty()) return plainRuns(txt);
    return plainRuns(set);
}

// The lines of a Set text between its line breaks at the outer level; an
// optional "[length]" or "*" after a break is TeX's and shows nothing.
std::vector<std::string_view> outerLines(std::string_view set) {
    std::vector<std::string_view> lines;
    int depth = 0;
    bool math = false;
    size_t start = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        const char c = set[i];
        if (c == '\\' && i + 1 < set.size()) {
            if (set[i + 1] == '\\' && depth == 0 && !math) {
                lines.push_back(set.substr(start, i - start));
                i += 2;
                if (i < set.size() && set[i] == '*') ++i;
                if (i < set.size() && set[i] == '[') {
                    const size_t close = set.find(']', i);
                    if (close != std::string_view::npos) i = close + 1;
                }
                start = i;
                --i;
                continue;
            }
            ++i;  // a control symbol: "\{" is no brace, "\$" no formula
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') --depth;
        if (c == '$') math = !math;
    }
    lines.push_back(set.substr(start));
    return lines;
}

std::vector<TextRuns> shownLines(std::string_view set, std::string_view txt) {
    if (!set.empty()) {
        std::vector<TextRuns> lines;
        for (const std::string_view line : outerLines(set)) {
            std::optional<TextRuns> runs = typesetRuns(line);
            if (!runs) {
                lines.clear();
                break;
            }
            lines.push_back(std::move(*runs));
        }
        // A single line is the whole text, set already as shownRuns would set it.
        if (!lines.empty()) return lines;
    }
    return {shownRuns(set, txt)};
}

TextRuns polynomialRuns(const TypesetPolynomial& p) {
    if (p.terms.empty()) return plainRuns("0");
    TextRuns runs;
    for (size_t i = 0; i < p.terms.size(); ++i) {
        const PolynomialTerm& term = p.terms[i];
        std::string joint;
        if (i > 0) joint = std::string(ThinSpace) + (term.negative ? "\u2212" : "+") + std::string(ThinSpace);
        else if (term.negative) joint = "\u2212";
        if (term.exponent != 0) {
            // 2.5·10⁻²⁰: the digits, times ten raised to the exponent.
            const std::string factor = term.coefficient == "1" ? "" : term.coefficient + "\u22C5";
            appendRun(runs, {joint + factor + "10"});
            std::string exponent = std::to_string(term.exponent);
            if (exponent[0] == '-') exponent.replace(0, 1, "\u2212");
            appendRun(runs, {exponent, ScriptScale, SuperscriptRise});
            if (term.power >= 1) appendRun(runs, {std::string(ThinSpace)});
        } else {
            appendRun(runs, {joint + term.coefficient});
        }
        if (term.power >= 1) appendRun(runs, {"s", 1, 0, 0, true});
        if (term.power > 1) appendRun(runs, {std::to_string(term.power), ScriptScale, SuperscriptRise});
    }
    return runs;
}

double estimatedWidthEm(const TextRuns& runs) {
    double width = 0;
    for (const TextRun& r : runs) {
        width += r.shift;
        const std::string& t = r.text;
        for (size_t i = 0; i < t.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (c >= 0x80 && c < 0xC0) continue;  // inside a character
            width += r.scale * characterWidthEm(t, i);
        }
    }
    return width;
}

std::string runsText(const TextRuns& runs) {
    std::string text;
    for (const TextRun& r : runs) text += r.text;
    return text;
}

}  // namespace zeb
