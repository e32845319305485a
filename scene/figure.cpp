// The figure of a model.
//
// Implementation notes.
//
// Wires: every wire in use whose two pins have contacts becomes a segment; a
// wire that ends at a corner with exactly one wire in and one wire out goes
// on into that wire, so a run of wires through corners is one polyline with
// joined bends. The last wire of a run decides the arrowhead (none into a
// corner or junction) and the minus mark (a sign-inverted wire with an
// arrowhead), as in the converters. Runs start at the wires that no other
// wire leads into, in link order; wires left over then lie on closed loops of
// corners and start where the loop is first met.
//
// Text extents: a text's ink is estimated, not measured (the writers' fonts
// are not at hand): every visible character is 0.55 of the text's size wide
// (Computer Modern's letters and digits average about half an em; the extra
// keeps the box around wide capitals), 0.7 at 5 pt (\tiny, whose design
// size is cut wider), a line is 1.0 size high, a fraction
// 2.4 sizes (two lines, the rule and the gaps of a display-style fraction).
// In a Set text a command (\alpha) counts as one character, a size or font
// command as none, "$", braces, "^" and "_" as none, an operator or relation
// of a formula as two (for the spaces around it), and "\\" breaks the line. The estimate errs on the large side, so the margin never cuts ink.
#include "scene/figure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/labels.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "core/textcode.h"
#include "scene/figure_characters.h"
#include "scene/scene.h"
#include "scene/wires.h"

namespace zeb {
namespace {

constexpr double SummerRadius = 4.0;
constexpr double JunctionRadius = 1.0;
constexpr double CharWidthEm = 0.55;
constexpr double TinyCharWidthEm = 0.7;
constexpr double LineHeightEm = 1.0;
constexpr double FractionHeightEm = 2.4;

Justify justifyOf(int factor) {
    return factor == 0 ? Justify::Left : (factor == -6 ? Justify::Right : Justify::Centre);
}

// Size and font switches that show nothing themselves.
bool showsNothing(std::string_view command) {
    static constexpr std::string_view names[] = {
        "tiny",   "scriptsize", "footnotesize", "small",  "normalsize", "large",  "Large",
        "LARGE",  "huge",       "Huge",         "HUGE",   "rm",         "it",     "bf",
        "sf",     "tt",         "em",           "mathrm", "mathit",     "mathbf", "textrm",
        "textit", "textbf",     "mbox",         "text",   "left",       "right",  "displaystyle",
    };
    return std::find(std::begin(names), std::end(names), command) != std::end(names);
}

// A text's bytes are UTF-8 only when the whole text is UTF-8; otherwise
// every byte is a character (Latin-1, the editor's PC characters), as
// core/textcode.h reads them.
bool readAsUtf8(std::string_view s) { return modelTextCharacters(s).size() < s.size(); }

// Visible characters of each line of a Set text.
std::vector<int> markupLineLengths(std::string_view s) {
    const bool utf8 = readAsUtf8(s);
    bool math = false;
    std::vector<int> lines{0};
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            if (i + 1 < s.size() && s[i + 1] == '\\') {
                lines.push_back(0);
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            if (j == i + 1) {
                // A control symbol ("\%", "\_"): one character.
                lines.back() += 1;
                i = j < s.size() ? j : i;
                continue;
            }
            if (!showsNothing(s.substr(i + 1, j - i - 1))) lines.back() += 1;
            while (j < s.size() && s[j] == ' ') ++j;  // TeX skips blanks after a command word
            i = j - 1;
            continue;
        }
        if (c == '$') {
            math = !math;
            continue;
        }
        if (c == '{' || c == '}' || c == '^' || c == '_') continue;
        // A formula spaces its operators and relations: two characters' room.
        if (math && std::string_view("+-=<>").find(char(c)) != std::string_view::npos) lines.back() += 1;
        if (utf8 && c >= 0x80 && c < 0xC0) continue;  // inside a UTF-8 character
        lines.back() += 1;
    }
    return lines;
}

int plainLength(std::string_view s) { return int(modelTextCharacters(s).size()); }

// Width in characters and height in lines of one piece.
struct PieceExtent {
    double chars = 0;
    double lines = 1;
};

PieceExtent pieceExtent(const TextPiece& piece) {
    switch (piece.kind) {
    case TextPiece::Kind::Markup: {
        const std::vector<int> lines = markupLineLengths(piece.text);
        return {double(*std::max_element(lines.begin(), lines.end())), double(lines.size())};
    }
    case TextPiece::Kind::TypesetPolynomial: {
        const std::string& t = piece.text;
        return {double(plainLength(t) - std::count(t.begin(), t.end(), '^')), 1};
    }
    case TextPiece::Kind::Plain: break;
    }
    return {double(plainLength(piece.text)), 1};
}

void widen(Bounds& b, bool& any, double x1, double y1, double x2, double y2) {
    if (!any) {
        b = {x1, y1, x2, y2};
        any = true;
        return;
    }
    b.left = std::min(b.left, x1);
    b.bottom = std::min(b.bottom, y1);
    b.right = std::max(b.right, x2);
    b.top = std::max(b.top, y2);
}

void widenPoint(Bounds& b, bool& any, Point p) { widen(b, any, p.x, p.y, p.x, p.y); }

// A symbolic Num or Den ("K", "s+1", "K*(s+1)") as a formula: its letters
// in math italics, "*" as a thin space; nothing when it holds anything a
// formula of letters, digits and operators does not.
std::optional<std::string> formulaOf(const std::string& typed) {
    bool letter = false;
    std::string markup = "$";
    for (const char c : typed) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            letter = true;
        } else if (!std::isdigit(static_cast<unsigned char>(c)) &&
                   std::string_view(" .,+-/()^_'").find(c) == std::string_view::npos && c != '*') {
            return std::nullopt;
        }
        markup += c == '*' ? std::string("\\,") : std::string(1, c);
    }
    markup += "$";
    if (!letter || !safeMarkup(markup)) return std::nullopt;
    return markup;
}

