// A block diagram written straight into the model tables, element by element
// and wire by wire, for tests of the export and the transfer functions.
#pragma once

#include <string>

#include "core/model.h"
#include "tests/common/model_rows.h"

namespace zeb::testkit {

// A diagram written straight into the tables. Pins: a block's input is pin 2,
// a summer's inputs are pins 2..4; every element's output is pin 1.
struct Diagram {
    Model& m;
    int next = 1;
    int nextLink = 1;

    int add(Kind t, int x, int y, int w = 2, int h = 2, int d = East) {
        const int i = next++;
        putElement(m, i, t, x, y, w, h, d);
        return i;
    }
    int input(int x, int y) { return add(KindInput, x, y); }
    int output(int x, int y) { return add(KindOutput, x, y); }
    int corner(int x, int y) { return add(KindCorner, x, y, 0, 0, DirNone); }
    int junction(int x, int y) { return add(KindJunction, x, y, 0, 0, DirNone); }
    int summer(int x, int y) { return add(KindSummer, x, y, 4, 4); }
    int block(int x, int y, const std::string& txt, const std::string& num,
              const std::string& den) {
        const int i = add(KindBlock, x, y, 8, 5);
        m.item(i).itemtxt = txt;
        m.item(i).itemnum = num;
        m.item(i).itemden = den;
        return i;
    }
    // A wire from the output of `from` into pin `toPin` of `to`; `inverted`
    // stores the minus sign of a negated summer input.
    void wire(int from, int to, int toPin = 1, bool inverted = false) {
        putLink(m, nextLink++, inverted ? -from : from, 1, to, toPin);
    }
    // The feedback path of a loop: from `from` down to height `y`, across to
    // the summer and up into its bottom input (pin 4), through two corners.
    void feedback(int from, int summer, int y, bool inverted = false) {
        const int down = corner(m.item(from).itemx, y);
        const int across = corner(m.item(summer).itemx, y);
        wire(from, down);
        wire(down, across);
        wire(across, summer, 4, inverted);
    }
    // u -> summer -> G -> junction -> y, fed back into the summer's bottom,
    // sign-inverted when `negative`: the example loop's layout.
    void loop(const std::string& num, const std::string& den, bool negative) {
        const int u = input(-48, 0);
        const int s = summer(-24, 0);
        const int g = block(8, 0, "G", num, den);
        const int j = junction(40, 0);
        const int y = output(64, 0);
        wire(u, s, 3);
        wire(s, g, 2);
        wire(g, j);
        wire(j, y);
        feedback(j, s, -24, negative);
    }
};

}  // namespace zeb::testkit
