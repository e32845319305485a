#include "hpgl/plotter.h"

#include <cmath>

#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zeb {

HpglPlotter::HpglPlotter(OutputFile& out, Console* progress) : out_(out), progress_(progress) {}

double HpglPlotter::plotterX(double x) { return std::floor(Scale * x + OffsetX); }
double HpglPlotter::plotterY(double y) { return std::floor(Scale * y + OffsetY); }

std::string plotterPoint(double x, double y) {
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

void HpglPlotter::penTo(const char* pen, double x, double y) {
    out_.writeLine(std::string(pen) + "; PA " + plotterPoint(x, y) + ";");
}
void HpglPlotter::penUp(double x, double y) { penTo("PU", x, y); }
void HpglPlotter::penDown(double x, double y) { penTo("PD", x, y); }

void HpglPlotter::plotVector(double x1, double y1, double x2, double y2) {
    if (progress_) progress_->print(".");
    if (penX_ == 0.0 && penY_ == 0.0) penX_ = NoPen;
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

void HpglPlotter::plotCircle(double x, double y, double r) {
    penUp(x, y);
    out_.writeLine("PU; CI " + stringForm(std::floor(Scale * r)));
    penX_ = x;
    penY_ = y;
}

}  // namespace zeb