TextPiece pieceOf(const std::string& typed) {
    TextPiece piece;
    if (const std::optional<TypesetPolynomial> p = polynomialOf(typed)) {
        piece.kind = TextPiece::Kind::TypesetPolynomial;
        piece.polynomial = *p;
        piece.text = plainPolynomial(*p);
    } else if (const std::optional<std::string> formula = formulaOf(typed)) {
        piece.kind = TextPiece::Kind::Markup;
        piece.text = *formula;
        piece.fallback = typed;
    } else {
        piece.text = typed;
    }
    return piece;
}

// A Num or Den with nothing in it: empty, blanks, or an empty list "[]".
bool isEmptyText(const std::string& text) {
    std::string packed;
    for (const char c : text) {
        if (c != ' ' && c != '\t') packed += c;
    }
    return packed.empty() || packed == "[]";
}

bool isUnitDenominator(const std::string& den) {
    if (isEmptyText(den) || den == "1") return true;
    const std::optional<TypesetPolynomial> p = polynomialOf(den);
    return p && isOne(*p);
}

bool isZeroDenominator(const std::string& den) {
    if (isEmptyText(den)) return false;
    const std::optional<TypesetPolynomial> p = polynomialOf(den);
    return p && p->terms.empty();
}

class FigureBuilder {
public:
    FigureBuilder(const Model& model, const FigureOptions& options)
        : model_(model), options_(options), scene_(buildScene(model, allBlocksNumbered(model))) {}

    Figure build() {
        reached_.assign(size_t(model_.modsize()) + 1, false);
        for (const SceneWire& wire : scene_.wires) {
            const int to = model_.link(wire.number).linkto;
            if (wire.drawn && wire.ends.arrowhead && wire.number <= model_.modsize() && to >= 1 && to <= model_.modsize()) reached_[size_t(to)] = true;
        }
        for (const SceneElement& element : scene_.elements) draw(element);
        wires();
        for (FigureText& t : figure_.texts) {
            if (t.sizeFactor < SmallestTextFactor) {
                t.sizeFactor = SmallestTextFactor;
                t.sizeCode = 's';
            }
        }
        return std::move(figure_);
    }

private:
    // The figure numbers every block in element order, and shows the texts as typed.
    static SceneTexts allBlocksNumbered(const Model& model) {
        SceneTexts texts;
        texts.lastElementRead = model.modsize();
        return texts;
    }

