// The wires of a model file's text by where they run: read from its element
// lines and wire lines, the pins placed as the programs place them.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "core/model.h"
#include "tests/common/model_rows.h"

namespace zebedit_test {

// The wire lines ("from,pin,to,pin") whose ends neither share x nor y, or
// name a pin the file lacks; empty when every wire runs horizontally or
// vertically.
inline std::vector<std::string> slantedWires(const std::string& zem) {
    zeb::Model elements(zeb::Model::MaxModsize);
    std::vector<std::string> slanted;
    std::istringstream in(zem);
    bool wires = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        if (line.rfind("El ", 0) == 0) {
            std::string tag;
            int n = 0, x = 0, y = 0, w = 0, h = 0, d = 0, t = 0;
            fields >> tag >> n >> x >> y >> w >> h >> d >> t;
            if (n >= 1 && n <= elements.modsize()) zeb::testkit::putElement(elements, n, t, x, y, w, h, d);
        } else if (line.rfind("WIRES:", 0) == 0) {
            wires = true;
        } else if (wires && !line.empty()) {
            int from = 0, fromPin = 0, to = 0, toPin = 0;
            char comma = 0;
            fields >> from >> comma >> fromPin >> comma >> to >> comma >> toPin;
            const bool named = std::abs(from) <= elements.modsize() && to >= 0 && to <= elements.modsize();
            const auto a = named ? zeb::pinPlace(elements.item(std::abs(from)), fromPin) : std::nullopt;
            const auto b = named ? zeb::pinPlace(elements.item(to), toPin) : std::nullopt;
            if (!a || !b || (a->x != b->x && a->y != b->y)) slanted.push_back(line);
        }
    }
    return slanted;
}

}  // namespace zebedit_test
