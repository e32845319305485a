// Sketch mode (not built yet: does nothing).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdSketchMode(Editor&) {}
}  // namespace zeb
