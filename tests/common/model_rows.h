// Writing rows of the model tables straight, for tests that build a diagram
// in memory.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace zeb::testkit {

// Sets element row e to a kind at (x, y) with half-sizes w, h and direction d;
// its texts are left as they are.
inline Element& putElement(Model& model, int e, int kind, int x, int y, int w = 0, int h = 0,
                           int d = 0) {
    Element& item = model.item(e);
    item.itemt = static_cast<int16_t>(kind);
    item.itemx = static_cast<int16_t>(x);
    item.itemy = static_cast<int16_t>(y);
    item.itemw = static_cast<int16_t>(w);
    item.itemh = static_cast<int16_t>(h);
    item.itemd = static_cast<int16_t>(d);
    return item;
}

// Sets link row k to a wire from pin `frompin` of element `from` (negative:
// sign-inverted) into pin `topin` of `to`; its resolved contacts are left as
// they are.
inline Link& putLink(Model& model, int k, int from, int frompin, int to, int topin) {
    Link& l = model.link(k);
    l.linkfrom = static_cast<int16_t>(from);
    l.linkfrompin = static_cast<int16_t>(frompin);
    l.linkto = static_cast<int16_t>(to);
    l.linktopin = static_cast<int16_t>(topin);
    return l;
}

}  // namespace zeb::testkit
