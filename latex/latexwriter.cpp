// LaTeX writer.
//
// Implementation notes. One pass in a fixed order: preamble, every element in
// element order (one function per kind), every wire in link order, the input
// and output numbers, the closing lines. Coordinates are model units (the
// picture's \unitlength). Computed values (steps, lengths, the minus-sign
// point) are single precision before they become text, so that the digits
// cut into F6 texts are always the same.
//
// Wires: LaTeX lines have slopes of small integers only. A horizontal or
// vertical wire is one \putline or \putvec; any other is a \slantline (a row
// of dots, one every half unit) followed by a line of length 0 at its end
// whose slope is the nearest of the 5 x 5 slope table, to carry the arrowhead.
#include "latex/latexwriter.h"

#include <cmath>
#include <cstdlib>
#include <variant>

#include "converter/lineoutput.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scene/drawpass.h"
#include "scene/elementparts.h"
#include "scene/numforms.h"
#include "scene/scene.h"
#include "scene/wires.h"

namespace zeb {
namespace {

// T(i, j) = i^2 / (i^2 + j^2) for horizontal step i and vertical step j;
// T(0, 0) = 9 so that it never wins.
struct SlopeTable {
    float t[5][5];
    SlopeTable() {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                t[i][j] = (i == 0 && j == 0) ? 9.0f : float(i * i) / float(i * i + j * j);
    }
};

NumberText S(double v) { return numS(v); }

int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The dot count of a slanted wire: six characters like the other numbers of
// the line, but a count of 100000 or more (a wire over 50000 units long) is
// written whole, since cutting it would draw a tenth of the wire.
NumberText countText(float count) {
    // The whole string form of a count (at least 2) is longer than six
    // characters exactly when the count is 100000 or more.
    return count >= 100000.0f ? numS(count) : numF6(count);
}

// A text split by its codes, with the size as a LaTeX command ("\tiny ").
struct Split {
    std::string justification;
    std::string size;  // "\tiny " ... or empty
    std::string text;
};

Split splitForLatex(const std::string& t) {
    TextParts parts = splitText(t);
    const std::string word = sizeWord(parts.size);
    return {parts.justification, word.empty() ? word : "\\" + word + " ", std::move(parts.text)};
}

class LatexWriter {
public:
    LatexWriter(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                OutputFile& out, Console* progress, bool document = true)
        : scene_(scene), settings_(settings), layout_(layout), out_(out), progress_(progress),
          document_(document) {}

    void write() {
        preamble();
        drawEachPart(scene_, progress_, [this](const SceneElement& e) { element(e); },
                     [this](const SceneWire& w) { wire(w); });
        if (connectorNumbersShown(settings_)) connectorNumbers();
        line("\\end{picture}");
        line("\\afterpicture %  For user");
        if (!document_) return;
        line("\\hspace*{\\fill}  \\\\");
        line("\\end{document}");
    }

private:
    void line(std::string_view text) { out_.line({text}); }
    void line(std::initializer_list<LinePiece> pieces) { out_.line(pieces); }

    void preamble() {
        if (document_) {
            line("%");
            line({"\\documentstyle[", settings_.ptoption, "zeblat,zeblocal]{report}"});
            line("\\typeout{.................... Version 2.0  Zeblat output}");
            line("\\begin{document}");
        }
        if (!settings_.sizeopt.empty()) line({settings_.sizeopt});
        if (settings_.override) {
            line({"\\setlength{\\unitlength}{", layout_.unittext, "mm}"});
            if (layout_.topfree != 0) line({"\\rule{0mm}{", numF5(layout_.topfree), "mm} \\\\"});
            if (layout_.leftfree != 0) {
                line({"\\rule{", numF5(layout_.leftfree), "mm}{0mm}"});
            } else {
                line("\\hspace*{\\fill}");
            }
            line("\\beforepicture % For user to customize in ZEBLOCAL.STY");
            line({"\\begin{picture}(", layout_.wtext, ",", layout_.htext, ")(", layout_.x0text, ",",
                  layout_.y0text, ")"});
            if (layout_.frameflag == "y") {
                line({"\\put(", layout_.x0text, ",", layout_.y0text, "){\\framebox(", layout_.wtext, ",",
                      layout_.htext, "){}}"});
            }
        } else {
            line("\\defaultsize   % \\defaultsize defined in ZEBLAT.STY");
            if (document_) line("\\hspace*{\\fill}");
            line("\\beforepicture % For user to customize in ZEBLOCAL.STY");
            line("\\beginpicture");
        }
        line("\\picdefaults   % Set defaults defined  in ZEBLOCAL.STY");
        line("\\inpicture      % For user to customize in ZEBLOCAL.STY");
    }

    void element(const SceneElement& e) {
        std::visit(Overloaded{
                       [&](const InputPart& p) { line({"\\put(", S(p.x), ",", S(p.y), "){\\diaginput}"}); },
                       [&](const OutputPart& p) { line({"\\put(", S(p.x), ",", S(p.y), "){\\diagoutput}"}); },
                       [&](const BlockPart& p) {
                           block(p);
                           if (settings_.supflag) superscript(p);
                       },
                       [&](const SigmaCirclePart& p) { circle(S(p.x), S(p.y), 2 * p.radius); },
                       [&](const LabelPart& p) { label(p); },
                       [&](const JunctionPart& p) { line({"\\put(", S(p.x), ",", S(p.y), "){\\circle*{2}}"}); },
                       [](const NoPart&) {},
                   },
                   e.part);
    }

