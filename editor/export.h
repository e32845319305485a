// The MATLAB/Octave export ("B"): tracing the diagram into signed sources,
// numbering inputs, outputs and blocks, and the text of the script.
//
// The export runs in three steps that the tests can drive one by one:
//   analyseDiagram()  traces every wire into a block or output back to a real
//                     source (through corners and junctions, summers dissolved
//                     into the signed sum of their inputs) and numbers the
//                     inputs and outputs (stored in itemh) and the blocks;
//   matlabScript()    the script lines for that analysis;
//   cmdExportMatlab() the editor command: the file-name question, the screen,
//                     the messages.
#pragma once

#include <string>
#include <vector>

namespace zeb {

class Model;

// What the tracing found. Feed entries are signed element numbers: +e or -e
// means the signal of source e enters with that sign; 0 is an empty row.
struct ExportAnalysis {
    // Set when the diagram cannot be exported (a wire ending in a void, the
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
ExportAnalysis analyseDiagram(Model& model);

// The script: its lines without line ends. `cancelled` holds the "Too many"
// message when the inputs or outputs do not fit the lists; the lines are then
// incomplete and must not be written.
struct MatlabScript {
    std::vector<std::string> lines;
    std::string cancelled;
};
MatlabScript matlabScript(const Model& model, const ExportAnalysis& analysis,
                          const std::string& fileName, const std::string& date,
                          const std::string& time);

// The name typed at ".M filename = ": ".m" is appended when the last path
// component has no "."; the console device is left as it is.
std::string completeScriptName(const std::string& answer);

}  // namespace zeb
