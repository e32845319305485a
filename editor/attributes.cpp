// Attribute mode (not built yet: does nothing).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdAttributeMode(Editor&) {}
}  // namespace zeb
