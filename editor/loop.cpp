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
#include "platform/files.h"

namespace zeb {

// --- start sequence ---------------------------------------------------------

namespace {

// The cursor image: the two diagonals of a 3 x 3 pixel square.
void makeCursorImage(Editor& ed) {
    ed.graphicsScreen();
    const int fg = ed.display.foreground();
    ed.display.lineDevice(0, 0, 2, 2, fg);
    ed.display.lineDevice(0, 2, 2, 0, fg);
    ed.st.cursorImage = ed.display.getImage(0, 0, 3, 3);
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

// The message line as shown: columns 1 to 68, trailing blanks left out.
std::string messageLineText(const Editor& ed) {
    std::string row = ed.display.textRow(1).substr(0, 68);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

std::string promptText(const char* prompt) {
    std::string text = std::string(prompt).substr(0, 68);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The prompt of the state the editor is in, on the message line; with
// `keepMessage` a message there (anything but a prompt) stays.
void showStatePrompt(Editor& ed, bool keepMessage) {
    EditorState& st = ed.st;
    const std::string row = messageLineText(ed);
    const bool wire = st.wireInProgress;
    const std::string wanted = promptText(wire ? WirePrompt : NormalPrompt);
    const std::string other = promptText(wire ? NormalPrompt : WirePrompt);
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
    ed.feedbackAndMovement(key);
    if (routing && st.moved) afterAutocorner(ed);
    key = ed.mouseButtonKey(key);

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

void runCommand(Editor& ed, const std::string& key) {
    EditorState& st = ed.st;
    if (isExtended(key)) {
        switch (key[1]) {
            case scan::F10: cmdSketchMode(ed); break;
            case scan::F1: cmdHelp(ed); break;
            case scan::F2: cmdSave(ed); break;
            case scan::F3: cmdLoad(ed, false); closeAllFiles(); break;
            case scan::Ins: wireStartOrEnd(ed); break;
            default: return;  // movement keys and keys without a command
        }
        ed.showPromptAgain();
        return;
    }
    if (key.size() != 1) return;
    switch (key[0]) {
        case '\x1b':
        case '\b': cmdCancel(ed); break;
        case '.': cmdFreeCorner(ed); break;
        case '-': cmdReversePolarity(ed); break;
        case 'a': cmdAttributeMode(ed); break;
        case 'A': cmdToggleAutocorner(ed); break;
        case 'b': cmdBlock(ed); break;
        case 'B':
            if (ed.blockDiagramMode()) cmdExportMatlab(ed);
            break;
        case 'c':
        case '*':
        case '\r':
            if (st.wireInProgress)
                cmdCorner(ed);
            else
                ed.beep();
            break;
        case 'C': ed.centreOnCursor(); break;
        case 'd': endWireState(ed); cmdDeleteLinks(ed); break;
        case 'D': endWireState(ed); cmdDeleteElement(ed); break;
        case 'e': cmdShowElementNumbers(ed); break;
        case 'E': cmdEconomize(ed); break;
        case 'f': cmdFiles(ed); break;
        case 'F': cmdChangeDirectory(ed); break;
        case 'g': cmdToggleGrid(ed); break;
        case ' ': ed.snapToHalfGrid(); break;
        case 'G': cmdMoveToGrid(ed); break;
        case 'h': cmdHelp(ed); break;
        case 'H': cmdHelpCopy(ed); break;
        case 'i': cmdInput(ed, true); break;
        case 'I': cmdInput(ed, false); break;
        case 'j': cmdJunctionToCorner(ed); break;
        case 'J': cmdLoad(ed, true); closeAllFiles(); break;
        case 'k': ed.platform.clearScreen(); break;
        case 'K': cmdKill(ed); break;
        case 'l': cmdLabel(ed); break;
        case 'L': cmdLoad(ed, false); closeAllFiles(); break;
        case 'm': cmdMove(ed); break;
        case 'M': cmdMagnify(ed); break;
        case 'n': cmdShowBlockNumbers(ed, false); break;
        case 'N': cmdShowBlockNumbers(ed, true); break;
        case 'o': cmdOutput(ed); break;
        case 'O':
            ed.model.textDisplay = -ed.model.textDisplay;
            ed.redraw();
            break;
        case 'P': cmdListAttributes(ed); break;
        case '?':
        case '/': cmdShowContacts(ed); break;
        case 'Q':
        case '\x03': cmdQuit(ed); break;
        case 'r': ed.redraw(); break;
        case 'R': cmdRecomputeContacts(ed); break;
        case '@': cmdCircle(ed); break;
        case 's': cmdSummer(ed); break;
        case 'S': cmdSave(ed); break;
        case 't': cmdTranslate(ed); break;
        case 'T': cmdToggleTypesetting(ed); break;
        case 'u': cmdMemoryReport(ed); break;
        case 'V':
            if (ed.blockDiagramMode()) cmdTransferFunctions(ed);
            break;
        case 'w':
        case '0':
        case '+': wireStartOrEnd(ed); break;
        case 'x': cmdDefaultSize(ed, true); break;
        case 'y': cmdDefaultSize(ed, false); break;
        case 'z':
            cmdZoom(ed);
            reportBlockSize(ed);
            break;
        case '!': cmdRunProgram(ed); break;
        case 'Y': cmdCopy(ed); break;
        case '\x1a': cmdUndo(ed); break;   // Ctrl-Z
        case '\x19': cmdRedo(ed); break;   // Ctrl-Y, Ctrl-Shift-Z
        default: return;  // no command
    }
    ed.showPromptAgain();
}

}  // namespace

// Each command is followed by the history's look at what it changed (an undo
// step, or side effects taken in), also when it ends by an error.
void dispatch(Editor& ed, const std::string& key) {
    const char* step = undoStepName(key);
    try {
        runCommand(ed, key);
    } catch (...) {
        afterCommand(ed, step);
        throw;
    }
    afterCommand(ed, step);
}

}  // namespace zeb
