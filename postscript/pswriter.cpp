// PostScript writer.
//
// Implementation notes. The same order as the LaTeX writer: prolog, elements
// in element order, wires in link order, input and output numbers, closing
// line. Every element, wire and label line is operands, a fill of blanks to a
// multiple of 14 characters and the procedure name, so the names line up in
// columns. Every wire is one putline or putvec given by angle and length.
//
// Texts go into PostScript strings escaped: a label with an unbalanced
// parenthesis or a backslash would otherwise end the string early and run the
// rest of the text as PostScript. Titles that begin with "!" are PostScript
// by intent and are written as they stand; a label that begins with "!" calls
// the procedure named by its first two characters. Texts are written in ISO
// Latin-1, the encoding the macro file gives its fonts.
#include "postscript/pswriter.h"

#include <cmath>
#include <cstdlib>
#include <variant>

#include "converter/lineoutput.h"
#include "core/textcode.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scene/drawpass.h"
#include "scene/elementparts.h"
#include "scene/numforms.h"
#include "scene/scene.h"
#include "scene/wires.h"

namespace zeb {
namespace {

NumberText S(double v) { return numS(v); }

// A printable character that PostScript reads as part of a name: not one of
// the delimiters ( ) < > [ ] { } / %.
bool regularNameChar(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 32 || c >= 127) return false;
    switch (ch) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/':
    case '%': return false;
    default: return true;
    }
}

// A text split by its codes, with the size as a PostScript line ("tiny ")
// and the text ready for a string.
struct Split {
    std::string justification;
    std::string size;  // "tiny " ... or empty
    std::string text;
};

Split splitForPostScript(const std::string& t) {
    const TextParts parts = splitText(t);
    const std::string word = sizeWord(parts.size);
    return {parts.justification, word.empty() ? word : word + " ", psString(parts.text)};
}

class PostScriptWriter {
public:
    PostScriptWriter(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress)
        : scene_(scene), settings_(settings), layout_(layout), out_(out), progress_(progress) {}

    void write() {
        prolog();
        drawEachPart(scene_, progress_, [this](const SceneElement& e) { element(e); },
                     [this](const SceneWire& w) { wire(w); });
        if (connectorNumbersShown(settings_)) connectorNumbers();
        line("afterpicture");
    }

private:
    void line(std::string_view text) { out_.line({text}); }
    void line(std::initializer_list<LinePiece> pieces) { out_.line(pieces); }
    // Operands, fill (as fillTo14), then the procedure name as given (with its
    // leading blank).
    void call(std::initializer_list<LinePiece> operands, std::string_view name) {
        out_.append(operands);
        out_.appendBlanks(14 - out_.size() % 14);
        out_.append({name});
        out_.end();
    }

    void prolog() {
        line("(Zebpage output Ver 1.0         =>  ) print");
        call({fillTo14("(zebdefns.ps)"), "run"}, "% Execute macro definitions");
        call({numN(settings_.pointsize)}, " defpointsize");
        if (settings_.override) {
            call({layout_.unittext}, " defunitlength");
            if (!settings_.sizeopt.empty()) line({"/todefsize{ ", settings_.sizeopt, " } def"});
            if (layout_.topfree != 0) call({numF5(layout_.topfree)}, " topmm");
            if (layout_.leftfree != 0) call({numF5(layout_.leftfree)}, " leftmm");
            call({"beforescaling"}, "% For user to customize in zebdefns.ps");
            call({layout_.wtext, " ", layout_.htext, " ", layout_.x0text, " ", layout_.y0text, " "},
                 " beginpicture");
            if (layout_.frameflag == "y") line("frame");
            call({"afterscaling"}, " % For user to customize in zebdefns.ps");
        } else {
            call({"defaultoptions"}, "% Use defaults in zebdefns.ps");
        }
        if (layout_.clipflag) {
            call({numF5(layout_.clipleft), " ", numF5(layout_.clipright), " ", numF5(layout_.clipbot), " ",
                  numF5(layout_.cliptop), " "},
                 " clipsize");
        }
    }

    void element(const SceneElement& e) {
        std::visit(Overloaded{
                       [&](const InputPart& p) { call({S(p.x), " ", S(p.y)}, " putinput"); },
                       [&](const OutputPart& p) { call({S(p.x), " ", S(p.y)}, " putoutput"); },
                       [&](const BlockPart& p) {
                           block(p);
                           if (settings_.supflag) superscript(p);
                       },
                       [&](const SigmaCirclePart& p) { call({S(p.x), " ", S(p.y), " ", S(p.radius)}, " putsum"); },
                       [&](const LabelPart& p) { label(p); },
                       [&](const JunctionPart& p) { call({S(p.x), " ", S(p.y)}, " putdot"); },
                       [](const NoPart&) {},
                   },
                   e.part);
    }

