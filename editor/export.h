// The MATLAB/Octave export ("B"): the text of the script for the diagram's
// signal analysis (analysis/diagram_analysis.h).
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

#include "analysis/diagram_analysis.h"

namespace zeb {

class Model;

// The script: its lines without line ends. `cancelled` holds the "Too many"
// message when the inputs or outputs do not fit the lists; the lines are then
// incomplete and must not be written.
struct MatlabScript {
    std::vector<std::string> lines;
    std::string cancelled;
};
MatlabScript matlabScript(const Model& model, const DiagramAnalysis& analysis,
                          const std::string& fileName, const std::string& date,
                          const std::string& time);

// The name typed at ".M filename = ": ".m" is appended when the last path
// component has no "."; the console device is left as it is.
std::string completeScriptName(const std::string& answer);

}  // namespace zeb