    void draw(const SceneElement& element) {
        const int i = element.number;
        std::visit(Overloaded{
                       [&](const InputPart& p) {
                           figure_.connectors.push_back({ConnectorKind::Input, {double(p.x), double(p.y)}});
                           connectorNumber(p.x, p.y, p.connector, Justify::Right, -2 * ConnectorHalfSize);
                       },
                       [&](const OutputPart& p) {
                           const Point at{double(p.x), double(p.y)};
                           figure_.connectors.push_back({ConnectorKind::Output, at});
                           // A wire into the output brings its own arrowhead, whatever its direction.
                           if (!reached_[size_t(i)]) figure_.arrowheads.push_back({at, {1, 0}});
                           connectorNumber(p.x, p.y, p.connector, Justify::Left, ConnectorHalfSize);
                       },
                       [&](const BlockPart& p) { block(i, p); },
                       [&](const SigmaCirclePart& p) {
                           figure_.circles.push_back({{double(p.x), double(p.y)}, std::fabs(double(p.radius))});
                       },
                       [&](const LabelPart& p) {
                           FigureText text;
                           bool refused = false;
                           text.anchor = {double(p.x), double(p.y)};
                           text.role = TextRole::Label;
                           if (chooseText(p.text, p.strokeText, text, &refused)) {
                               figure_.texts.push_back(text);
                               noteUnprintable(i, "label", text);
                           }
                           noteRefusedSet(i, "label", refused);
                       },
                       [&](const JunctionPart& p) {
                           figure_.dots.push_back({{double(p.x), double(p.y)}, JunctionRadius});
                       },
                       [](const NoPart&) {},  // corners draw nothing
                   },
                   element.part);
    }

    // "element 3 (block): " and what the figure did about it.
    void warn(int index, const char* kind, const std::string& what) {
        figure_.warnings.push_back("element " + compactForm(double(index)) + " (" + kind + "): " + what);
    }

    // A text with a character no LaTeX font has: the TeX figures show a placeholder.
    void noteUnprintable(int index, const char* kind, const FigureText& text) {
        const bool prints = latexPrintsAll(text.content.text) &&
                            (!text.denominator || latexPrintsAll(text.denominator->text));
        if (prints) return;
        warn(index, kind, "a character LaTeX has no font for is shown as \"?\" in a box in the TeX figures");
    }

    void noteRefusedSet(int index, const char* kind, bool refused) {
        if (refused) warn(index, kind, "its Set text holds TeX a figure does not take; its Txt is shown");
    }

    void connectorNumber(int x, int y, int number, Justify justify, double dx) {
        if (!options_.numbers || number <= 0) return;
        FigureText text;
        text.anchor = {x + dx, double(y)};
        text.justify = justify;
        text.sizeCode = 't';
        text.sizeFactor = sizeFactor('t');
        text.role = TextRole::ConnectorNumber;
        text.attachedTo = Point{double(x), double(y)};
        text.content.text = compactForm(double(number));
        figure_.texts.push_back(text);
    }

    void block(int index, const BlockPart& p) {
        const BlockCorners& c = p.corners;
        const int number = p.zebNumber;
        figure_.rectangles.push_back({double(c.x1), double(c.y1), double(c.x2), double(c.y2)});
        const int rectangle = int(figure_.rectangles.size()) - 1;
        const Point centre{(c.x1 + c.x2) / 2.0, (c.y1 + c.y2) / 2.0};

        FigureText text;
        text.anchor = centre;
        text.block = rectangle;
        bool shown = false;
        if (options_.blocks == BlockTexts::Numbers) {
            text.role = TextRole::BlockNumber;
            text.sizeCode = 'n';
            text.sizeFactor = sizeFactor('n');
            text.content.text = compactForm(double(number));
            shown = true;
        } else if (options_.blocks == BlockTexts::Fraction && isZeroDenominator(p.denominator)) {
            warn(index, "block", "its Den " + p.denominator + " is zero, no transfer function; its title is shown");
            text.role = TextRole::BlockTitle;
            shown = chooseText(p.title, p.strokeText, text);
        } else if (options_.blocks == BlockTexts::Fraction && !(isEmptyText(p.numerator) && isEmptyText(p.denominator))) {
            text.role = TextRole::BlockFraction;
            text.content = pieceOf(p.numerator);
            if (!isUnitDenominator(p.denominator)) text.denominator = pieceOf(p.denominator);
            shown = true;
        } else {
            text.role = TextRole::BlockTitle;
            bool refused = false;
            shown = chooseText(p.title, p.strokeText, text, &refused);
            noteRefusedSet(index, "block", refused);
            // A justified title keeps a unit of room to the block's side.
            if (text.justify == Justify::Left) text.anchor.x = c.x1 + 1.0;
            if (text.justify == Justify::Right) text.anchor.x = c.x2 - 1.0;
        }
        if (shown) {
            figure_.texts.push_back(text);
            noteUnprintable(index, "block", text);
        }

        if (options_.numbers) {
            FigureText sup;
            sup.anchor = superscriptPoint(c);
            sup.sizeCode = 't';
            sup.sizeFactor = sizeFactor('t');
            sup.role = TextRole::Superscript;
            sup.block = rectangle;
            sup.content.text = compactForm(double(number));
            figure_.texts.push_back(sup);
        }
    }

