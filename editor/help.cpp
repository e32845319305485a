// Help pages, help copy, attribute listing and memory report (not built yet:
// do nothing until the help family lands).
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
void cmdHelp(Editor&) {}
void cmdHelpCopy(Editor&) {}
void cmdListAttributes(Editor&) {}
void cmdMemoryReport(Editor&) {}
}  // namespace zeb
