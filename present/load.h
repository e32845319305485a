// A model file read as the programs read it: every message of the load on the
// console, in order, and the sketch question asked before the rows are read.
#pragma once

#include "core/modelfile.h"

namespace zeb {

class Console;

// One message of a load: a line; a sketch file's line and "RETURN to
// continue."; the beep, the shift found and the pause of a Join that lay too
// far away.
void showLoadMessage(Console& console, const LoadMessage& message);

// readModel with its messages shown; those found before an error are shown
// before it propagates.
LoadReport loadModel(Model& model, InputFile& file, LoadMode mode, Console& console);

}  // namespace zeb
