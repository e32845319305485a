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

#include "converter/lineoutput.h"
#include "core/model.h"
#include "core/textcode.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scene/drawpass.h"
#include "scene/elementparts.h"
#include "scene/numforms.h"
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
    PostScriptWriter(Model& model, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress)
        : model_(model), settings_(settings), layout_(layout), out_(out), progress_(progress) {}

    void write() {
        prolog();
        drawEachPart(model_, progress_, [this](int i) { element(i); }, [this](int k) { wire(k); });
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

    void element(int i) {
        const Element& item = model_.item(i);
        const NumberText x = S(item.itemx), y = S(item.itemy);
        switch (item.itemt) {
        case KindInput: call({x, " ", y}, " putinput"); break;
        case KindOutput: call({x, " ", y}, " putoutput"); break;
        case KindBlock:
            block(i);
            if (settings_.supflag) superscript(i);
            break;
        case KindSummer: call({x, " ", y, " ", S(4)}, " putsum"); break;
        case KindLabel: label(i); break;
        case KindJunction: call({x, " ", y}, " putdot"); break;
        case KindCircle: call({x, " ", y, " ", S(item.itemh)}, " putsum"); break;
        default: break;
        }
    }

    void block(int i) {
        const Element& item = model_.item(i);
        const BlockCorners c = blockCorners(item);
        const NumberText x1 = S(c.x1), y1 = S(c.y1), w = S(c.width()), h = S(c.height());
        if (settings_.blockmode == BlockMode::Titles) {
            const std::string& t = item.itemset;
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
            call({cx, " ", cy, " (", numT(settings_.zebnoOf(i)), ")  (c) "}, " putlab");
            line("todefsize");
        } else if (item.itemden == "1") {
            line("tiny");
            call({cx, " ", cy, " (", psEscape(item.itemnum), ")  (c) "}, " putlab");
            line("todefsize");
        } else {
            call({cx, " ", cy, " (", psEscape(item.itemnum), ") (", psEscape(item.itemden), ") "},
                 " putnumden");
        }
    }

    void superscript(int i) {
        const Point p = superscriptPoint(blockCorners(model_.item(i)));
        line("tiny");
        call({S(p.x), " ", S(p.y), "  (", S(settings_.zebnoOf(i)), ")  (c)"}, " putlab");
        line("todefsize");
    }

    void label(int i) {
        const Element& item = model_.item(i);
        const NumberText x = S(item.itemx), y = S(item.itemy);
        const std::string& t = item.itemset;
        if (!t.empty() && t[0] == '!') {
            call({x, " ", y}, psBangCall(t));
            return;
        }
        const Split s = splitForPostScript(t);
        if (!s.size.empty()) line(s.size);
        call({x, " ", y, " (", s.text, ") (", s.justification, ")"}, " putlab");
        if (!s.size.empty()) line(" todefsize");
    }

    void wire(int k) {
        WireEnds ends;
        if (!wireEnds(model_, k, ends)) return;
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
        for (int i = 1; i <= model_.heldElements(); ++i) {
            const Element& item = model_.item(i);
            if (item.itemh <= 0) continue;
            const char* name = item.itemt == KindInput    ? " putinno"
                               : item.itemt == KindOutput ? " putoutno"
                                                          : nullptr;
            if (name) call({S(item.itemx), " ", S(item.itemy), " (", numT(item.itemh), ")"}, name);
        }
    }

    Model& model_;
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

void writePostScript(Model& model, const ConverterSettings& settings, const PictureLayout& layout,
                     OutputFile& out, Console* progress) {
    PostScriptWriter(model, settings, layout, out, progress).write();
}

}  // namespace zeb
