// Set texts as SVG text content: what each kind of markup becomes, which texts
// cannot be shown, and what a block or label then shows instead.
#include "typeset/settext.h"

#include <gtest/gtest.h>

#include <vector>

#include "svg/svgtext.h"
#include "tests/common/markup_samples.h"
#include "svg/xmltext.h"

namespace zeb {
namespace {

// The text content at 10 user units: a script is 7 units high, a superscript
// moves the baseline up 4.2 units (dy -4.2), a subscript down 2.2.
std::string markup(const std::string& set) {
    std::optional<TextRuns> runs = typesetRuns(set);
    if (!runs) return "(cannot be shown)";
    return textMarkup(*runs, 10);
}

struct MarkupCase {
    const char* set;
    const char* markup;
};

// The thin space (1/5 em) around binary operators and after punctuation, and
// the medium one (1/4 em) around relations.
#define THIN "\u2009"
#define MEDIUM "\u2005"

const MarkupCase kMarkupCases[] = {
    // scripts: smaller, moved by dy, and the baseline restored after them
    {"$x_1$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"2.2\" font-size=\"7\">1</tspan>"},
    {"$\\omega^2$", "<tspan font-style=\"italic\">\u03C9</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"},
    {"$G_{ol}$", "<tspan font-style=\"italic\">G</tspan><tspan dy=\"2.2\" font-size=\"7\" font-style=\"italic\">ol</tspan>"},
    {"$x_1 + y$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"2.2\" font-size=\"7\">1</tspan>"
                  "<tspan dy=\"-2.2\">" THIN "+" THIN "</tspan><tspan font-style=\"italic\">y</tspan>"},
    // a superscript after a subscript stands over it: the pen goes back by
    // the subscript's width (a digit is half an em: 0.35 of 10 units at 0.7)
    {"$x_1^2$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"2.2\" font-size=\"7\">1</tspan>"
                "<tspan dx=\"-3.5\" dy=\"-6.4\" font-size=\"7\">2</tspan>"},
    // ... and on past the wider of the two before the next character
    {"$x_{12}^3y$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"2.2\" font-size=\"7\">12</tspan>"
                    "<tspan dx=\"-7\" dy=\"-6.4\" font-size=\"7\">3</tspan>"
                    "<tspan dx=\"3.5\" dy=\"4.2\" font-style=\"italic\">y</tspan>"},
    {"$x^2_1$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"
                "<tspan dx=\"-3.5\" dy=\"6.4\" font-size=\"7\">1</tspan>"},
    // scripts of different bases do not stack
    {"$x^2y_1$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"
                 "<tspan dy=\"4.2\" font-style=\"italic\">y</tspan><tspan dy=\"2.2\" font-size=\"7\">1</tspan>"},
    // a script of a script: half size, raised from the script's baseline
    {"$e^{-s^2}$", "<tspan font-style=\"italic\">e</tspan><tspan dy=\"-4.2\" font-size=\"7\">\u2212</tspan>"
                   "<tspan font-size=\"7\" font-style=\"italic\">s</tspan><tspan dy=\"-2.94\" font-size=\"5\">2</tspan>"},
    // scripts without "$" were meant as a formula
    {"e^{-sT}", "<tspan font-style=\"italic\">e</tspan><tspan dy=\"-4.2\" font-size=\"7\">\u2212</tspan>"
                "<tspan font-size=\"7\" font-style=\"italic\">sT</tspan>"},
    {"s\\pwr2+1", "<tspan font-style=\"italic\">s</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"
                  "<tspan dy=\"4.2\">" THIN "+" THIN "1</tspan>"},
    // Greek letters: lower case in italics in a formula, capitals upright, text upright
    {"\\alpha", "\u03B1"},
    {"$\\alpha\\Omega$", "<tspan font-style=\"italic\">\u03B1</tspan>\u03A9"},
    {"$\\varphi \\phi \\epsilon \\varepsilon$", "<tspan font-style=\"italic\">\u03C6\u03D5\u03F5\u03B5</tspan>"},
    {"Gain \\Delta", "Gain \u0394"},
    // operators and relations spaced, signs not
    {"$s+1$", "<tspan font-style=\"italic\">s</tspan>" THIN "+" THIN "1"},
    {"$-1$", "\u22121"},
    {"$a=-b$", "<tspan font-style=\"italic\">a</tspan>" MEDIUM "=" MEDIUM "\u2212<tspan font-style=\"italic\">b</tspan>"},
    {"$a \\le b$", "<tspan font-style=\"italic\">a</tspan>" MEDIUM "\u2264" MEDIUM "<tspan font-style=\"italic\">b</tspan>"},
    {"$(-s)$", "(\u2212<tspan font-style=\"italic\">s</tspan>)"},
    {"$K\\cdot x$", "<tspan font-style=\"italic\">K</tspan>" THIN "\u22C5" THIN "<tspan font-style=\"italic\">x</tspan>"},
    {"$u,v$", "<tspan font-style=\"italic\">u</tspan>," THIN "<tspan font-style=\"italic\">v</tspan>"},
    {"$\\sin \\omega t$", "sin" THIN "<tspan font-style=\"italic\">\u03C9t</tspan>"},
    {"$x'$", "<tspan font-style=\"italic\">x</tspan>\u2032"},
    // fractions and roots in line, parenthesised when they hold an operation
    {"$\\frac{K}{s+1}$", "<tspan font-style=\"italic\">K</tspan>/(<tspan font-style=\"italic\">s</tspan>" THIN "+" THIN "1)"},
    {"$\\frac{1}{(s+1)}$", "1/(<tspan font-style=\"italic\">s</tspan>" THIN "+" THIN "1)"},
    {"$\\frac 1s$", "1/<tspan font-style=\"italic\">s</tspan>"},
    {"$\\sqrt{2}$", "\u221A2"},
    // accents over one character, font changes
    {"$\\dot{x}$", "<tspan font-style=\"italic\">x\u0307</tspan>"},
    {"$\\hat y$", "<tspan font-style=\"italic\">y\u0302</tspan>"},
    {"$\\mathrm{d}x$", "d<tspan font-style=\"italic\">x</tspan>"},
    {"$x_\\text{ref}$", "<tspan font-style=\"italic\">x</tspan><tspan dy=\"2.2\" font-size=\"7\">ref</tspan>"},
    {"\\textbf{P} and \\textit{I}", "<tspan font-weight=\"bold\">P</tspan> and <tspan font-style=\"italic\">I</tspan>"},
    {"{\\it fast} loop", "<tspan font-style=\"italic\">fast</tspan> loop"},
    {"\\small Plant", "Plant"},
    // text: blanks collapse as TeX collapses them, a control word eats the blanks after it
    {"  two   words ", "two words"},
    {"\\alpha beta", "\u03B1beta"},
    {"a--b---c~d", "a\u2013b\u2014c\u00A0d"},
    {"$$x$$", "<tspan font-style=\"italic\">x</tspan>"},
    // LaTeX escapes come back as their characters, XML's own are escaped
    {"10\\% \\& \\#1 \\$5 a\\_b", "10% &amp; #1 $5 a_b"},
    {"\\textless{}x\\textgreater{} \\textasciicircum", "&lt;x&gt; ^"},
    {"a & b < c > \"d\"", "a &amp; b &lt; c &gt; &quot;d&quot;"},
    {"$a<b$", "<tspan font-style=\"italic\">a</tspan>" MEDIUM "&lt;" MEDIUM "<tspan font-style=\"italic\">b</tspan>"},
    // bytes: UTF-8 kept, Latin-1 and the editor's PC characters converted
    {"caf\xC3\xA9", "caf\u00E9"},
    {"caf\x82 \xE0", "caf\u00E9 \u00E0"},
    {"tab\there", "tab here"},
    {"", ""},
    {"{}", ""},
    // what SVG text cannot show
    {"\\foo x", "(cannot be shown)"},
    {"two\\\\lines", "(cannot be shown)"},
    {"${x$", "(cannot be shown)"},
    {"$x", "(cannot be shown)"},
    {"x}", "(cannot be shown)"},
    {"{x", "(cannot be shown)"},
    {"$x^$", "(cannot be shown)"},
    {"$x_{}$", "<tspan font-style=\"italic\">x</tspan>"},  // an empty script shows nothing
    {"$\\sqrt[3]{x}$", "(cannot be shown)"},
    {"$\\mathcal{L}$", "(cannot be shown)"},
    {"\\frac{1}{2}", "(cannot be shown)"},
    {"$\\hat{xy}$", "(cannot be shown)"},
    {"\\begin{array}", "(cannot be shown)"},
    {"trailing\\", "(cannot be shown)"},
    // text accents over a letter, as the TeX figures set them
    {"caf\\'e na\\\"{\\i}ve", "(cannot be shown)"},  // \i is not on the list
    {"caf\\'e \\`a \\^o \\\"u \\~n \\=a \\.z", "cafe\u0301 a\u0300 o\u0302 u\u0308 n\u0303 a\u0304 z\u0307"},
    {"5\\texteuro", "5\u20AC"},
};

// The SVG reader takes what the TeX figures take: every command of the
// allow-list but the line break, and no command beyond it (what TeX reads
// as a command that happens to be in the reader's tables included).
TEST(SetText, TheAllowListIsTheReadersList) {
    for (const MarkupCommand& c : allowedMarkupCommands()) {
        if (c.name == "\\") continue;
        const std::string sample = testkit::markupSample(c);
        EXPECT_TRUE(typesetRuns(sample).has_value()) << sample;
    }
    for (const std::string& attack : testkit::markupAttacks("/etc/hostname")) {
        EXPECT_FALSE(typesetRuns(attack).has_value()) << attack << " shown as " << runsText(*typesetRuns(attack));
    }
}

// Nesting: as deep as formulas go is shown, a damaged text nested thousands
// deep is not (and does not exhaust the stack).
TEST(SetText, DeepNestingIsRefused) {
    EXPECT_EQ(markup(std::string(20, '{') + "x" + std::string(20, '}')), "x");
    EXPECT_EQ(markup(std::string(100000, '{') + "x" + std::string(100000, '}')), "(cannot be shown)");
    std::string scripts = "$x";
    for (int i = 0; i < 100000; ++i) scripts += "^{x";
    EXPECT_EQ(markup(scripts + std::string(100000, '}') + "$"), "(cannot be shown)");
}

TEST(SetText, MarkupTable) {
    for (const MarkupCase& c : kMarkupCases) {
        EXPECT_EQ(markup(c.set), c.markup) << "Set text: " << c.set;
    }
}

struct ShownCase {
    const char* set;
    const char* txt;
    const char* shown;
};

TEST(SetText, SetElseTxtElseSetAsTyped) {
    const ShownCase cases[] = {
        {"$\\omega_n$", "wn", "\u03C9n"},             // the Set text when SVG can show it
        {"\\unknown{x}", "plain", "plain"},         // else the Txt
        {"", "Txt", "Txt"},                          // no Set text
        {"\\bad", "", "\\bad"},                      // no Txt either: the Set text as typed
        {"", "", ""},
        {"$\\frac{a}{b}\\\\$", "a over b", "a over b"},
        {"", "a&b", "a&b"},                          // escaping is the markup's business
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(runsText(shownRuns(c.set, c.txt)), c.shown) << c.set << " / " << c.txt;
    }
    // The Txt is shown as typed: upright, one run, no markup read in it.
    const TextRuns txt = shownRuns("\\nope", "x_1 $y$");
    ASSERT_EQ(txt.size(), 1u);
    EXPECT_EQ(txt[0].text, "x_1 $y$");
    EXPECT_FALSE(txt[0].italic);
    EXPECT_EQ(txt[0].scale, 1);
}

TEST(XmlText, ModelBytesBecomeCleanUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a\x01" "b\x1F" "c\x7F", "a?b?c?"},                 // controls cannot be in XML at all
        {"a\tb\r\nc", "a b  c"},                              // but white space is white space
        {"\xC3\xA9\xE2\x88\x9E\xF0\x9F\x99\x82", "\u00E9\u221E\U0001F642"},  // UTF-8 kept
        {"\x82\x81 \xE0\xFD", "\u00E9\u00FC \u00E0\u00FD"},   // PC characters, Latin-1
        {"\xC0\xAF", "\u00C0\u00AF"},                        // an overlong form is no UTF-8
        {"\xE2\x82", "\u00E2\u00E9"},                        // nor a cut sequence
        {"\xED\xA0\x80", "\u00ED\u00A0\u00C7"},              // nor a surrogate
        {"\xEF\xBF\xBE", "?"},                               // U+FFFE is not an XML character
        {"\xC2\x85", "?"},                                   // nor is a C1 control wanted
    };
    for (const auto& [bytes, utf8] : cases) {
        EXPECT_EQ(modelTextUtf8(bytes), utf8) << bytes;
    }
    EXPECT_EQ(xmlEscaped("<a href=\"x\">&amp;</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// A numeric Num or Den as a formula in s: italic s, powers as superscripts,
// the signs folded into spaced operators, minus signs as minus signs.
TEST(SetText, PolynomialsAsFormulas) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1 2 1]", "<tspan font-style=\"italic\">s</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"
                    "<tspan dy=\"4.2\">" THIN "+" THIN "2</tspan><tspan font-style=\"italic\">s</tspan>" THIN "+" THIN "1"},
        {"[1, 0.5]", "<tspan font-style=\"italic\">s</tspan>" THIN "+" THIN "0.5"},
        {"[-1 0 -4]", "\u2212<tspan font-style=\"italic\">s</tspan><tspan dy=\"-4.2\" font-size=\"7\">2</tspan>"
                      "<tspan dy=\"4.2\">" THIN "\u2212" THIN "4</tspan>"},
        {"3", "3"},
        {"[0 0]", "0"},
        {"[2 0 0 0]", "2<tspan font-style=\"italic\">s</tspan><tspan dy=\"-4.2\" font-size=\"7\">3</tspan>"},
    };
    for (const auto& [typed, expected] : cases) {
        const std::optional<TypesetPolynomial> p = polynomialOf(typed);
        ASSERT_TRUE(p) << typed;
        EXPECT_EQ(textMarkup(polynomialRuns(*p), 10), expected) << typed;
    }
}

