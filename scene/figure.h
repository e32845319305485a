// A figure: the diagram of a loaded model as a list of device-independent
// primitives, in model units (x to the right, y upward), for the writers of
// modern figure formats (TikZ, SVG).
//
// The figure draws what the converters draw (connectors, blocks, summers,
// junctions, labels, the circles and free lines of sketches, wires with their
// arrowheads and the minus marks of sign-inverted wires), with three
// differences that a paper needs: wires are exact straight segments at any
// slope (chained through corners into one polyline, so the bends join
// cleanly), nothing frames the picture, and the texts are chosen for
// typesetting:
//   - a block's title and a label's text is its Set text when it has one
//     (LaTeX markup as the user typed it for typesetting), else its Txt
//     (plain characters); a Set text of the style-file kind ("!...") has no
//     meaning outside the style files, and one that would break a LaTeX
//     document (an unpaired "$", unbalanced braces, ...) cannot be set, so
//     the Txt is shown instead of either;
//   - in fraction mode a block shows Num over Den; a numeric Num or Den is a
//     polynomial in s (scene/polynomial.h), any other as typed; a Den that
//     is empty or 1 leaves the Num alone, as a gain;
//   - in numbers mode a block shows its ZEB number; the numbers of blocks
//     (superscripts) and of connectors appear only when asked for.
// Label codes (justification, size) come from the text that is shown.
//
// Texts have a physical size (points, 10 pt for the normal size) while the
// geometry is in model units; the extent of the whole figure therefore
// depends on the scale it is printed at. figureBounds estimates it from the
// texts' lengths and sizes (see figure.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scene/elementparts.h"
#include "scene/figure_markup.h"
#include "scene/polynomial.h"

namespace zeb {

class Model;

enum class BlockTexts { Titles, Fraction, Numbers };

struct FigureOptions {
    BlockTexts blocks = BlockTexts::Titles;
    bool numbers = false;  // block numbers over the blocks and connector numbers
    bool signs = false;    // "+" and "-" beside every summer input instead of the minus bars
};

// Size of the normal text in points; a text's size is this times its factor.
inline constexpr double NormalTextPoints = 10.0;
// No text of a figure is set smaller than 7 pt (\scriptsize), whatever its
// size code asks: smaller type is not legible in print.
inline constexpr double SmallestTextFactor = 0.7;
inline constexpr double MillimetresPerPoint = 25.4 / 72.27;

// Straight segments through the points: a wire (and the wires after it
// through corners), or the bar of a minus mark.
struct FigureLine {
    std::vector<Point> points;
    bool arrowhead = false;  // an arrowhead at the last point (see FigureArrowhead)
    bool closed = false;     // a closed polygon: the last point joins the first
    int minusOf = -1;        // the bar of the minus mark beside this arrowhead (see minusBarPoints)
};

// An arrowhead with its tip at `tip`, pointing along `direction` (a unit
// vector). Its size is the writer's: a physical size that suits 10 pt text.
struct FigureArrowhead {
    Point tip;
    Point direction;
};

// A block's outline.
struct FigureRectangle {
    double x1, y1, x2, y2;  // x1 <= x2, y1 <= y2
};

// Summers (radius 4) and the circles of sketches: outlines.
struct FigureCircle {
    Point centre;
    double radius;
};

// Junctions: filled dots.
struct FigureDot {
    Point centre;
    double radius;
};

// The connectors of the system: an input is a square outline of half-size
// ConnectorHalfSize around `at`; an output is an arrowhead pointing East with
// its tip at `at` (also in `arrowheads`).
enum class ConnectorKind { Input, Output };
inline constexpr double ConnectorHalfSize = 2.0;
struct FigureConnector {
    ConnectorKind kind;
    Point at;
};

// One line of a text's content.
struct TextPiece {
    enum class Kind {
        Plain,       // characters as typed: every writer escapes them
        Markup,      // a Set text: LaTeX markup as typed for typesetting
        TypesetPolynomial,  // a numeric Num or Den
    };
    Kind kind = Kind::Plain;
    std::string text;      // Plain, Markup: the text (after its codes); TypesetPolynomial: its plain form
    std::string fallback;  // Markup: the Txt (after its codes), for writers that cannot set LaTeX
    TypesetPolynomial polynomial;  // TypesetPolynomial only
};

enum class Justify { Left, Centre, Right };
enum class TextRole { Label, BlockTitle, BlockFraction, BlockNumber, Superscript, ConnectorNumber, Sign };

// A text at an anchor point: it starts at the anchor (Left), is centred on it
// or ends at it (Right), and is centred vertically on it. A fraction
// (`denominator` present) stacks the content over the denominator.
struct FigureText {
    Point anchor;
    Justify justify = Justify::Centre;
    char sizeCode = 0;         // the size code letter ('t' ... 'H'), 0 for the default size
    double sizeFactor = 0.7;   // relative to the normal size (sizeFactor below)
    TextRole role = TextRole::Label;
    TextPiece content;
    std::optional<TextPiece> denominator;
    int block = -1;                  // a block's text or superscript: its rectangle's index
    std::optional<Point> attachedTo;  // a connector number: its connector's point
    int beside = -1;                  // a summer input's sign: the arrowhead it stands beside

