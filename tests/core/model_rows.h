// Filling rows of the model tables in the model-core tests.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace zeb::test {

// Sets element row e to a kind at (x, y) with half-sizes w, h and direction d;
// its texts are left as they are.
inline Element& putElement(Model& model, int e, int kind, int x, int y, int w = 0, int h = 0, int d = 0) {
    Element& item = model.item(e);
    item.itemt = static_cast<int16_t>(kind);
    item.itemx = static_cast<int16_t>(x);
    item.itemy = static_cast<int16_t>(y);
    item.itemw = static_cast<int16_t>(w);
    item.itemh = static_cast<int16_t>(h);
    item.itemd = static_cast<int16_t>(d);
    return item;
}

}  // namespace zeb::test
