// The diagram's signal analysis, shared by the MATLAB/Octave export ("B") and
// the transfer functions ("V", ZEBTF).
//
// analyseDiagram() traces every wire into a block or output back to a real
// source (through corners and junctions, summers dissolved into the signed
// sum of their inputs), numbers the inputs and outputs (stored in itemh, as
// "N" shows them) and the blocks, and lists who feeds whom.
#pragma once

#include <string>
#include <vector>

namespace zeb {

class Model;

// What the tracing found. Feed entries are signed element numbers: +e or -e
// means the signal of source e enters with that sign; 0 is an empty row.
struct DiagramAnalysis {
    // Set when the diagram cannot be analysed (a wire ending in a void, the
    // feed list full, summers feeding each other without a block); then
    // nothing else is filled in and itemh is unchanged.
    std::string refusal;

    std::vector<int> feed;        // rows 1..modsize-1 (row 0 unused)
    std::vector<int> feedFirst;   // per element: first feed row, 0 = no range
    std::vector<int> feedLast;    // per element: last feed row
    std::vector<int> inputs;      // input list: input elements in order of first occurrence
    std::vector<int> outputs;     // output list: output elements in element order
    std::vector<int> blockNumber; // per element: 1.. for blocks in element order, else 0
    int nblocks = 0;
    std::vector<int> inputFed;      // blocks (element order) fed by at least one input
    std::vector<int> outputFeeding; // distinct blocks feeding outputs, first occurrence
    int qWidth = 0;
};

// The input and output lists hold this many entries; only the ones before the
// last are searched when the matrices are written.
inline constexpr int ConnectorListSize = 50;

// Traces the diagram and numbers inputs and outputs (their itemh); touches
// nothing else in the model.
DiagramAnalysis analyseDiagram(Model& model);

// The element kind of e (KindFree for a number outside the tables).
int kindOf(const Model& model, int e);

// The sign of a feed entry or link source: -1 for a negative one, else +1.
inline int signOf(int v) { return v < 0 ? -1 : 1; }

// The sum of the signs of e's feed entries that name `source`: how often, and
// with which sign, the signal of `source` enters e.
int signSum(const DiagramAnalysis& a, int e, int source);

// The connector carrying `number` (its itemh after the analysis), looked for
// in all list rows but the last; 0 when it is not there.
int connectorNumbered(const Model& model, const std::vector<int>& list, int number);

}  // namespace zeb