    bool runsOn(int k) const {
        const Link& link = model_.link(k);
        if (link.linkto < 1 || link.linkto > model_.modsize()) return false;
        if (model_.item(link.linkto).itemt != KindCorner) return false;
        return wiresIn_[size_t(link.linkto)] == 1 && wiresOut_[size_t(link.linkto)] == 1;
    }

    void wires() {
        const int n = model_.modsize();
        std::vector<WireEnds> ends(size_t(n) + 1);
        std::vector<bool> drawn(size_t(n) + 1, false);
        wiresIn_.assign(size_t(n) + 1, 0);
        wiresOut_.assign(size_t(n) + 1, 0);
        std::vector<int> startingAt(size_t(n) + 1, 0);
        for (const SceneWire& wire : scene_.wires) {
            const int k = wire.number;
            if (!wire.drawn || k > n) continue;
            const Link& link = model_.link(k);
            ends[size_t(k)] = wire.ends;
            drawn[size_t(k)] = true;
            const int from = std::abs(int(link.linkfrom));
            if (from <= n) {
                ++wiresOut_[size_t(from)];
                startingAt[size_t(from)] = k;
            }
            if (link.linkto >= 1 && link.linkto <= n) ++wiresIn_[size_t(link.linkto)];
        }
        std::vector<int> next(size_t(n) + 1, 0);
        std::vector<bool> continued(size_t(n) + 1, false);
        for (int k = 1; k <= n; ++k) {
            if (!drawn[size_t(k)] || !runsOn(k)) continue;
            const int m = startingAt[size_t(model_.link(k).linkto)];
            next[size_t(k)] = m;
            continued[size_t(m)] = true;
        }
        std::vector<bool> used(size_t(n) + 1, false);
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 1; k <= n; ++k) {
                if (!drawn[size_t(k)] || used[size_t(k)] || (pass == 0 && continued[size_t(k)])) continue;
                run(k, ends, next, used);
            }
        }
    }

    void run(int k, const std::vector<WireEnds>& ends, const std::vector<int>& next,
             std::vector<bool>& used) {
        FigureLine line;
        line.points.push_back({ends[size_t(k)].x1, ends[size_t(k)].y1});
        int last = k;
        for (int m = k; m != 0 && !used[size_t(m)]; m = next[size_t(m)]) {
            used[size_t(m)] = true;
            line.points.push_back({ends[size_t(m)].x2, ends[size_t(m)].y2});
            last = m;
        }
        startAtSquareEdge(k, line);
        const WireEnds& end = ends[size_t(last)];
        const double dx = double(end.x2) - end.x1, dy = double(end.y2) - end.y1;
        const double length = std::hypot(dx, dy);
        line.arrowhead = end.arrowhead && length > 0;
        if (!line.arrowhead && line.points.size() > 3 && line.points.front().x == line.points.back().x &&
            line.points.front().y == line.points.back().y) {
            line.points.pop_back();  // a closed sketch polygon joins at its closing corner
            line.closed = true;
        }
        figure_.lines.push_back(line);
        if (!line.arrowhead) return;
        const FigureArrowhead head{{end.x2, end.y2}, {dx / length, dy / length}};
        figure_.arrowheads.push_back(head);
        const int to = model_.link(last).linkto;
        if (options_.signs && to >= 1 && to <= model_.modsize() && model_.item(to).itemt == KindSummer) {
            sign(end.negative);
            return;
        }
        if (end.negative) {
            FigureLine bar;
            bar.points = minusBarPoints(head, DefaultMillimetresPerUnit);
            bar.minusOf = int(figure_.arrowheads.size()) - 1;
            figure_.lines.push_back(bar);
        }
    }

    // A wire from an input starts at the edge of the input's square, not at its centre.
    void startAtSquareEdge(int k, FigureLine& line) const {
        const int from = std::abs(int(model_.link(k).linkfrom));
        if (from < 1 || from > model_.modsize() || model_.item(from).itemt != KindInput || line.points.size() < 2) return;
        Point& start = line.points[0];
        const Point next = line.points[1];
        const double dx = next.x - start.x, dy = next.y - start.y;
        const double reach = std::max(std::fabs(dx), std::fabs(dy));
        if (reach <= ConnectorHalfSize) return;
        start = {start.x + dx / reach * ConnectorHalfSize, start.y + dy / reach * ConnectorHalfSize};
    }

    // The sign of a summer input, beside the arrowhead just made, where the
    // minus bar would stand.
    void sign(bool negative) {
        FigureText text;
        text.role = TextRole::Sign;
        text.beside = int(figure_.arrowheads.size()) - 1;
        const std::vector<Point> bar = minusBarPoints(figure_.arrowheads.back(), DefaultMillimetresPerUnit);
        text.anchor = {(bar[0].x + bar[1].x) / 2, bar[0].y};
        if (negative) {
            text.content.kind = TextPiece::Kind::Markup;  // a minus sign, not a hyphen
            text.content.text = "$-$";
            text.content.fallback = "-";
        } else {
            text.content.text = "+";
        }
        figure_.texts.push_back(text);
    }

    const Model& model_;
    const FigureOptions& options_;
    const Scene scene_;
    Figure figure_;
    std::vector<int> wiresIn_, wiresOut_;
    std::vector<bool> reached_;  // by element: a wire with an arrowhead ends there
};

}  // namespace

