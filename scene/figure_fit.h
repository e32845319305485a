// A figure fitted to the scale it is printed at.
//
// Texts have a printed size while the drawing is in model units, so at a
// small scale a block's text would stick out of the block. Fitting grows
// every block to hold its text with a margin, and gives every wire that ends
// in an arrowhead room for the head: not by moving elements one by one but
// by stretching the model's coordinates piecewise, x and y apart, so that
// the columns and rows of the drawing move apart where a block needs room.
// Horizontal and vertical wires stay horizontal and vertical, elements that
// were aligned stay aligned, and wires stay attached (a wire's end on a
// summer or an input moves with it). The marks with a printed size (minus
// bars, junction dots) get it at the scale.
#pragma once

#include <optional>

#include "scene/figure.h"

namespace zeb {

// Room around a block's text inside its outline, each side.
inline constexpr double BlockTextPaddingMm = 0.75;
// The shortest a wire segment with an arrowhead is printed: the head and a stem.
inline constexpr double ShortestArrowWireMm = ArrowheadLengthPt * MillimetresPerPoint + 1.0;
// The smallest scale a figure is printed at: below it the drawing between
// the blocks would shrink to nothing.
inline constexpr double SmallestMillimetresPerUnit = 0.2;

Figure fitFigure(const Figure& figure, double mmPerUnit);

// The scale at which the fitted figure, texts and margin included, is
// `widthMm` wide; nothing when even the smallest scale gives a wider figure.
std::optional<double> fittedScaleForWidth(const Figure& figure, double widthMm);

// The printed width of the figure fitted at `mmPerUnit`, in millimetres.
double fittedWidthMm(const Figure& figure, double mmPerUnit);

}  // namespace zeb