    void circle(NumberText x, NumberText y, int diameter) {
        line({"\\putcirc{", x, "}{", y, "}{", S(diameter), "}"});
        line({"\\putlab{", x, "}{", y, "}{\\tiny $\\Sigma$}{c}"});
    }

    void block(const BlockPart& b) {
        const BlockCorners& c = b.corners;
        const int w = c.width(), h = c.height();
        if (settings_.blockmode == BlockMode::Titles) {
            const std::string& t = b.title;
            if (!t.empty() && t[0] == '!') {
                line({"\\put(", S(c.x1), ",", S(c.y1), "){\\framebox(", S(w), ",", S(h), "){",
                      std::string_view(t).substr(1), "}}"});
                return;
            }
            const Split s = splitForLatex(t);
            if (!s.size.empty()) line({"{", s.size});
            line({"\\putbox{", S(c.x1), "}{", S(c.y1), "}{", S(w), "}{", S(h), "}{", s.text, "}{",
                  s.justification, "}", s.size.empty() ? "" : "}"});
            return;
        }
        out_.append({"\\putbox{", S(c.x1), "}{", S(c.y1), "}{", S(w), "}{", S(h), "}{"});
        if (b.denominator == "1") {
            out_.append({"\\tiny ", b.numerator, "}{c}"});
        } else {
            out_.append({"\\tiny $\\frac{\\mbox{", b.numerator, "}}{\\mbox{", b.denominator, "}}$}{c}"});
        }
        out_.end();
    }

    void superscript(const BlockPart& b) {
        const Point p = superscriptPoint(b.corners);
        line({"\\putlab{", S(p.x), "}{", S(p.y), "}{\\tiny", S(b.zebNumber), "}{c}"});
    }

    void label(const LabelPart& l) {
        const NumberText x = S(l.x), y = S(l.y);
        const std::string& t = l.text;
        if (!t.empty() && t[0] == '!') {
            // Only "!" and the character after it; a brace, "%" or "\\" there
            // must not unbalance the picture.
            const std::string name = t.size() > 1 ? "!" + latexChar(t[1]) : "!";
            line({"\\put(", x, ",", y, "){\\makebox(0,0){", name, "}}"});
            return;
        }
        const Split s = splitForLatex(t);
        if (!s.size.empty()) line({"{", s.size});
        line({"\\putlab{", x, "}{", y, "}{", s.text, "}{", s.justification, "}", s.size.empty() ? "" : "}"});
    }

    void wire(const SceneWire& w) {
        if (!w.drawn) return;
        const WireEnds& ends = w.ends;
        lineWriter(ends.x1, ends.y1, ends.x2, ends.y2, ends.arrowhead);
        if (ends.negative && ends.arrowhead) {
            float px, py;
            minusPoint(ends, px, py);
            line({"\\putlab{", numF6(px), "}{", numF6(py), "}{\\tiny $-$}{c}"});
        }
    }

    void lineWriter(float x1, float y1, float x2, float y2, bool arrowhead) {
        const float dx = x2 - x1, dy = y2 - y1;
        const float c = dx * dx / (dx * dx + dy * dy + 1e-10f);
        float best = 9;
        int bi = 0, bj = 0;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                const float d = std::fabs(slopes_.t[i][j] - c);
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        }
        bi *= sign(dx);
        bj *= sign(dy);
        float length = bi == 0 ? std::fabs(dy) : std::fabs(dx);
        if (dx == 0 && dy == 0) bi = 1;
        if (std::fabs(dx) >= 0.1f && std::fabs(dy) > 0.1f) {
            const float l = std::sqrt(dx * dx + dy * dy);
            // At least one step, so that a very short slanted wire still ends
            // at its end point.
            const float n = std::max(1.0f, std::nearbyint(l / 0.5f));
            const float stepx = dx / n, stepy = dy / n;
            line({"\\slantline{", numF6(x1), "}{", numF6(y1), "}{", numF6(stepx), "}{", numF6(stepy), "}{",
                  countText(n + 1), "}{", numF6(x2), "}{", numF6(y2), "}"});
            x1 = x2;
            y1 = y2;
            length = 0;
        }
        line({arrowhead ? "\\putvec{" : "\\putline{", S(x1), "}{", S(y1), "}{", S(bi), "}{", S(bj), "}{",
              S(length), "}"});
    }

    void connectorNumbers() {
        for (const SceneElement& e : scene_.elements) {
            std::visit(Overloaded{
                           [&](const InputPart& p) { connectorNumber("\\putinno", p.x, p.y, p.connector); },
                           [&](const OutputPart& p) { connectorNumber("\\putoutno", p.x, p.y, p.connector); },
                           [](const auto&) {},
                       },
                       e.part);
        }
    }

    void connectorNumber(const char* command, int x, int y, int number) {
        if (number > 0) line({command, "{", S(x), "}{", S(y), "}{", S(number), "}"});
    }

    const Scene& scene_;
    const ConverterSettings& settings_;
    const PictureLayout& layout_;
    LineOutput out_;
    Console* progress_;
    bool document_;  // false: the picture alone, to \input into a document
    SlopeTable slopes_;
};

}  // namespace

void writeLatex(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                OutputFile& out, Console* progress) {
    LatexWriter(scene, settings, layout, out, progress).write();
}

void writeLatexPicture(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                       OutputFile& out, Console* progress) {
    LatexWriter(scene, settings, layout, out, progress, false).write();
}

}  // namespace zeb
