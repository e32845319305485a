// Sketch mode (F10): the block-diagram rules are switched off so that free
// figures can be drawn. The mode belongs to the model: a saved sketch is
// stamped as one and loads back as one; only clearing the model leaves it.
// The other commands read the mode through Editor::blockDiagramMode().
#include <string>

#include "core/model.h"
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
namespace {

void showWarning(Console& con) {
    con.printLine("                            SKETCH MODE");
    con.printLine("");
    con.printLine("This mode violates block diagram rules so arbitrary sketches can be drawn");
    con.printLine("\t\t\tfor inclusion into documents.");
    con.printLine("");
    con.printLine("Proceding will permanently stamp the model as a SKETCH, making it impossible");
    con.printLine("                  thereafter to make Matlab .M files");
    con.printLine("");
    con.print("RETURN to procede, else ESC ==> ");
}

}  // namespace

void cmdSketchMode(Editor& ed) {
    ed.textScreen();
    showWarning(ed.platform);
    ed.platform.waitKey(true);  // the key stays for after the picture is back
    ed.backToGraphics();
    const std::string key = ed.platform.inkey();
    if (key == KeyEnter) {
        ed.model.sketch = true;
        // Fine steps for free drawing, until the steps are next recomputed.
        ed.st.smallStepX = ed.st.smallStepY = 1;
        ed.st.autocorner = false;
        ed.message("SKETCH MODE");
    }
    ed.showPromptAgain();
}

}  // namespace zeb
