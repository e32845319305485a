#include "hpgl/plotter.h"

#include <cmath>

#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zeb {

HpglPlotter::HpglPlotter(OutputFile& out, Console* progress) : out_(out), progress_(progress) {}

// Each step rounds to single precision, as the system's arithmetic does.
float HpglPlotter::plotterX(float x) {
    const float scaled = float(Scale) * x;
    return std::floor(scaled + float(OffsetX));
}
float HpglPlotter::plotterY(float y) {
    const float scaled = float(Scale) * y;
    return std::floor(scaled + float(OffsetY));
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

// One line per pen move, laid out in a buffer kept from move to move: the
// moves are most of a plot.
namespace {

// Plotter numbers are floored, so almost all are whole and take the integer
// layout of the string form (the same text, without the general digit search).
void appendPlotterNumber(std::string& out, double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char digits[IntegerFormRoom];
        out.append(digits, putStringInteger(digits, static_cast<long long>(v)));
        return;
    }
    appendStringForm(out, v);
}

}  // namespace

void HpglPlotter::penTo(const char* pen, float x, float y) {
    line_.assign(pen);
    line_ += "; PA ";
    appendPlotterNumber(line_, plotterX(x));
    line_ += ',';
    appendPlotterNumber(line_, plotterY(y));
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
