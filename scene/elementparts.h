// What both writers take from an element in the same way: a block's corners,
// the point of its superscript, and the label codes at the start of a text.
#pragma once

#include <string>

namespace zeb {

struct Element;

// A block's corners, ordered so that x1 <= x2 and y1 <= y2.
struct BlockCorners {
    int x1, y1, x2, y2;
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
};
BlockCorners blockCorners(const Element& item);

// A point in model units; the origin unless given.
struct Point {
    double x = 0, y = 0;
};
// Where a block's ZEB number stands: above its top right corner by 30 % of
// its height, rounded to whole units.
Point superscriptPoint(const BlockCorners& c);

// A title or label text split by its codes: the justification letter ("l",
// "r" or "c"), the size code letter (0 for none) and the rest of the text.
struct TextParts {
    std::string justification;
    char size = 0;
    std::string text;
};
TextParts splitText(const std::string& t);

// The size word both outputs name a size code by ("tiny" ... "large", "HUGE"
// for \H); empty for no code.
std::string sizeWord(char size);

}  // namespace zeb