// The width estimate sizes a fraction's bar: it grows with what is shown,
// counts scripts at their size and an operator's spaces.
TEST(SetText, WidthEstimateFollowsTheCharacters) {
    auto width = [](const char* set) { return estimatedWidthEm(*typesetRuns(set)); };
    EXPECT_DOUBLE_EQ(width("1"), 0.5);
    EXPECT_DOUBLE_EQ(width("$s+1$"), 0.46 + 0.2 + 0.56 + 0.2 + 0.5);
    EXPECT_DOUBLE_EQ(width("$s^2$"), 0.46 + 0.7 * 0.5);
    EXPECT_GT(width("$\\omega_n$"), width("$\\omega$"));
    EXPECT_GT(width("Wide Text"), width("Wide"));
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Line breaks: the SVG shows a Set text of several lines as the TeX figures
// set it, line by line; a break inside braces or a formula, or a line that
// cannot be shown, leaves one line as shownRuns shows it.
TEST(SetText, LinesBetweenLineBreaks) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Title\\\\second line", {"Title", "second line"}},
        {"caf\\'e\\\\na\\\"ive", {"cafe\u0301", "nai\u0308ve"}},
        {"a\\\\[2pt]b\\\\*c", {"a", "b", "c"}},
        {"$x$\\\\$y_1$", {"x", "y1"}},
        {"one line", {"one line"}},
        {"{a\\\\b}", {"fallback"}},
        {"a\\\\\\foo", {"fallback"}},
    };
    for (const auto& [set, lines] : cases) {
        std::vector<std::string> shown;
        for (const TextRuns& line : shownLines(set, "fallback")) shown.push_back(runsText(line));
        EXPECT_EQ(shown, lines) << set;
    }
}

}  // namespace
}  // namespace zeb
