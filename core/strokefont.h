// The stroke font: one vector font for all drawn text, on screen and on plots.
#pragma once

#include <string_view>

namespace zeb {

class Console;

// Where strokes go: the screen, or the plotter's vectors.
class StrokeSink {
public:
    virtual ~StrokeSink() = default;
    // A drawing stroke from (x1, y1) to (x2, y2) in model units.
    virtual void stroke(double x1, double y1, double x2, double y2) = 0;
};

class StrokeFont {
public:
    // Fills the stroke tables from the built-in font table; false (after the
    // "Font data out of sink" message) when the check value is wrong.
    bool loadfont(Console& console);
    bool loaded() const { return loaded_; }

    // Draws one text anchored at (x, y), honouring its label codes.
    void plottext(std::string_view text, double x, double y, int kind, StrokeSink& sink,
                  Console& console);

    int first(int code) const { return first_[code]; }
    int count(int code) const { return count_[code]; }
    int dx(int entry) const { return dx_[entry]; }
    int dy(int entry) const { return dy_[entry]; }

private:
    bool loaded_ = false;
    short first_[128] = {};
    short count_[128] = {};
    short dx_[1001] = {};
    short dy_[1001] = {};
};

// The font every program uses.
StrokeFont& strokeFont();

}  // namespace zeb
