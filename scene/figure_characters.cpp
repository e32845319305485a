// Characters as LaTeX.
//
// Implementation notes. The accented letters of Latin-1 and Latin
// Extended-A are written as two-character codes, the accent's control symbol
// and the base letter ("'e" for "\'e"); "\i" and "\j" stand under accents
// of i and j as LaTeX wants. The accents and letters that LaTeX's default
// OT1 encoding lacks (the ogonek, eth, thorn, guillemets ...) are set in a
// group switched to T1, which every TeX installation with Latin Modern or
// the EC fonts has. The symbols of text come from the text companion
// symbols that LaTeX loads by itself.
#include "scene/figure_characters.h"

#include <array>
#include <string>

#include "core/textcode.h"

namespace zeb {
namespace {

// The outer braces keep the encoding switch local to this one character, so the text after it goes
// on in the document's own encoding. \fontencoding only records the choice and \selectfont puts it
// into effect, so both are needed. The space ends the control word \selectfont and prints nothing.
// "\k{a}" becomes "{\fontencoding{T1}\selectfont \k{a}}".
std::string inT1(const std::string& command) { return "{\\fontencoding{T1}\\selectfont " + command + "}"; }

// An accent code and base letter as LaTeX: "'e" -> "\'{e}".
LatexCharacter accented(std::string_view code) {
    // The code must not be empty, since its first character is read without a check;
    // latexCharacter tests for "" before each call. What follows the accent is the base letter.
    const char accent = code[0];
    std::string base(code.substr(1));
    if (base == "i" && accent != 'k' && accent != 'c') base = "\\i";
    // No exception for accents below is needed here: the only code with a small j in the tables is
    // "^j".
    if (base == "j") base = "\\j";
    // The braces matter for accents whose command is a letter: "vC" must become "\v{C}", because
    // "\vC" would be read as one unknown command.
    const std::string text = std::string("\\") + accent + "{" + base + "}";
    // Of the accents only the ogonek needs the T1 group. The math flag keeps its default of false,
    // so an accented letter is always set as text.
    return {accent == 'k' ? inT1(text) : text};
}

// U+00C0 .. U+00FF; "" for the letters that are no accented letter.
constexpr std::array<std::string_view, 64> Latin1Letters{{
    "`A", "'A", "^A", "~A", "\"A", "",   "",   "cC", "`E", "'E", "^E", "\"E", "`I", "'I", "^I", "\"I",
    "",   "~N", "`O", "'O", "^O", "~O", "\"O", "",  "",   "`U", "'U", "^U", "\"U", "'Y", "",   "",
    "`a", "'a", "^a", "~a", "\"a", "",   "",   "cc", "`e", "'e", "^e", "\"e", "`i", "'i", "^i", "\"i",
    "",   "~n", "`o", "'o", "^o", "~o", "\"o", "",  "",   "`u", "'u", "^u", "\"u", "'y", "",   "\"y",
}};

// U+0100 .. U+017F.
constexpr std::array<std::string_view, 128> LatinExtendedA{{
    "=A", "=a", "uA", "ua", "kA", "ka", "'C", "'c", "^C", "^c", ".C", ".c", "vC", "vc", "vD", "vd",
    "",   "",   "=E", "=e", "uE", "ue", ".E", ".e", "kE", "ke", "vE", "ve", "^G", "^g", "uG", "ug",
    ".G", ".g", "cG", "cg", "^H", "^h", "",   "",   "~I", "~i", "=I", "=i", "uI", "ui", "kI", "ki",
    ".I", "",   "",   "",   "^J", "^j", "cK", "ck", "",   "'L", "'l", "cL", "cl", "vL", "vl", "",
    "",   "",   "",   "'N", "'n", "cN", "cn", "vN", "vn", "",   "",   "",   "=O", "=o", "uO", "uo",
    "HO", "Ho", "",   "",   "'R", "'r", "cR", "cr", "vR", "vr", "'S", "'s", "^S", "^s", "cS", "cs",
    "vS", "vs", "cT", "ct", "vT", "vt", "",   "",   "~U", "~u", "=U", "=u", "uU", "uu", "rU", "ru",
    "HU", "Hu", "kU", "ku", "^W", "^w", "^Y", "^y", "\"Y", "'Z", "'z", ".Z", ".z", "vZ", "vz", "",
}};

// One row of the table below: a character and the LaTeX for it, still without its T1 group or
// \ensuremath. latexCharacter adds the group when t1 is set, while math is handed on for its
// caller to act on.
struct Named {
    char32_t c;
    std::string_view text;
    bool math;
    bool t1 = false;  // only the T1 encoding has it
};

// Rows are found by a scan from the top, so their order is free (U+2211 stands before U+220F), but
// of two rows for one character only the first would count. Text commands named by a word end in
// "{}", or TeX would swallow a blank after them; math rows need no such end inside \ensuremath{}.
// Greek capitals that look like Latin ones are written as those plain letters.
constexpr Named NamedCharacters[] = {
    // Latin-1's symbols and the letters that are not accented ones.
    {0x00A0, "~", false}, {0x00A1, "\\textexclamdown{}", false}, {0x00A2, "\\textcent{}", false},
    {0x00A3, "\\pounds{}", false}, {0x00A4, "\\textcurrency{}", false}, {0x00A5, "\\textyen{}", false},
    {0x00A6, "\\textbrokenbar{}", false}, {0x00A7, "\\S{}", false}, {0x00A8, "\\textasciidieresis{}", false},
    {0x00A9, "\\textcopyright{}", false}, {0x00AA, "\\textordfeminine{}", false},
    {0x00AB, "\\guillemotleft{}", false, true}, {0x00AC, "\\neg", true}, {0x00AD, "\\-", false},
    {0x00AE, "\\textregistered{}", false}, {0x00AF, "\\textasciimacron{}", false},
    {0x00B0, "\\textdegree{}", false}, {0x00B1, "\\pm", true}, {0x00B2, "\\texttwosuperior{}", false},
    {0x00B3, "\\textthreesuperior{}", false}, {0x00B4, "\\textasciiacute{}", false},
    {0x00B5, "\\textmu{}", false}, {0x00B6, "\\P{}", false}, {0x00B7, "\\textperiodcentered{}", false},
    {0x00B8, "\\c{ }", false}, {0x00B9, "\\textonesuperior{}", false},
    {0x00BA, "\\textordmasculine{}", false}, {0x00BB, "\\guillemotright{}", false, true},
    {0x00BC, "\\textonequarter{}", false}, {0x00BD, "\\textonehalf{}", false},
    {0x00BE, "\\textthreequarters{}", false}, {0x00BF, "\\textquestiondown{}", false},
    {0x00C5, "\\AA{}", false}, {0x00C6, "\\AE{}", false}, {0x00D0, "\\DH{}", false, true},
    {0x00D7, "\\times", true}, {0x00D8, "\\O{}", false}, {0x00DE, "\\TH{}", false, true},
    {0x00DF, "\\ss{}", false}, {0x00E5, "\\aa{}", false}, {0x00E6, "\\ae{}", false},
    {0x00F0, "\\dh{}", false, true}, {0x00F7, "\\div", true}, {0x00F8, "\\o{}", false},
    {0x00FE, "\\th{}", false, true},
    // Latin Extended-A's letters that are no accented ones.
    {0x0110, "\\DJ{}", false, true}, {0x0111, "\\dj{}", false, true}, {0x0131, "\\i{}", false},
    {0x0132, "IJ", false}, {0x0133, "ij", false}, {0x0141, "\\L{}", false}, {0x0142, "\\l{}", false},
    {0x014A, "\\NG{}", false, true}, {0x014B, "\\ng{}", false, true}, {0x0152, "\\OE{}", false},
    {0x0153, "\\oe{}", false},
    // Greek.
    {0x0391, "A", false}, {0x0392, "B", false}, {0x0393, "\\Gamma", true}, {0x0394, "\\Delta", true},
    {0x0395, "E", false}, {0x0396, "Z", false}, {0x0397, "H", false}, {0x0398, "\\Theta", true},
    {0x0399, "I", false}, {0x039A, "K", false}, {0x039B, "\\Lambda", true}, {0x039C, "M", false},
    {0x039D, "N", false}, {0x039E, "\\Xi", true}, {0x039F, "O", false}, {0x03A0, "\\Pi", true},
    {0x03A1, "P", false}, {0x03A3, "\\Sigma", true}, {0x03A4, "T", false}, {0x03A5, "\\Upsilon", true},
    {0x03A6, "\\Phi", true}, {0x03A7, "X", false}, {0x03A8, "\\Psi", true}, {0x03A9, "\\Omega", true},
    {0x03B1, "\\alpha", true}, {0x03B2, "\\beta", true}, {0x03B3, "\\gamma", true},
    {0x03B4, "\\delta", true}, {0x03B5, "\\varepsilon", true}, {0x03B6, "\\zeta", true},
    {0x03B7, "\\eta", true}, {0x03B8, "\\theta", true}, {0x03B9, "\\iota", true},
    {0x03BA, "\\kappa", true}, {0x03BB, "\\lambda", true}, {0x03BC, "\\mu", true},
    {0x03BD, "\\nu", true}, {0x03BE, "\\xi", true}, {0x03BF, "o", true}, {0x03C0, "\\pi", true},
    {0x03C1, "\\rho", true}, {0x03C2, "\\varsigma", true}, {0x03C3, "\\sigma", true},
    {0x03C4, "\\tau", true}, {0x03C5, "\\upsilon", true}, {0x03C6, "\\varphi", true},
    {0x03C7, "\\chi", true}, {0x03C8, "\\psi", true}, {0x03C9, "\\omega", true},
    {0x03D1, "\\vartheta", true}, {0x03D5, "\\phi", true}, {0x03D6, "\\varpi", true},
    {0x03F1, "\\varrho", true}, {0x03F5, "\\epsilon", true},
    // Punctuation and the symbols of text.
    {0x2002, "\\enspace{}", false}, {0x2003, "\\quad{}", false}, {0x2009, "\\,", false},
    {0x2010, "-", false}, {0x2011, "-", false}, {0x2012, "\\textendash{}", false},
    {0x2013, "\\textendash{}", false}, {0x2014, "\\textemdash{}", false}, {0x2016, "\\Vert", true},
    {0x2018, "\\textquoteleft{}", false}, {0x2019, "\\textquoteright{}", false},
    {0x201A, "\\quotesinglbase{}", false, true}, {0x201C, "\\textquotedblleft{}", false},
    {0x201D, "\\textquotedblright{}", false}, {0x201E, "\\quotedblbase{}", false, true},
    {0x2020, "\\textdagger{}", false}, {0x2021, "\\textdaggerdbl{}", false},
    {0x2022, "\\textbullet{}", false}, {0x2026, "\\textellipsis{}", false},
    {0x2030, "\\textperthousand{}", false}, {0x2032, "\\prime", true}, {0x2033, "\\prime\\prime", true},
    {0x2039, "\\guilsinglleft{}", false, true}, {0x203A, "\\guilsinglright{}", false, true},
    {0x20AC, "\\texteuro{}", false}, {0x2103, "\\textcelsius{}", false}, {0x210F, "\\hbar", true},
    {0x2111, "\\Im", true}, {0x2113, "\\ell", true}, {0x2116, "\\textnumero{}", false},
    {0x211C, "\\Re", true}, {0x2122, "\\texttrademark{}", false}, {0x2126, "\\Omega", true},
    // The symbols of formulas.
    {0x2190, "\\leftarrow", true}, {0x2191, "\\uparrow", true}, {0x2192, "\\rightarrow", true},
    {0x2193, "\\downarrow", true}, {0x2194, "\\leftrightarrow", true}, {0x21D0, "\\Leftarrow", true},
    {0x21D2, "\\Rightarrow", true}, {0x21D4, "\\Leftrightarrow", true}, {0x2200, "\\forall", true},
    {0x2202, "\\partial", true}, {0x2203, "\\exists", true}, {0x2205, "\\emptyset", true},
    {0x2207, "\\nabla", true}, {0x2208, "\\in", true}, {0x2211, "\\sum", true}, {0x220F, "\\prod", true},
    {0x2212, "-", true}, {0x2213, "\\mp", true}, {0x2217, "\\ast", true}, {0x2218, "\\circ", true},
    {0x2219, "\\bullet", true}, {0x221A, "\\surd", true}, {0x221D, "\\propto", true},
    {0x221E, "\\infty", true}, {0x2220, "\\angle", true}, {0x2227, "\\wedge", true},
    {0x2228, "\\vee", true}, {0x2229, "\\cap", true}, {0x222A, "\\cup", true}, {0x222B, "\\int", true},
    {0x222E, "\\oint", true}, {0x223C, "\\sim", true}, {0x2243, "\\simeq", true},
    {0x2245, "\\cong", true}, {0x2248, "\\approx", true}, {0x2260, "\\neq", true},
    {0x2261, "\\equiv", true}, {0x2264, "\\leq", true}, {0x2265, "\\geq", true}, {0x226A, "\\ll", true},
    {0x226B, "\\gg", true}, {0x2282, "\\subset", true}, {0x2283, "\\supset", true},
    {0x2295, "\\oplus", true}, {0x2297, "\\otimes", true}, {0x22C5, "\\cdot", true},
    {0x22EF, "\\cdots", true}, {0x27E8, "\\langle", true}, {0x27E9, "\\rangle", true},
};

}  // namespace

// Looks first among the named characters, then in the two accent tables by offset. Printable ASCII
// is in none of them and gives nothing, just as an unprintable character does, so a caller has to
// deal with ASCII beforehand, as latexPrintsAll does.
std::optional<LatexCharacter> latexCharacter(char32_t c) {
    for (const Named& n : NamedCharacters) {
        if (n.c != c) continue;
        // The row's text is a view, copied here into a string that the result owns.
        return LatexCharacter{n.t1 ? inT1(std::string(n.text)) : std::string(n.text), n.math};
    }
    // The range test has to come before the subtraction: c is unsigned, and a smaller value would
    // wrap to a huge index. For U+00E9 the index is 0xE9 - 0xC0 = 41, whose entry "'e" becomes
    // "\'{e}". An empty entry must not reach accented.
    if (c >= 0xC0 && c <= 0xFF && !Latin1Letters[c - 0xC0].empty()) return accented(Latin1Letters[c - 0xC0]);
    if (c >= 0x100 && c <= 0x17F && !LatinExtendedA[c - 0x100].empty()) {
        // U+0119 has index 25 and the entry "ke", which becomes "\k{e}" in a T1 group.
        return accented(LatinExtendedA[c - 0x100]);
    }
    // Control characters end here, and so do letters with an empty table entry and no named row,
    // such as U+0126.
    return std::nullopt;
}

// Judges each decoded character by itself and stops at the first that cannot be printed; a text
// that decodes to no characters gives true. True does not mean that the text can go into a
// document as it stands: "$", "%" and the backslash pass as printable ASCII and still need
// escaping.
bool latexPrintsAll(std::string_view modelText) {
    for (const char32_t c : modelTextCharacters(modelText)) {
        // Without this test every ordinary letter would fail, because latexCharacter knows no
        // ASCII. The tab is the one control character let through; a line feed (10) or DEL (127)
        // goes on to the lookup, finds nothing and makes the answer false.
        if (c == '\t' || (c >= 32 && c < 127)) continue;
        // Only whether there is a result counts here; the LaTeX built for it is dropped.
        if (!latexCharacter(c)) return false;
    }
    return true;
}

}  // namespace zeb
