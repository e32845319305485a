#include "platform/frame_fit.h"

#include <algorithm>
#include <cmath>

namespace zeb {

namespace {

// How far a picture's shape is from 4:3, as a ratio (0 when it is 4:3).
double shapeError(long w, long h) { return std::abs(std::log(static_cast<double>(w) * 3 / (static_cast<double>(h) * 4))); }

struct Factors {
    int sx = 1, sy = 1;
};

// The better of two factor pairs for a frame: the nearer shape, then the larger picture.
Factors better(Factors a, Factors b, int frameW, int frameH) {
    const double ea = shapeError(long(a.sx) * frameW, long(a.sy) * frameH);
    const double eb = shapeError(long(b.sx) * frameW, long(b.sy) * frameH);
    if (std::abs(ea - eb) > 1e-12) return ea < eb ? a : b;
    return long(a.sx) * a.sy >= long(b.sx) * b.sy ? a : b;
}

// With one factor fixed, the other (1..most) whose shape is nearest 4:3.
// `across` says which factor is free.
Factors nearestShape(Factors fixed, bool across, int most, int frameW, int frameH) {
    Factors best = fixed;
    for (int s = 1; s <= most; ++s) {
        Factors f = fixed;
        (across ? f.sx : f.sy) = s;
        best = s == 1 ? f : better(best, f, frameW, frameH);
    }
    return best;
}

FrameRect centred(int windowW, int windowH, int w, int h) { return {(windowW - w) / 2, (windowH - h) / 2, w, h}; }

}  // namespace

FrameRect fitFrame(int windowW, int windowH, int frameW, int frameH) {
    if (frameW <= 0 || frameH <= 0 || windowW < frameW || windowH < frameH) {
        // Too small for whole factors: the largest 4:3 picture, scaled to the nearest pixel.
        if (windowW * 3 > windowH * 4) return centred(windowW, windowH, windowH * 4 / 3, windowH);
        return centred(windowW, windowH, windowW, windowW * 3 / 4);
    }
    const int mostX = windowW / frameW, mostY = windowH / frameH;
    // One factor as large as the window allows, the other for the shape;
    // of the two ways, the one whose shape is nearer 4:3.
    const Factors tallest = nearestShape({1, mostY}, true, mostX, frameW, frameH);
    const Factors widest = nearestShape({mostX, 1}, false, mostY, frameW, frameH);
    const Factors f = better(tallest, widest, frameW, frameH);
    return centred(windowW, windowH, f.sx * frameW, f.sy * frameH);
}

}  // namespace zeb
