// The SVG document a figure is written into: one standalone SVG 1.1 file, its
// size in millimetres, user units of one millimetre (the viewBox), y growing
// downward as SVG has it while the model's y grows upward. It references
// nothing outside itself: no images, no style sheets, no web fonts, only a
// list of common installed font families.
//
// The canvas takes model coordinates and maps them itself; the line width
// and text sizes, which should look the same next to 10 pt text whatever the
// figure's scale, are in millimetres. Numbers are written as every figure
// file writes them (scene/figure.h figureNumber).
#pragma once

#include <string>
#include <vector>

#include "typeset/settext.h"

namespace zeb {

// The font families texts ask for, best first: the serif faces most systems
// and browsers have, ending in the generic family.
extern const char* const SvgFontFamilies;

enum class TextAnchor { Start, Middle, End };

struct ModelPoint {
    double x, y;
};

class SvgCanvas {
public:
    // The figure's box in model units (margins included) and its scale.
    SvgCanvas(double left, double bottom, double right, double top, double mmPerUnit,
              double lineWidthMm);

    double widthMm() const { return (right_ - left_) * scale_; }
    double heightMm() const { return (top_ - bottom_) * scale_; }
    // Where a model point lies on the page, in millimetres from the top left corner.
    double pageX(double x) const { return (x - left_) * scale_; }
    double pageY(double y) const { return (top_ - y) * scale_; }

    // A stroked line through the points (two or more); `widthMm` 0 for the
    // figure's line width; `attributes` (" stroke-dasharray=...") are added
    // to the element as they stand.
    void line(const std::vector<ModelPoint>& points, double widthMm = 0,
              const std::string& attributes = "");
    // A closed shape through the points: its outline stroked, or filled.
    void polygon(const std::vector<ModelPoint>& points, bool filled);
    // A circle of `radius` model units, stroked or filled.
    void circle(ModelPoint centre, double radius, bool filled);
    // A text anchored at `at`: the anchor is its left end, middle or right
    // end, and the middle of its capital letters' height; `raiseMm` moves it
    // up on the page from there.
    void text(ModelPoint at, TextAnchor anchor, double sizeMm, const TextRuns& runs,
              double raiseMm = 0);
    // A horizontal rule `lengthMm` long centred on `at` (a fraction's bar).
    void rule(ModelPoint at, double lengthMm, double widthMm);

    // The whole file; `title` (UTF-8) becomes the document's title.
    std::string document(const std::string& title) const;

private:
    std::string points(const std::vector<ModelPoint>& pts) const;

    double left_, bottom_, right_, top_, scale_;
    double lineWidth_;
    std::string strokes_;  // lines and outlines: one group with the stroke style
    std::string fills_;    // arrowheads and dots
    std::string texts_;
};

}  // namespace zeb
