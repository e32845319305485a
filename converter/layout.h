// The picture layout and clipping: the extent of the drawing, the margins,
// the dialog that shows and replaces the edges, the unit length, and the
// removal of everything beyond a clip rectangle.
#pragma once

#include <cstdint>

#include "scene/settings.h"

namespace zeb {

class Model;
class Console;

// Back to the start values (extremes and clip rectangle), as after the OVERRIDE question.
void resetLayout(PictureLayout& layout);

// Widens the extremes by element centres and contact positions.
void findExtremes(const Model& model, PictureLayout& layout);

// A model without elements leaves the extremes at their start values (left
// beyond right); they become the edges of the preview window instead. True
// when that happened.
bool startFromPreviewIfEmpty(PictureLayout& layout);

// Rounds to the nearest integer, halves to the even neighbour; a result beyond
// 16 bits is an overflow for the error trap.
int16_t roundToInt16(double v);

struct Margins {
    int16_t mx = 0, my = 0;
};
// Adds the margins to the edges: mx from the horizontal extent, the vertical
// margin the mean of mx and the vertical one. Products are formed wide.
Margins addMargins(PictureLayout& layout);

// Picture height in millimetres and the unit length text; false when the
// picture has no width (left and right edges equal).
bool computeScale(PictureLayout& layout);

// wtext, htext, x0text and y0text from the edges.
void computeTexts(PictureLayout& layout);

struct ClipCounts {
    int elements = 0;
    int wires = 0;
};
// Removes the elements whose centre lies beyond the clip rectangle and every
// wire that touches a removed (or free) element.
ClipCounts clipModel(Model& model, const PictureLayout& layout);

// The whole layout step: extremes, the dialog with "Change again", the texts,
// the clipping and its statistics.
void runLayout(Model& model, PictureLayout& layout, Console& console);

}  // namespace zeb
