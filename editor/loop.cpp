// The command loop: start sequence, one pass (key, feedback, movement, mouse
// buttons, pending attributes, prompt or dispatch), the dispatch table and
// the small commands (f F space x y k ! Q C T A O r 5 z-report).
// Ctrl-Z and Ctrl-Y are undo and redo (editor/history.cpp).
//
// Sections:
//   start sequence
//   loop pass
//   small commands
//   dispatch table
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/error.h"
#include "base/exit_status.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/keymap.h"
#include "editor/pointer.h"
#include "platform/files.h"

namespace zeb {

// --- start sequence ---------------------------------------------------------

namespace {

// Half the length of the crosshair's arms, in frame pixels.
constexpr int kCrosshairArm = 10;

// The cursor image: the two diagonals of a 3 x 3 pixel square. Where the
// pointer is the cursor (a window) it is a crosshair, centred on the cursor,
// that the eye finds at once.
void makeCursorImage(Editor& ed) {
    ed.graphicsScreen();
    const int fg = ed.display.foreground();
    if (ed.platform.hasPointer()) {
        const int a = kCrosshairArm;
        ed.display.lineDevice(0, a, 2 * a, a, fg);
        ed.display.lineDevice(a, 0, a, a - 1, fg);
        ed.display.lineDevice(a, a + 1, a, 2 * a, fg);
        ed.st.cursorImage = ed.display.getImage(0, 0, 2 * a + 1, 2 * a + 1);
        ed.st.cursorHotX = ed.st.cursorHotY = a;
    } else {
        ed.display.lineDevice(0, 0, 2, 2, fg);
        ed.display.lineDevice(0, 2, 2, 0, fg);
        ed.st.cursorImage = ed.display.getImage(0, 0, 3, 3);
    }
    ed.display.clear();
}

}  // namespace

void startEditor(Editor& ed) {
    int buttons = 0;
    ed.st.mousePresent = ed.platform.mouseReset(buttons);
    ed.st.mouseButtons = ed.st.mousePresent ? buttons : 0;
    if (ed.st.mousePresent) {
        ed.platform.newline();
        ed.platform.printLine(printForm(static_cast<double>(buttons)) + "button mouse detected");
    }

    makeCursorImage(ed);
    setView(ed.view, ed.display);
    ed.recomputeSteps();

    ed.platform.clearScreen();
    ed.platform.locate(1, 1);
    ed.platform.print("Welcome to ZEBEDIT  version 2.0");
    ed.wait(0.5);

    ed.redraw();
    // Whatever was loaded at start is what the file holds.
    ed.history.reset(ed.model);
    updateWindowTitle(ed);
    ed.clearTopRow();
    ed.st.promptShown = PromptShown::Wire;
    ed.printPrompt();
    ed.st.promptShown = ed.st.wireInProgress ? PromptShown::Wire : PromptShown::Normal;
    ed.printCoordinates();
}

void runEditor(Editor& ed) {
    startEditor(ed);
    for (;;) {
        try {
            loopPass(ed);
        } catch (const ZebError& e) {
            editorTrap(ed, e);
        }
    }
}

// --- loop pass --------------------------------------------------------------

namespace {

// A text as the message line shows it: columns 1 to 68, trailing blanks left out.
std::string shownOnMessageLine(std::string text) {
    text = text.substr(0, 68);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The prompt of the state the editor is in, on the message line; with
// `keepMessage` a message there (anything but a prompt) stays.
void showStatePrompt(Editor& ed, bool keepMessage) {
    static const std::string normalShown = shownOnMessageLine(NormalPrompt);
    static const std::string wireShown = shownOnMessageLine(WirePrompt);
    EditorState& st = ed.st;
    const std::string row = shownOnMessageLine(ed.display.textRow(1));
    const bool wire = st.wireInProgress;
    const std::string& wanted = wire ? wireShown : normalShown;
    const std::string& other = wire ? normalShown : wireShown;
    if (row != wanted && (!keepMessage || row.empty() || row == other)) {
        ed.clearMessageLine();
        ed.printPrompt();
        ed.printCoordinates();
    } else if (row != wanted) {
        return;  // the message stays; the next move brings the prompt back
    }
    st.promptShown = wire ? PromptShown::Wire : PromptShown::Normal;
}

// After the attribute entry the wire running from the new block is anchored
// again at the block's output contact.
void reanchorWire(Editor& ed) {
    if (!ed.st.wireInProgress) return;
    ed.st.wireInProgress = false;
    ed.st.feedback = Feedback::Normal;
    ed.st.cursorX = ed.st.pendingOutX;
    ed.st.cursorY = ed.st.pendingOutY;
    startWire(ed);
}

}  // namespace

void loopPass(Editor& ed) {
    EditorState& st = ed.st;
    std::string key = ed.platform.inkey();
    const bool routing = st.autocorner && st.wireInProgress;
    wheelView(ed);
    // People type while the mouse moves: a key read in the pass in which the
    // pointer carried the cursor goes back to the buffer for the next pass.
    // (The motion counts of a mouse without a pointer drop it, as ever.)
    if (ed.feedbackAndMovement(key) && !key.empty()) {
        ed.platform.keyboard.putBack(key);
        key.clear();
    }
    if (routing && st.moved) afterAutocorner(ed);
    key = ed.mouseButtonKey(key, true);

    if ((!key.empty() || st.moved) && st.attributesPending) {
        const bool enter = key == KeyEnter;
        if (enter) {
            blockAttributeEntry(ed);
            afterCommand(ed, "attributes");
        }
        ed.clearTopRow();
        st.attributesPending = false;
        if (enter) {
            reanchorWire(ed);
            return;
        }
    }
    if (!st.moved && key.empty()) return;

    if (st.moved) {
        if (!st.wireInProgress && st.promptShown != PromptShown::Normal) {
            ed.clearMessageLine();
            ed.printPrompt();
        } else if (st.wireInProgress && st.promptShown != PromptShown::Wire) {
            ed.clearMessageLine();
            ed.printPrompt();
        }
        st.promptShown = st.wireInProgress ? PromptShown::Wire : PromptShown::Normal;
        ed.printCoordinates();
        return;
    }
    // A message stays until the next key; what the command shows stays in
    // turn, and otherwise the prompt says which state the editor is in.
    showStatePrompt(ed, false);
    dispatch(ed, key);
    showStatePrompt(ed, true);
}

// --- small commands -----------------------------------------------------------

namespace {

// A number typed at a prompt; false when the answer is empty or not a number.
bool parseNumber(const std::string& text, double& value) {
    const char* s = text.c_str();
    while (*s == ' ') ++s;
    if (*s == '\0') return false;
    char* end = nullptr;
    value = std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(value);
}

void cmdFiles(Editor& ed) {
    ed.textScreen();
    std::string fileSpec = ed.platform.input("DIR ?  >");
    if (fileSpec.empty()) fileSpec = "*.*";
    for (const std::string& entry : listDirectory(fileSpec)) ed.platform.printLine(entry);
    ed.platform.input("RETURN to continue");
    ed.backToGraphics();
}

void cmdChangeDirectory(Editor& ed) {
    ed.clearTopRow();
    std::string path = ed.platform.input("Enter new default directory > ");
    if (path.empty()) path = ".";
    changeDirectory(path);
    ed.clearTopRow();
}

// "x" and "y": the default block half-width or half-height, 1..50.
void cmdDefaultSize(Editor& ed, bool width) {
    int& value = width ? ed.model.defaultHalfWidth : ed.model.defaultHalfHeight;
    ed.message((width ? "Block width was " : "Block height was ") + freeFormat(static_cast<double>(value)));
    const std::string answer = ed.platform.input("    Now => ");
    double typed = 0;
    const bool valid = parseNumber(answer, typed);
    // The key that ends the wait stays in the buffer: the next pass runs it.
    ed.platform.waitKey(true);
    ed.clearMessageLine();
    // RETURN alone, or text that is no number, keeps the old value: someone
    // who only wanted to see the size must not end up with blocks of size 1.
    if (!valid) return;
    const double rounded = std::nearbyint(typed);
    value = static_cast<int>(std::clamp(rounded, 1.0, 50.0));
}

// A command's output, tabs expanded and other control characters left out,
// one text-screen line per output line (the screen scrolls).
void showCommandOutput(Editor& ed, const std::string& output) {
    std::string line;
    auto flush = [&] {
        ed.platform.printLine(line);
        line.clear();
    };
    for (const char c : output) {
        if (c == '\n') {
            flush();
        } else if (c == '\t') {
            line.append(8 - line.size() % 8, ' ');
        } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
            line += c;
        }
    }
    if (!line.empty()) flush();
}

void cmdRunProgram(Editor& ed) {
    ed.textScreen();
    const std::string commandLine = ed.platform.input("Enter program to execute =>");
    // The output goes to the text screen the user is looking at; only the
    // interactive shell of an empty line needs the terminal, and only when
    // there is one.
    if (commandLine.find_first_not_of(" \t") != std::string::npos) {
        // The screen shows the last lines in the end; a command that writes
        // megabytes is not scrolled through line by line.
        std::string output;
        runCommandCaptured(commandLine, output, size_t{64} << 10);
        showCommandOutput(ed, output);
    } else if (inTerminal()) {
        runCommand(commandLine);
    } else {
        ed.platform.printLine("No terminal for a shell: give the command line to run.");
    }
    auto con = createOutput("con", ed.platform);
    con->writeLine("Press any key");
    con->close();
    ed.platform.waitKey(true);
    ed.backToGraphics();
}

void cmdQuit(Editor& ed) {
    ed.graphicsScreen();
    ed.textScreen();
    if (ed.history.unsaved(ed.model)) ed.platform.print("Unsaved changes.  ");
    ed.platform.print("Are you sure?   Q to quit to DOS.");
    ed.platform.discardKeys(100);
    const std::string answer = ed.platform.waitKey(false);
    if (answer == "Q") {
        ed.platform.newline();
        ed.platform.print("Bye from ZEBEDIT");
        ed.wait(0.5);
        throw ProgramExit(ed.st.outputFailed ? ExitError : ExitWritten);
    }
    ed.backToGraphics();
}

void cmdToggleTypesetting(Editor& ed) {
    ed.clearMessageLine();
    ed.model.typesetting = !ed.model.typesetting;
    ed.platform.print(ed.model.typesetting ? "Typesetting ON" : "Typesetting OFF");
}

void reportBlockSize(Editor& ed) {
    ed.message("Block width = " + freeFormat(static_cast<double>(ed.model.defaultHalfWidth)) +
               ", height = " + freeFormat(static_cast<double>(ed.model.defaultHalfHeight)));
    ed.platform.newline();
    ed.clearMessageLine();
}

// "d" and "D" end a wire in progress before they act.
void endWireState(Editor& ed) {
    ed.st.wireInProgress = false;
    ed.st.feedback = Feedback::Normal;
}

}  // namespace

// --- dispatch table -------------------------------------------------------------

namespace {

// The commands that several keys share, and those that do more than one call.
void corner(Editor& ed) { cmdCorner(ed); }
void load(Editor& ed) { cmdLoad(ed, false); }
void join(Editor& ed) { cmdLoad(ed, true); }
void deleteLinks(Editor& ed) {
    endWireState(ed);
    cmdDeleteLinks(ed);
}
void deleteElement(Editor& ed) {
    endWireState(ed);
    cmdDeleteElement(ed);
}
// Esc lets go of a selection; without one it cancels as the drawing's Esc does.
void cancel(Editor& ed) {
    if (!ed.st.selection.active) return cmdCancel(ed);
    ed.st.selection.active = false;
    ed.redraw();
}
void toggleTextDisplay(Editor& ed) {
    ed.model.textDisplay = -ed.model.textDisplay;
    ed.redraw();
}
void toggleView(Editor& ed) {
    ed.st.modernView = !ed.st.modernView;
    if (!ed.st.squareWiresChosen) ed.st.squareWires = ed.st.modernView;
}
void zoom(Editor& ed) {
    cmdZoom(ed);
    reportBlockSize(ed);
}

constexpr Key typed(char c) { return Key::typed(c); }
constexpr Key scanCode(char c) { return Key::scanCode(c); }

}  // namespace

const std::vector<KeyCommand>& keymap() {
    using M = Mode;
    static const std::vector<KeyCommand> table = {
        {scanCode(scan::F10), cmdSketchMode, "sketch mode", M::Any, nullptr},
        {scanCode(scan::F1), cmdHelp, nullptr, M::Any, nullptr},
        {scanCode(scan::F2), cmdSave, nullptr, M::Any, nullptr},
        {scanCode(scan::F3), load, "load", M::Any, nullptr},
        {scanCode(scan::Ins), wireStartOrEnd, "wire", M::Any, nullptr},
        {typed('\x1b'), cancel, nullptr, M::Any, nullptr},
        {typed('\b'), cmdCancel, nullptr, M::Any, nullptr},
        {typed('.'), cmdFreeCorner, "corner", M::Any, nullptr},
        {typed('-'), cmdReversePolarity, "polarity", M::Any, nullptr},
        {typed('a'), cmdAttributeMode, "attributes", M::Any, nullptr},
        {typed('A'), cmdToggleAutocorner, nullptr, M::Any, nullptr},
        {typed('b'), cmdBlock, "block", M::Any, nullptr},
        // The export numbers the inputs and outputs (itemh), which the model
        // file keeps: a step of its own when the numbers changed.
        {typed('B'), cmdExportMatlab, "numbering", M::BlockDiagram, nullptr},
        {typed('c'), corner, "corner", M::Wiring, nullptr},
        {typed('*'), corner, "corner", M::Wiring, nullptr},
        {typed('\r'), corner, "corner", M::Wiring, nullptr},
        {typed('C'), [](Editor& ed) { ed.centreOnCursor(); }, nullptr, M::Any, nullptr},
        {typed('d'), deleteLinks, "delete links", M::Any, nullptr},
        {typed('D'), deleteElement, "delete", M::Any, nullptr},
        {typed('e'), cmdShowElementNumbers, nullptr, M::Any, nullptr},
        {typed('E'), cmdEconomize, "economize", M::Any, nullptr},
        {typed('f'), cmdFiles, nullptr, M::Any, nullptr},
        {typed('F'), cmdChangeDirectory, nullptr, M::Any, nullptr},
        {typed('g'), cmdToggleGrid, nullptr, M::Any, nullptr},
        {typed(' '), [](Editor& ed) { ed.snapToHalfGrid(); }, nullptr, M::Any, nullptr},
        {typed('G'), cmdMoveToGrid, "move to grid", M::Any, nullptr},
        {typed('h'), cmdHelp, nullptr, M::Any, nullptr},
        {typed('H'), cmdHelpCopy, nullptr, M::Any, nullptr},
        {typed('i'), [](Editor& ed) { cmdInput(ed, true); }, "input", M::Any, nullptr},
        {typed('I'), [](Editor& ed) { cmdInput(ed, false); }, "input", M::Any, nullptr},
        {typed('j'), cmdJunctionToCorner, "junction to corner", M::Any, nullptr},
        {typed('J'), join, "join", M::Any, nullptr},
        {typed('k'), [](Editor& ed) { ed.platform.clearScreen(); }, nullptr, M::Any, nullptr},
        {typed('K'), cmdKill, "kill model", M::Any, nullptr},
        {typed('l'), cmdLabel, "label", M::Any, nullptr},
        {typed('L'), load, "load", M::Any, nullptr},
        {typed('m'), cmdMove, "move", M::Any, nullptr},
        {typed('M'), cmdMagnify, nullptr, M::Any, nullptr},
        {typed('n'), [](Editor& ed) { cmdShowBlockNumbers(ed, false); }, nullptr, M::Any, nullptr},
        {typed('N'), [](Editor& ed) { cmdShowBlockNumbers(ed, true); }, nullptr, M::Any, nullptr},
        {typed('o'), cmdOutput, "output", M::Any, nullptr},
        {typed('O'), toggleTextDisplay, nullptr, M::Any, nullptr},
        {typed('P'), cmdListAttributes, nullptr, M::Any, nullptr},
        {typed('?'), cmdShowContacts, nullptr, M::Any, nullptr},
        {typed('/'), cmdShowContacts, nullptr, M::Any, nullptr},
        {typed('Q'), cmdQuit, nullptr, M::Any, nullptr},
        {typed('\x03'), cmdQuit, nullptr, M::Any, nullptr},  // Ctrl-C
        {typed('r'), [](Editor& ed) { ed.redraw(); }, nullptr, M::Any, nullptr},
        {typed('R'), cmdRecomputeContacts, nullptr, M::Any, nullptr},
        {typed('@'), cmdCircle, "circle", M::Sketch, nullptr},
        {typed('s'), cmdSummer, "summer", M::Any, nullptr},
        {typed('S'), cmdSave, nullptr, M::Any, nullptr},
        {typed('t'), cmdTranslate, "translate", M::Any, nullptr},
        {typed('T'), cmdToggleTypesetting, nullptr, M::Any, nullptr},
        {typed('u'), cmdMemoryReport, nullptr, M::Any, nullptr},
        {typed('w'), wireStartOrEnd, "wire", M::Any, nullptr},
        {typed('0'), wireStartOrEnd, "wire", M::Any, nullptr},
        {typed('+'), wireStartOrEnd, "wire", M::Any, nullptr},
        {typed('x'), [](Editor& ed) { cmdDefaultSize(ed, true); }, nullptr, M::Any, nullptr},
        {typed('y'), [](Editor& ed) { cmdDefaultSize(ed, false); }, nullptr, M::Any, nullptr},
        {typed('z'), zoom, "zoom", M::Any, nullptr},
        {typed('!'), cmdRunProgram, nullptr, M::Any, nullptr},
        // The keys added since the seven help pages, in the order of their page.
        {typed('\x1a'), cmdUndo, nullptr, M::Any,  // Ctrl-Z
         " Ctrl-Z   UNDOES the last change to the model. Again and again."},
        {typed('\x19'), cmdRedo, nullptr, M::Any,  // Ctrl-Y, Ctrl-Shift-Z
         " Ctrl-Y   REDOES what was undone. Also Ctrl-Shift-Z."},
        {typed('Y'), cmdCopy, "copy", M::Any, " Y        COPIES rectangular area of items with their wires. As t."},
        {scanCode(scan::Del), deleteElement, "delete", M::Any,
         " Del      DELETES the selection dragged with the mouse, or the item. As D."},
        {typed('V'), cmdTransferFunctions, nullptr, M::BlockDiagram,
         " V        Shows TRANSFER FUNCTIONS y/u, poles, zeros, gain, stability.\n"
         "          Num and Den must be lists of numbers. Also: zebtf model.zem\n"
         "          On its screen S, I, B, N PLOT step, impulse, Bode, Nyquist\n"
         "          with metrics and margins; + - choose the pair, Esc returns."},
        {scanCode(scan::F5), toggleView, nullptr, M::Any,
         " F5       Switches between the MODERN VIEW (typeset, anti-aliased) and\n"
         "          the classic screen. Also: zebedit --view modern|classic"},
        {scanCode(scan::F6), cmdToggleSquareWires, nullptr, M::Any,
         " F6       SQUARE WIRES on/off: m, G and t keep wires at moved items\n"
         "          horizontal and vertical, with corners added where needed."},
    };
    return table;
}

bool inMode(const Editor& ed, Mode mode) {
    switch (mode) {
        case Mode::Any: return true;
        case Mode::Wiring: return ed.st.wireInProgress;
        case Mode::BlockDiagram: return ed.blockDiagramMode();
        case Mode::Sketch: return !ed.blockDiagramMode();
    }
    return false;
}

namespace {

void runCommand(Editor& ed, const KeyCommand& command) {
    if (inMode(ed, command.mode))
        command.run(ed);
    else if (command.mode == Mode::Wiring)
        ed.beep();
    ed.showPromptAgain();
}

}  // namespace

// Each command is followed by the history's look at what it changed (an undo
// step, or side effects taken in), also when it ends by an error. Keys without
// a command (movement) leave the prompt as it is.
void dispatch(Editor& ed, const std::string& key) {
    const KeyCommand* command = findCommand(key);
    const char* step = command ? command->stepName : nullptr;
    try {
        if (command) runCommand(ed, *command);
    } catch (...) {
        afterCommand(ed, step);
        throw;
    }
    afterCommand(ed, step);
}

}  // namespace zeb
