// Square wires: when elements move, the wire segments at them that ran
// horizontally or vertically keep doing so.
//
// A segment that was horizontal only asks its two ends to move by the same
// vertical amount, a vertical one the same horizontal amount, so the two
// directions are solved apart. Per direction, the segments of that direction
// join wire ends into straight runs. A run that holds a moved element and
// otherwise only corners and junctions moves with the element: its corners
// slide along the segments beyond them, which keep their direction. A run that
// also holds an element that stays (a block's pin, an input) keeps its corners
// where they are, and each of its segments between a moved end and a staying
// end is broken by two new corners into a step (along, across, along), so both
// ends keep the direction they had. Wires between two moved elements simply
// translate; segments that slanted before the move are left alone.
#pragma once

#include <vector>

#include "core/model.h"

namespace zeb {

enum class Squaring {
    Done,        // the wires are square (or nothing needed changing)
    TablesFull,  // the corners needed do not fit the tables: nothing changed
    OutOfRange,  // a corner would leave the model plane: nothing changed
};

// `moved` are the elements that have just moved by (dx, dy) (their centres
// already hold the new places). Moves the corners and inserts the corners
// that keep the wires at them square; the contact table is left to the
// caller's derivation.
Squaring squareWires(Model& model, const std::vector<int>& moved, int dx, int dy);

}  // namespace zeb