double sizeFactor(char sizeCode) {
    switch (sizeCode) {
    case 't': return 0.5;
    case 's': return 0.7;
    case 'f': return 0.8;
    case 'S': return 0.9;
    case 'n': return 1.0;
    case 'l': return 1.2;
    case 'L': return 1.44;
    case 'h': return 2.074;
    case 'H': return 2.488;  // \Huge, LaTeX's largest
    default: return 0.7;     // scriptsize, the default
    }
}

bool chooseText(const std::string& set, const std::string& txt, FigureText& text, bool* refused) {
    const LabelCodes setCodes = splitLabel(set);
    const LabelCodes txtCodes = splitLabel(txt);
    const bool offered = !setCodes.text.empty() && set[0] != '!';
    const bool useSet = offered && safeMarkup(setCodes.text);
    if (refused) *refused = offered && !useSet;
    const LabelCodes& codes = useSet ? setCodes : txtCodes;
    text.justify = justifyOf(codes.justify);
    text.sizeCode = codes.size;
    text.sizeFactor = sizeFactor(codes.size);
    text.content = TextPiece{};
    if (useSet) {
        text.content.kind = TextPiece::Kind::Markup;
        text.content.text = setCodes.text;
        text.content.fallback = txtCodes.text;
    } else {
        text.content.kind = TextPiece::Kind::Plain;
        text.content.text = txtCodes.text;
    }
    return !codes.text.empty();
}

Figure buildFigure(const Model& model, const FigureOptions& options) {
    return FigureBuilder(model, options).build();
}

Bounds textBounds(const FigureText& text, double mmPerUnit) {
    const double em = text.points() * MillimetresPerPoint / mmPerUnit;
    const PieceExtent top = pieceExtent(text.content);
    double chars = top.chars;
    double height = top.lines * LineHeightEm;
    if (text.denominator) {
        const PieceExtent bottom = pieceExtent(*text.denominator);
        chars = std::max(chars, bottom.chars);
        height = std::max(FractionHeightEm, (top.lines + bottom.lines) * LineHeightEm + 0.4);
    }
    // The smallest type (5 pt) is cut wider for legibility.
    const double charWidth = text.points() < 6 ? TinyCharWidthEm : CharWidthEm;
    const double w = chars * charWidth * em, h = height * em;
    double left = text.anchor.x - w / 2;
    if (text.justify == Justify::Left) left = text.anchor.x;
    if (text.justify == Justify::Right) left = text.anchor.x - w;
    return {left, text.anchor.y - h / 2, left + w, text.anchor.y + h / 2};
}