    double points() const { return sizeFactor * NormalTextPoints; }
};

struct Figure {
    std::vector<FigureLine> lines;
    std::vector<FigureArrowhead> arrowheads;
    std::vector<FigureRectangle> rectangles;
    std::vector<FigureCircle> circles;
    std::vector<FigureDot> dots;
    std::vector<FigureConnector> connectors;
    std::vector<FigureText> texts;
    // What the figure shows differently from what the model asks for, one
    // sentence each naming the element ("element 7 (block): ...").
    std::vector<std::string> warnings;
};

// The size of a size code letter (0: the default, scriptsize) relative to the
// normal 10 pt: the size LaTeX gives the code's command in a 10 pt document
// (\tiny 5 pt, \scriptsize 7 pt, ... \Huge 24.88 pt for \H), since the
// figures' texts are typeset at those sizes.
double sizeFactor(char sizeCode);

// The content of a block's title or a label: its Set text when that has text
// beyond its codes, is not a style-file "!" text and is safe LaTeX
// (safeMarkup), else its Txt. Fills the justification and size from the
// codes of the text chosen; false when neither has anything to show.
// `refused`, when given, tells whether a Set text with something to show
// was refused as unsafe.
bool chooseText(const std::string& set, const std::string& txt, FigureText& text,
                bool* refused = nullptr);

// The figure of a model whose contacts are derived (read and derived as the
// converters do). Wires whose pins have no contact are left out.
Figure buildFigure(const Model& model, const FigureOptions& options);

struct Bounds {
    double left = 0, bottom = 0, right = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The margin around everything drawn, in millimetres.
inline constexpr double FigureMarginMm = 1.0;

// Everything drawn, texts included (their extents estimated), plus the
// margin, in model units, for a figure printed at `mmPerUnit`. An empty
// figure gives a box of the margin around the origin.
Bounds figureBounds(const Figure& figure, double mmPerUnit);

// The estimated extent of a text in model units at `mmPerUnit`: the box its
// ink lies in.
Bounds textBounds(const FigureText& text, double mmPerUnit);

// The scale (millimetres per model unit) at which the figure, texts and
// margin included, is `widthMm` wide.
double scaleForWidth(const Figure& figure, double widthMm);

// Arrowheads and lines have a physical size, the same at every scale: a
// filled triangle 4 pt long and 3 pt wide with lines 0.5 pt wide, what suits
// 10 pt text. A wire ending in an arrowhead stops half the arrowhead's length
// short of the tip, so that its square end stays inside the triangle.
inline constexpr double LineWidthPt = 0.5;
inline constexpr double ArrowheadLengthPt = 4.0;
inline constexpr double ArrowheadHalfWidthPt = 1.5;
inline constexpr double WireShortenPt = ArrowheadLengthPt / 2;

// The arrowhead's triangle in model units at `mmPerUnit`: the tip and the two
// back corners.
struct ArrowheadOutline {
    Point tip, left, right;
};
ArrowheadOutline arrowheadOutline(const FigureArrowhead& a, double mmPerUnit);

// The bar of the minus mark beside an arrowhead, a horizontal line 2 mm long
// whatever the scale, below and behind the tip as the converters put it
// (at the default scale, where the converters' offsets are in units).
inline constexpr double MinusBarLengthMm = 2.0;
std::vector<Point> minusBarPoints(const FigureArrowhead& a, double mmPerUnit);

// Junction dots have a printed radius, the same at every scale.
inline constexpr double JunctionDotRadiusMm = 0.7;

// The points of a line as drawn: with an arrowhead, the last point moved back
// along the last segment by WireShortenPt (not beyond the segment's start).
std::vector<Point> drawnPoints(const FigureLine& line, double mmPerUnit);

// A coordinate or length as a figure file writes it: at most four decimals,
// no exponent, "0" before a point ("-32", "12.5", "0.0625", "0").
std::string figureNumber(double v);

// The scale when none is asked for: a default block (16 x 10 units) comes out
// 11.2 mm by 7 mm, room for a transfer function set as a fraction in the
// default (script) size; the example loop is then 82 mm wide, one column of
// a two-column paper.
inline constexpr double DefaultMillimetresPerUnit = 0.7;

}  // namespace zeb
