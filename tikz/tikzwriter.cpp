// TikZ writer.
//
// Implementation notes. The picture's x and y units are the scale, so every
// coordinate is written in model units; arrowheads are computed here as
// filled triangles of a physical size (scene/figure.h), which needs no
// arrow library. Shapes come first (blocks, circles, inputs, wires, dots,
// arrowheads), the texts last, as nodes anchored at their point: west for a
// left-justified text, east for a right-justified one, centre otherwise,
// all centred vertically. The picture's extent is the figure's bounds
// (scene/figure.h: everything drawn, the texts' estimated extents and the
// margin), given to TikZ as its bounding box, so that the picture is the size
// the SVG figure of the same scale is.
//
// Texts: plain characters (Txt texts, Num and Den as typed, numbers) are
// escaped. A Set text is LaTeX the user wrote for typesetting and goes in as
// typed once the figure has checked it against its allow-list
// (scene/figure_markup.h); the figure has shown the Txt instead of one
// that holds anything else. The few allowed commands that plain LaTeX lacks
// (amsmath's \dfrac, the picture style's \pwr, ...) get a definition inside
// the picture when a text uses them and the document has none.
// The largest size code gives \Huge, LaTeX's largest size.
#include "tikz/tikzwriter.h"

#include <optional>
#include <set>
#include <string_view>

#include "core/command_line.h"
#include "core/textcode.h"
#include "scene/control_words.h"
#include "scene/figure_characters.h"
#include "scene/figure.h"

namespace zeb {
namespace {

std::string pt(Point p) { return "(" + figureNumber(p.x) + "," + figureNumber(p.y) + ")"; }

std::string sizeCommand(char code) {
    switch (code) {
    case 't': return "\\tiny";
    case 's': return "\\scriptsize";
    case 'f': return "\\footnotesize";
    case 'S': return "\\small";
    case 'n': return "\\normalsize";
    case 'l': return "\\large";
    case 'L': return "\\Large";
    case 'h': return "\\huge";
    case 'H': return "\\Huge";
    default: return "\\scriptsize";
    }
}

// The straight double quote: OT1, LaTeX's default encoding, has none but in
// its typewriter face.
constexpr std::string_view StraightQuote = "\\texttt{\\char34}";

// A character beyond ASCII in text (`math` false) or in a formula.
std::string nonAscii(char32_t c, bool math) {
    const std::optional<LatexCharacter> l = latexCharacter(c);
    if (!l) return math ? "\\mbox{" + std::string(LatexPlaceholder) + "}" : std::string(LatexPlaceholder);
    if (l->math) return "\\ensuremath{" + l->text + "}";
    return math ? "\\mbox{" + l->text + "}" : l->text;
}

// A Set text as LaTeX: as typed, its characters beyond ASCII (UTF-8 or
// Latin-1, as core/textcode.h reads them) by their commands, and
// \textquotedbl (which stops LaTeX in OT1) as the straight quote.
std::string markupForLatex(const std::string& markup) {
    const std::u32string text = modelTextCharacters(markup);
    std::string out;
    bool math = false;
    constexpr std::u32string_view quote = U"\\textquotedbl";
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 127) {
            out += nonAscii(c, math);
            continue;
        }
        const size_t after = i + quote.size();
        if (text.compare(i, quote.size(), quote) == 0 && (after >= text.size() || !isTexLetter(text[after]))) {
            out += "{" + std::string(StraightQuote) + "}";
            i = after - 1;
            continue;
        }
        out += char(c);
        if (c == '$') math = !math;
        if (c == '\\' && i + 1 < text.size() && text[i + 1] < 127 && !isTexLetter(text[i + 1])) {
            out += char(text[++i]);  // a control symbol: "\$" is no math shift, "\\" no backslash
        }
    }
    return out;
}

// A piece inside math mode.
std::string mathPiece(const TextPiece& piece) {
    if (piece.kind == TextPiece::Kind::TypesetPolynomial) return polynomialText(piece.polynomial, PowerStyle::Latex);
    if (piece.kind == TextPiece::Kind::Markup) return "\\mbox{" + markupForLatex(piece.text) + "}";
    return "\\mbox{" + escapeLatex(piece.text) + "}";
}

// A piece in text mode.
std::string textPiece(const TextPiece& piece) {
    switch (piece.kind) {
    case TextPiece::Kind::TypesetPolynomial: return "$" + polynomialText(piece.polynomial, PowerStyle::Latex) + "$";
    case TextPiece::Kind::Markup: return markupForLatex(piece.text);  // checked by the figure (safeMarkup)
    case TextPiece::Kind::Plain: break;
    }
    return escapeLatex(piece.text);
}

// Definitions of the allowed commands that LaTeX without packages lacks,
// made inside the picture (so for it alone) when the document has none.
struct Fallback {
    std::string_view name;
    std::string_view definition;  // what follows \providecommand{\name}
};
constexpr Fallback Fallbacks[] = {
    {"omicron", "{o}"},
    {"digamma", "{\\mathit{F}}"},
    {"varkappa", "{\\kappa}"},
    {"degree", "{\\ensuremath{^\\circ}}"},
    {"dfrac", "[2]{{\\displaystyle\\frac{#1}{#2}}}"},
    {"tfrac", "[2]{{\\textstyle\\frac{#1}{#2}}}"},
    {"pwr", "{^}"},
    {"mathup", "{\\mathrm}"},
    {"operatorname", "[1]{\\mathop{\\mathrm{#1}}\\nolimits}"},
    {"boldsymbol", "{\\mathbf}"},
    {"bm", "{\\mathbf}"},
    {"text", "[1]{\\mbox{#1}}"},
    {"HUGE", "{\\Huge}"},
};

