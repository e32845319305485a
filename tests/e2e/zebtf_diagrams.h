// What the tests of zebtf against Octave share: saving a diagram built in
// the tables as a model file, and the cascade with a disturbance both check.
#pragma once

#include <filesystem>
#include <memory>

#include "core/model.h"
#include "core/modelfile.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "tests/common/diagram.h"

namespace zeb::testkit {

inline void saveDiagram(Model& m, const std::filesystem::path& path) {
    QuietConsole quiet;
    m.loadname = path.filename().string();
    std::unique_ptr<OutputFile> out = createOutput(path.string(), quiet);
    writeModel(m, *out);
    out->close();
}

// A PI controller, then the plant in two parts with a disturbance u2
// entering between them; unity negative feedback of y.
inline void cascadeWithDisturbance(Diagram& d) {
    const int u1 = d.input(-96, 0);
    const int s1 = d.summer(-72, 0);
    const int c = d.block(-40, 0, "C", "[2 1]", "[1 0]");
    const int s2 = d.summer(-8, 0);
    const int u2 = d.input(-8, -40);
    const int p1 = d.block(24, 0, "P1", "1", "[1 1]");
    const int p2 = d.block(56, 0, "P2", "3", "[1 2]");
    const int j = d.junction(80, 0);
    const int y = d.output(96, 0);
    const int k1 = d.corner(80, 32);
    const int k2 = d.corner(-72, 32);
    d.wire(u1, s1, 3);
    d.wire(s1, c, 2);
    d.wire(c, s2, 3);
    d.wire(u2, s2, 4);
    d.wire(s2, p1, 2);
    d.wire(p1, p2, 2);
    d.wire(p2, j);
    d.wire(j, y);
    d.wire(j, k1);
    d.wire(k1, k2);
    d.wire(k2, s1, 2, true);
}

}  // namespace zeb::testkit