    void block(const BlockPart& b) {
        const BlockCorners& c = b.corners;
        const NumberText x1 = S(c.x1), y1 = S(c.y1), w = S(c.width()), h = S(c.height());
        if (settings_.blockmode == BlockMode::Titles) {
            const std::string& t = b.title;
            if (!t.empty() && t[0] == '!') {
                line({x1, " ", y1, " ", w, " ", h, " ", std::string_view(t).substr(1)});
                return;
            }
            const Split s = splitForPostScript(t);
            if (!s.size.empty()) line(s.size);
            call({x1, " ", y1, " ", w, " ", h, " (", s.text, ")  (", s.justification, ")"}, " putbox");
            if (!s.size.empty()) line("todefsize");
            return;
        }
        call({x1, " ", y1, " ", w, " ", h, "  ( ) (c)"}, " putbox");
        const NumberText cx = S((c.x1 + c.x2) / 2.0), cy = S((c.y1 + c.y2) / 2.0);
        if (settings_.blockmode == BlockMode::ZebNumbers) {
            line("normalsize ");
            call({cx, " ", cy, " (", numT(b.zebNumber), ")  (c) "}, " putlab");
            line("todefsize");
        } else if (b.denominator == "1") {
            line("tiny");
            call({cx, " ", cy, " (", psEscape(b.numerator), ")  (c) "}, " putlab");
            line("todefsize");
        } else {
            call({cx, " ", cy, " (", psEscape(b.numerator), ") (", psEscape(b.denominator), ") "},
                 " putnumden");
        }
    }

    void superscript(const BlockPart& b) {
        const Point p = superscriptPoint(b.corners);
        line("tiny");
        call({S(p.x), " ", S(p.y), "  (", S(b.zebNumber), ")  (c)"}, " putlab");
        line("todefsize");
    }

    void label(const LabelPart& l) {
        const NumberText x = S(l.x), y = S(l.y);
        const std::string& t = l.text;
        if (!t.empty() && t[0] == '!') {
            call({x, " ", y}, psBangCall(t));
            return;
        }
        const Split s = splitForPostScript(t);
        if (!s.size.empty()) line(s.size);
        call({x, " ", y, " (", s.text, ") (", s.justification, ")"}, " putlab");
        if (!s.size.empty()) line(" todefsize");
    }

    void wire(const SceneWire& w) {
        if (!w.drawn) return;
        const WireEnds& ends = w.ends;
        const float dx = ends.x2 - ends.x1, dy = ends.y2 - ends.y1;
        float angle = 90;
        if (dx != 0) {
            angle = static_cast<float>(std::atan(std::fabs(double(dy) / double(dx))) * 180.0 /
                                       3.14159265358979323846);
        }
        if (dx < 0) angle = 180 - angle;
        if (dy < 0) angle = 360 - angle;
        const float length = std::sqrt(dx * dx + dy * dy);
        call({S(ends.x1), " ", S(ends.y1), " ", numF6(angle), numF6(length)},
             ends.arrowhead ? " putvec" : " putline");
        if (ends.negative && ends.arrowhead) {
            float px, py;
            minusPoint(ends, px, py);
            call({numF6(px), " ", numF6(py)}, " putminus");
        }
    }

    void connectorNumbers() {
        line("todefsize");
        for (const SceneElement& e : scene_.elements) {
            std::visit(Overloaded{
                           [&](const InputPart& p) { connectorNumber(" putinno", p.x, p.y, p.connector); },
                           [&](const OutputPart& p) { connectorNumber(" putoutno", p.x, p.y, p.connector); },
                           [](const auto&) {},
                       },
                       e.part);
        }
    }

    void connectorNumber(const char* name, int x, int y, int number) {
        if (number > 0) call({S(x), " ", S(y), " (", numT(number), ")"}, name);
    }

    const Scene& scene_;
    const ConverterSettings& settings_;
    const PictureLayout& layout_;
    LineOutput out_;
    Console* progress_;
};

}  // namespace

std::string fillTo14(const std::string& text) {
    return text + std::string(14 - text.size() % 14, ' ');
}

std::string psEscape(const std::string& text) {
    std::string out;
    for (char ch : latin1Text(text)) {
        if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
        out += ch;
    }
    return out;
}

std::string psBangCall(const std::string& text) {
    if (text.size() < 2 || text[1] == ' ' || regularNameChar(text[1])) return text.substr(0, 2);
    std::string name = "!";
    const unsigned char c = static_cast<unsigned char>(text[1]);
    if (c < 32 || c >= 127) {
        const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                              char('0' + (c & 7)), 0};
        name += octal;
    } else {
        if (c == '(' || c == ')') name += '\\';
        name += text[1];
    }
    return "(" + name + ") cvn cvx exec";
}

std::string psString(const std::string& text) {
    std::string broken;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            broken += "!!";
            ++i;
        } else {
            broken += text[i];
        }
    }
    return psEscape(broken);
}

void writePostScript(const Scene& scene, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress) {
    PostScriptWriter(scene, settings, layout, out, progress).write();
}

}  // namespace zeb
