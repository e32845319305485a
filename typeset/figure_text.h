// A figure's text as lines of runs, placed as every writer that sets the
// runs itself places them (the SVG figures, the modern view): the middle of
// the capitals on the anchor, a Set text of several lines stacked about it,
// a fraction's lines over and under a bar through it.
#pragma once

#include <vector>

#include "scene/figure.h"
#include "typeset/settext.h"

namespace zeb {

// How far the middle of the capitals lies above the baseline, in ems.
inline constexpr double CapitalMiddleEm = 0.35;

// A fraction's lines stand this far (ems) above and below the bar, measured
// to the middle of their capitals (so about 0.2 em of space between the bar
// and each line); the bar overhangs the longer line by half of the padding
// on each side. The whole stack is a little over two ems high and fits a
// default block at the default scale.
inline constexpr double NumeratorOffsetEm = 0.55;
inline constexpr double DenominatorOffsetEm = 0.62;
inline constexpr double FractionBarPaddingEm = 0.25;
inline constexpr double FractionBarWidthMm = 0.15;

struct TextLine {
    TextRuns runs;
    double raiseEm = 0;  // the middle of its capitals above the anchor, in ems
};

struct TextLines {
    std::vector<TextLine> lines;
    // A fraction: lines[0] over lines[1], both centred on the anchor, with a
    // bar through the anchor as long as the longer line plus the padding.
    bool fraction = false;
};

// The runs of one piece of a text: a Set text as shownRuns reads it, a
// polynomial as a formula, anything else as typed.
TextRuns pieceRuns(const TextPiece& piece);

// The lines of a figure's text.
TextLines figureTextLines(const FigureText& text);

}  // namespace zeb
