/*
 * Derives block corners, superscript points and split label texts from raw model values.
 */
#include "scene/elementparts.h"

#include <cmath>
#include <utility>

#include "core/labels.h"
#include "core/model.h"

namespace zeb {

BlockCorners blockCorners(const Element& item) {
    // The width and height reach both ways from the centre, and a negative one reverses the
    // corners: x 10 with width -4 gives 14 and 6, swapped to 6 and 14.
    int xa = item.itemx - item.itemw, xb = item.itemx + item.itemw;
    int ya = item.itemy - item.itemh, yb = item.itemy + item.itemh;
    if (xa > xb) std::swap(xa, xb);
    if (ya > yb) std::swap(ya, yb);
    return {xa, ya, xb, yb};
}

// For y1 = 10 and y2 = 20 the height is 20 + 0.3 * 10 = 23.
Point superscriptPoint(const BlockCorners& c) {
    // Single precision, as every value the writers compute.
    const float py = static_cast<float>(c.y2) + 0.3f * static_cast<float>(c.y2 - c.y1);
    return {static_cast<double>(c.x2), static_cast<double>(std::nearbyint(py))};
}

TextParts splitText(const std::string& t) {
    const LabelCodes codes = splitLabel(t);
    TextParts parts;
    parts.justification = codes.justify == 0 ? "l" : (codes.justify == -6 ? "r" : "c");
    parts.size = codes.size;
    parts.text = codes.text;
    return parts;
}

std::string sizeWord(char size) { return sizeName(size, "HUGE", ""); }

}  // namespace zeb