// The control words of the figure's markup texts, in one pass over them. A
// backslash of "\\" starts a word too: a definition too many does no harm.
std::set<std::string_view> commandsUsed(const Figure& figure) {
    std::set<std::string_view> words;
    for (const FigureText& t : figure.texts) {
        if (t.content.kind != TextPiece::Kind::Markup) continue;
        const std::string_view markup = t.content.text;
        for (size_t at = markup.find('\\'); at != std::string_view::npos && at + 1 < markup.size();
             at = markup.find('\\', at + 1)) {
            words.insert(markup.substr(at + 1, controlSequenceEnd(markup, at) - at - 1));
        }
    }
    return words;
}

}  // namespace

std::string escapeLatex(const std::string& text) {
    std::string out;
    for (const char32_t c : modelTextCharacters(text)) {
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '$': out += "\\$"; break;
        case '&': out += "\\&"; break;
        case '#': out += "\\#"; break;
        case '%': out += "\\%"; break;
        case '_': out += "\\_"; break;
        case '^': out += "\\textasciicircum{}"; break;
        case '~': out += "\\textasciitilde{}"; break;
        case '<': out += "\\textless{}"; break;
        case '>': out += "\\textgreater{}"; break;
        case '|': out += "\\textbar{}"; break;
        case '"': out += StraightQuote; break;
        case '\t': out += ' '; break;
        default: out += c >= 32 && c < 127 ? std::string(1, char(c)) : nonAscii(c, false);
        }
    }
    return out;
}

std::string latexText(const FigureText& text) {
    if (!text.denominator) return textPiece(text.content);
    return "$\\displaystyle\\frac{" + mathPiece(text.content) + "}{" + mathPiece(*text.denominator) + "}$";
}

std::string tikzPicture(const Figure& figure, double mmPerUnit, const std::string& source) {
    const std::string unit = figureNumber(mmPerUnit) + "mm";
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };

    line("% " + source + " drawn by zebfig " + toolVersion() +
         ": \\input this file in a LaTeX document that loads TikZ.");
    line("\\begin{tikzpicture}[x=" + unit + ",y=" + unit + ",line width=" +
         figureNumber(LineWidthPt) + "pt,line cap=round,line join=round,every node/.style={inner sep=0.5pt}]");
    const std::set<std::string_view> used = commandsUsed(figure);
    for (const Fallback& f : Fallbacks) {
        if (used.count(f.name) > 0) line("\\providecommand{\\" + std::string(f.name) + "}" + std::string(f.definition));
    }
    // The picture's size is the figure's, margin included, whatever TeX's
    // texts measure: the size asked for is the size printed.
    const Bounds b = figureBounds(figure, mmPerUnit);
    line("\\useasboundingbox " + pt({b.left, b.bottom}) + " rectangle " + pt({b.right, b.top}) + ";");
    for (const FigureRectangle& r : figure.rectangles) {
        line("\\draw " + pt({r.x1, r.y1}) + " rectangle " + pt({r.x2, r.y2}) + ";");
    }
    for (const FigureCircle& c : figure.circles) {
        line("\\draw " + pt(c.centre) + " circle[radius=" + figureNumber(c.radius) + "];");
    }
    for (const FigureConnector& c : figure.connectors) {
        if (c.kind != ConnectorKind::Input) continue;  // outputs are arrowheads
        const double s = ConnectorHalfSize;
        line("\\draw " + pt({c.at.x - s, c.at.y - s}) + " rectangle " + pt({c.at.x + s, c.at.y + s}) + ";");
    }
    for (const FigureLine& l : figure.lines) {
        const std::vector<Point> points = drawnPoints(l, mmPerUnit);
        if (points.size() < 2) continue;
        std::string path = "\\draw " + pt(points[0]);
        for (size_t i = 1; i < points.size(); ++i) path += " -- " + pt(points[i]);
        line(path + (l.closed ? " -- cycle;" : ";"));
    }
    for (const FigureDot& d : figure.dots) {
        line("\\fill " + pt(d.centre) + " circle[radius=" + figureNumber(d.radius) + "];");
    }
    for (const FigureArrowhead& a : figure.arrowheads) {
        const ArrowheadOutline o = arrowheadOutline(a, mmPerUnit);
        line("\\fill " + pt(o.tip) + " -- " + pt(o.left) + " -- " + pt(o.right) + " -- cycle;");
    }
    for (const FigureText& t : figure.texts) {
        const std::string content = latexText(t);
        if (content.empty()) continue;
        const char* anchor = t.justify == Justify::Left ? "west" : (t.justify == Justify::Right ? "east" : "center");
        const char* align = t.justify == Justify::Left ? "left" : (t.justify == Justify::Right ? "right" : "center");
        line(std::string("\\node[anchor=") + anchor + ",align=" + align + ",font=" +
             sizeCommand(t.sizeCode) + "] at " + pt(t.anchor) + " {" + content + "};");
    }
    // No blank after the picture where it is \input.
    line("\\end{tikzpicture}%");
    return out;
}

}  // namespace zeb
