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
//
// Positions and the mapping are single precision, like every real of the
// system: 10 * y + 995 for a stroke-font point at y 23.99999... is 1235 in
// single precision and would be 1234 in double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "converter/converter_start.h"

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
    static constexpr float NoPen = -1000000.0f;

    // `progress` is where the one "." per vector goes; null prints nothing
    // (used when the plot itself goes to the console).
    HpglPlotter(OutputFile& out, Console* progress);

    // Plotter units of a model coordinate: floor(10 * v + offset).
    static float plotterX(float x);
    static float plotterY(float y);

    void writePrologue();
    void writeEpilogue();

    // One stroke from (x1, y1) to (x2, y2), model units; counts one vector.
    void plotVector(float x1, float y1, float x2, float y2);
    // A circle of radius r around (x, y); counts nothing. The pen stays at the centre.
    void plotCircle(float x, float y, float r);

    // Vectors written so far; counts on past 32767 without wrapping.
    int64_t vectors() const { return vectors_; }
    float penX() const { return penX_; }
    float penY() const { return penY_; }

private:
    // "PU" moves, "PD" draws, to the mapped model point.
    void penTo(std::string_view pen, float x, float y);
    void penUp(float x, float y);
    void penDown(float x, float y);

    OutputFile& out_;
    Console* progress_;
    float penX_ = 0.0f;
    float penY_ = 0.0f;
    int64_t vectors_ = 0;
    std::string line_;  // the pen move being written
};

// "PU; PA  1595, 995;" style coordinates: string forms joined by ",".
std::string plotterPoint(float x, float y);

}  // namespace zeb
