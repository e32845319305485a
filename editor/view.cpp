// Magnification, grid and overlays (not built yet: do nothing).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdMagnify(Editor&) {}
void cmdToggleGrid(Editor&) {}
void cmdShowElementNumbers(Editor&) {}
void cmdShowBlockNumbers(Editor&, bool) {}
void cmdShowContacts(Editor&) {}
void cmdRecomputeContacts(Editor&) {}
}  // namespace zeb
