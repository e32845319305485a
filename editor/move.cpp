// Move, move to grid, translate, delete, economize (not built yet: do nothing).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdMove(Editor&) {}
void cmdMoveToGrid(Editor&) {}
void cmdTranslate(Editor&) {}
void cmdDeleteLinks(Editor&) {}
void cmdDeleteElement(Editor&) {}
void cmdEconomize(Editor&) {}
}  // namespace zeb
