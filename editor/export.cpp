// MATLAB/Octave export (not built yet: does nothing).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdExportMatlab(Editor&) {}
}  // namespace zeb
