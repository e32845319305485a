// The HPGL plotter file: the fixed mapping from model units to plotter units
// and the one routine that writes every straight stroke.
//
// Implementation notes. The plot always covers model x -159..160 and y -99..100
// at 10 plotter units per model unit, offset by half the window so that the
// window lands on plotter 5..3195 x 5..1995. Every number written is the floor
// of the mapped value in string form. The plotter remembers where its pen
// stopped (in model units, compared exactly as reals): a stroke that starts
// there continues with a pen-down draw, any other begins with a pen-up move.
// A pen resting on the model origin counts as "no position yet", so the first
// stroke of the file always starts with a pen-up move.
#pragma once

#include <cstdint>
#include <string>

#include "picture/converter_start.h"

namespace zeb {

class OutputFile;
class Console;

// The plot window in model units: the converters' preview window.
using PlotWindow = PreviewWindow;

class HpglPlotter {
public:
    static constexpr int Scale = 10;  // plotter units per model unit
    static constexpr int OffsetX = 5 * (PlotWindow::right - PlotWindow::left);  // 1595
    static constexpr int OffsetY = 5 * (PlotWindow::top - PlotWindow::bottom);  // 995
    // The pen X that stands for "no pen position yet".
    static constexpr double NoPen = -1000000.0;

    // `progress` is where the one "." per vector goes; null prints nothing
    // (used when the plot itself goes to the console).
    HpglPlotter(OutputFile& out, Console* progress);

    // Plotter units of a model coordinate: floor(10 * v + offset).
    static double plotterX(double x);
    static double plotterY(double y);

    void writePrologue();
    void writeEpilogue();

    // One stroke from (x1, y1) to (x2, y2), model units; counts one vector.
    void plotVector(double x1, double y1, double x2, double y2);
    // A circle of radius r around (x, y); counts nothing. The pen stays at the centre.
    void plotCircle(double x, double y, double r);

    // Vectors written so far; counts on past 32767 without wrapping.
    int64_t vectors() const { return vectors_; }
    double penX() const { return penX_; }
    double penY() const { return penY_; }

private:
    // "PU" moves, "PD" draws, to the mapped model point.
    void penTo(const char* pen, double x, double y);
    void penUp(double x, double y);
    void penDown(double x, double y);

    OutputFile& out_;
    Console* progress_;
    double penX_ = 0.0;
    double penY_ = 0.0;
    int64_t vectors_ = 0;
};

// "PU; PA  1595, 995;" style coordinates: string forms joined by ",".
std::string plotterPoint(double x, double y);

}  // namespace zeb
