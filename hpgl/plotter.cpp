#include "hpgl/plotter.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zeb {

HpglPlotter::HpglPlotter(OutputFile& out, Console* progress) : out_(out), progress_(progress) {}

namespace {

// std::floor, without its library call for the values a plot has: singles
// below 2^23 in magnitude (larger ones, and those that are not numbers, are
// whole already or left to the library). Zero keeps its sign.
float floorOf(float v) {
    if (!(std::fabs(v) < 8388608.0f) || v == 0.0f) return std::floor(v);
    const float t = static_cast<float>(static_cast<int32_t>(v));
    return t > v ? t - 1.0f : t;
}

}  // namespace

// Each step rounds to single precision, as the system's arithmetic does.
float HpglPlotter::plotterX(float x) {
    const float scaled = float(Scale) * x;
    return floorOf(scaled + float(OffsetX));
}
float HpglPlotter::plotterY(float y) {
    const float scaled = float(Scale) * y;
    return floorOf(scaled + float(OffsetY));
}

std::string plotterPoint(float x, float y) {
    return stringForm(HpglPlotter::plotterX(x)) + "," + stringForm(HpglPlotter::plotterY(y));
}

void HpglPlotter::writePrologue() {
    out_.writeLine("Y;I200;;17:N50;19:;DF;SP1;PU;");
    // The user-unit range is twice the offsets: the whole window and its margin.
    out_.writeLine("SC 0," + stringForm(double{2 * OffsetX}) + ",0," +
                   stringForm(double{2 * OffsetY}));
    out_.writeLine("LT");
}

// The pen goes home: plotter 0,0 itself, not the mapped model origin.
void HpglPlotter::writeEpilogue() {
    out_.writeLine("PU; PA " + stringForm(0.0) + "," + stringForm(0.0) + ";");
}

// One line per pen move: the moves are most of a plot.
namespace {

// Plotter numbers are floored, so almost all are whole and take the integer
// layout of the string form (the same text, without the general digit search).
bool wholePlotterNumber(double v) {
    return std::fabs(v) < 1e15 && static_cast<double>(static_cast<long long>(v)) == v;
}

char* putText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

}  // namespace

void HpglPlotter::penTo(std::string_view pen, float x, float y) {
    const double px = plotterX(x), py = plotterY(y);
    if (wholePlotterNumber(px) && wholePlotterNumber(py)) {
        // Laid out in place: pen, "; PA ", the two numbers, ";" and CR LF.
        char text[16 + 2 * IntegerFormRoom];
        char* at = putText(text, pen);
        at = putText(at, "; PA ");
        at = putStringInteger(at, static_cast<long long>(px));
        *at++ = ',';
        at = putStringInteger(at, static_cast<long long>(py));
        at = putText(at, ";\r\n");
        out_.write(std::string_view(text, static_cast<size_t>(at - text)));
        return;
    }
    // Beyond the integer layout (a point far off the paper, a value that is
    // not a number): the general string form, which also reports the latter.
    line_.assign(pen);
    line_ += "; PA ";
    appendStringForm(line_, px);
    line_ += ',';
    appendStringForm(line_, py);
    line_ += ";\r\n";
    out_.write(line_);
}
void HpglPlotter::penUp(float x, float y) { penTo("PU", x, y); }
void HpglPlotter::penDown(float x, float y) { penTo("PD", x, y); }

void HpglPlotter::plotVector(float x1, float y1, float x2, float y2) {
    if (progress_) progress_->print(".");
    if (penX_ == 0.0f && penY_ == 0.0f) penX_ = NoPen;
    ++vectors_;
    if (penX_ == x1 && penY_ == y1) {
        penDown(x2, y2);
    } else {
        penUp(x1, y1);
        penDown(x2, y2);
    }
    penX_ = x2;
    penY_ = y2;
}

void HpglPlotter::plotCircle(float x, float y, float r) {
    penUp(x, y);
    const float scaled = float(Scale) * r;
    out_.writeLine("PU; CI " + stringForm(std::floor(scaled)));
    penX_ = x;
    penY_ = y;
}

}  // namespace zeb