Bounds figureBounds(const Figure& figure, double mmPerUnit) {
    Bounds b;
    bool any = false;
    for (const FigureLine& line : figure.lines) {
        for (const Point& p : line.points) widenPoint(b, any, p);
    }
    for (const FigureArrowhead& a : figure.arrowheads) widenPoint(b, any, a.tip);
    for (const FigureRectangle& r : figure.rectangles) widen(b, any, r.x1, r.y1, r.x2, r.y2);
    for (const FigureCircle& c : figure.circles) {
        widen(b, any, c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius,
              c.centre.y + c.radius);
    }
    for (const FigureDot& d : figure.dots) {
        widen(b, any, d.centre.x - d.radius, d.centre.y - d.radius, d.centre.x + d.radius,
              d.centre.y + d.radius);
    }
    for (const FigureConnector& c : figure.connectors) {
        // An output is its arrowhead, whose tip is counted above.
        if (c.kind != ConnectorKind::Input) continue;
        const double s = ConnectorHalfSize;
        widen(b, any, c.at.x - s, c.at.y - s, c.at.x + s, c.at.y + s);
    }
    for (const FigureText& t : figure.texts) {
        const Bounds tb = textBounds(t, mmPerUnit);
        widen(b, any, tb.left, tb.bottom, tb.right, tb.top);
    }
    const double margin = FigureMarginMm / mmPerUnit;
    return {b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
}

ArrowheadOutline arrowheadOutline(const FigureArrowhead& a, double mmPerUnit) {
    const double unitsPerPoint = MillimetresPerPoint / mmPerUnit;
    const double length = ArrowheadLengthPt * unitsPerPoint;
    const double half = ArrowheadHalfWidthPt * unitsPerPoint;
    const Point back{a.tip.x - a.direction.x * length, a.tip.y - a.direction.y * length};
    // The normal to the left of the direction.
    const Point normal{-a.direction.y, a.direction.x};
    return {a.tip, {back.x + normal.x * half, back.y + normal.y * half},
            {back.x - normal.x * half, back.y - normal.y * half}};
}

std::vector<Point> minusBarPoints(const FigureArrowhead& a, double mmPerUnit) {
    // The converters' offsets, 4 units scaled by the direction, in units at
    // the default scale; here in millimetres.
    const double mm = DefaultMillimetresPerUnit / mmPerUnit;
    const double ux = a.direction.x, uy = a.direction.y;
    const double px = a.tip.x + 4.0 * (uy - ux / 2.0) * mm;
    const double py = a.tip.y - 4.0 * (ux / 1.5 + uy / 2.0) * mm;
    const double half = MinusBarLengthMm / 2 / mmPerUnit;
    return {{px - half, py}, {px + half, py}};
}

std::vector<Point> drawnPoints(const FigureLine& line, double mmPerUnit) {
    std::vector<Point> points = line.points;
    if (!line.arrowhead || points.size() < 2) return points;
    Point& end = points.back();
    const Point& before = points[points.size() - 2];
    const double dx = end.x - before.x, dy = end.y - before.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) return points;
    const double cut = std::min(length, WireShortenPt * MillimetresPerPoint / mmPerUnit);
    end = {end.x - dx / length * cut, end.y - dy / length * cut};
    return points;
}

std::string figureNumber(double v) {
    // The formatter's picture form rounds to the picture's four decimals;
    // blanks and trailing zeros go.
    std::string text = pictureForm("###########.####", v);
    if (text[0] == '%') return "0";  // beyond any figure: never written
    text.erase(0, text.find_first_not_of(' '));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

double scaleForWidth(const Figure& figure, double widthMm) {
    // The texts' share of the width shrinks as the scale grows, so the
    // fixed point s = width / extent(s) is reached by iterating it.
    double s = DefaultMillimetresPerUnit;
    for (int i = 0; i < 100; ++i) {
        const double extent = figureBounds(figure, s).width();
        if (!(extent > 0)) return s;
        const double next = widthMm / extent;
        if (std::fabs(next - s) <= 1e-12 * s) return next;
        s = next;
    }
    return s;
}

}  // namespace zeb
