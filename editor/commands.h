// Entry points of the editor's command families, one file each. Which key runs
// which command, the undo step it makes, the state it needs and its line on the
// help's added-keys page are one table, the keymap (editor/keymap.h).
//   editor.cpp      Editor's shared operations, removeOrphans
//   loop.cpp        command loop, the keymap's table and dispatch, small commands
//   keymap.cpp      the keymap's lookups
//   trap.cpp        the editor's error trap and crash save
//   lineedit.cpp    editLine and the save dialog
//   placement.cpp   connectors, blocks, summers, labels, circles, zoom, junctions
//   wires.cpp       wires, corners, polarity, autocorner, cancel
//   modelcmds.cpp   save, load, join, kill
//   help.cpp        help, help copy, attribute listing, memory report
//   move.cpp        move, move to grid, translate, deletes, economize, F6
//   square_wires.cpp  the moves' wires kept horizontal and vertical (editor/square_wires.h)
//   view.cpp        magnify, grid, element and block numbers, contacts
//   attributes.cpp  attribute mode
//   sketch.cpp      sketch mode
//   export.cpp      the MATLAB/Octave export (the analysis itself is in analysis/)
//   history.cpp     undo, redo, the window title
//   undo.cpp        the undo history itself (editor/undo.h)
//   copy.cpp        copying an area
//   transfer.cpp    the transfer functions' screen
//   response_plots.cpp  the plots of that screen (S I B N, + -)
#pragma once

#include <string>
#include <vector>

namespace zeb {

class Editor;
class Model;
class Console;

class ZebError;

// Command loop (never returns normally; ProgramExit ends it, EndOfInput ends
// a headless run whose keys are used up).
void runEditor(Editor& ed);
// The start sequence alone (banner, redraw, prompt) and one loop pass; the
// loop is these two, with the error trap around each pass.
void startEditor(Editor& ed);
void loopPass(Editor& ed);
// Dispatches one command key (the loop's last step).
void dispatch(Editor& ed, const std::string& key);

// The editor's error trap: message, numbers, "Error.  Press any key.", the
// five-second rule with the crash save to "zebsalve.zem", back to graphics.
void editorTrap(Editor& ed, const ZebError& error);
// Saves the model to "zebsalve.zem" as the save dialog does (tidyForSave, then
// the model file writer), never over an existing file. When that file exists
// or cannot be written (read-only, a folder of that name) the model goes to
// "zebsalve-PID.zem" (created exclusively) in the current folder, in $TMPDIR
// or in /tmp. Returns the name written, "" when none could be. An error
// inside it is reported, never trapped again.
std::string crashSave(Model& model, Console& console);
// The crash save, then a line on standard error: "zebedit: WHY; the model was
// saved to NAME", or which places were tried. False when nothing was saved.
bool crashSaveAndSay(Model& model, Console& console, const std::string& why);
// The crash save of a program on its way out (nobody is there to answer a
// question), with crashSaveAndSay's line on standard error.
bool saveOnTheWayOut(Model& model, const std::string& why);
// The crash save of a run ended by signal `signo`; the exit status: 128 +
// signo when the model was saved, 1 when it could not be saved anywhere.
int saveAfterSignal(Model& model, int signo);

// Line editor: edits `line` in place from the current text position.
// Returns the key that ended the edit, "\r" (RETURN) or "\x1b" (Esc); on Esc
// the line is the restore value. Page Up copies `below` in, Page Down `above`.
std::string editLine(Editor& ed, std::string& line, const std::string& restore,
                     const std::string& below, const std::string& above);
// Short form: edits `text` at the given text row and column; Esc restores the
// text as it was, Page Down brings it back too, Page Up empties the line.
std::string editLine(Editor& ed, std::string& text, int row, int col);
// The save dialog; returns false when the user cancelled.
bool saveDialog(Editor& ed);
// Before "B", "H" or "P" writes the file `name`: false, back in the drawing,
// when it is the loaded model (whatever its spelling; the message line says
// so) or a file that is there already and the save dialog's question about it
// is not answered with RETURN. Devices ("con", "prn") are always written.
bool mayWriteOver(Editor& ed, const std::string& name);
// The name rules of the save dialog: empty -> "con.zem"; no "." in the last
// path component -> ".zem" appended; otherwise the extension is cut to three
// characters after the first "." of the last component.
std::string saveFileName(const std::string& answer);

// Corners and junctions left without links are removed (itemt 0, contacts
// x = 30000 so no search finds them until contacts are derived again).
void removeOrphans(Model& model);
// What every save does to the model first: orphans removed, and the direction
// of every corner and junction set to 0.
void tidyForSave(Model& model);

// Placement: connectors, block and its attribute entry, summer, label,
// circle, zoom, junction back to corner.
void cmdInput(Editor& ed, bool startWire);   // "i" (true), "I" (false)
void cmdOutput(Editor& ed);                  // "o"
void cmdBlock(Editor& ed);                   // "b"
void blockAttributeEntry(Editor& ed);        // RETURN right after "b"
void cmdSummer(Editor& ed);                  // "s"
void cmdLabel(Editor& ed);                   // "l"
void cmdCircle(Editor& ed);                  // "@" (sketch mode; the keymap refuses it in block diagrams)
void cmdZoom(Editor& ed);                    // "z"
void cmdJunctionToCorner(Editor& ed);        // "j"
// Places an input connector at the (snapped) cursor; its element number, or
// 0 when it was refused (message shown).
int placeConnector(Editor& ed, int kind);

// Wires.
void wireStartOrEnd(Editor& ed);             // "w" "0" "+" Ins
void startWire(Editor& ed);
void endWire(Editor& ed);
// Corner while routing; false when it was refused.
bool cmdCorner(Editor& ed);                  // "c" "*" RETURN
void cmdCancel(Editor& ed);                  // Esc, Backspace
void cmdReversePolarity(Editor& ed);         // "-"
void cmdToggleAutocorner(Editor& ed);        // "A"
void cmdFreeCorner(Editor& ed);              // "."
// After a keyboard move while a wire is in progress and autocorner is on.
void autoCorner(Editor& ed);

// Model files and clearing.
void cmdSave(Editor& ed);                    // "S", F2
void cmdLoad(Editor& ed, bool join);         // "L", F3 (false); "J" (true)
void cmdKill(Editor& ed);                    // "K"

// Help, listings and the memory report.
void cmdHelp(Editor& ed);                    // "h", F1
void cmdHelpCopy(Editor& ed);                // "H"
void cmdListAttributes(Editor& ed);          // "P"
void cmdMemoryReport(Editor& ed);            // "u"; also when a table is full

// Move, translate, delete, economize. With a selection (a rectangle dragged
// with the mouse) "t" moves and "D" deletes what lies inside it.
void cmdMove(Editor& ed);
void cmdMoveToGrid(Editor& ed);
void cmdTranslate(Editor& ed);
void cmdToggleSquareWires(Editor& ed);       // F6
// With square wires on: keeps the wires at the elements that have just moved
// by (dx, dy) square (editor/square_wires.h). False when they cannot be kept
// so: the tables are full (the memory report is shown) or a corner would
// leave the model plane (a message); nothing was changed then, and the
// caller puts its move back.
bool keepWiresSquare(Editor& ed, const std::vector<int>& moved, int dx, int dy);
void cmdDeleteLinks(Editor& ed);
void cmdDeleteElement(Editor& ed);
void cmdEconomize(Editor& ed);
// Puts element e's centre at the cursor as "m" commits a move: refused
// ("Cancelled. Contacts will overlap") when its contacts would lie on others
// in a block diagram.
void moveElementToCursor(Editor& ed, int e);
// The elements whose centres lie in the selection (its border counting as
// inside, as for the rectangle of "t"), in table order.
std::vector<int> selectedElements(const Editor& ed);
// The element a press at (x, y) takes hold of: the block whose box holds the
// point, else the element nearest by its centre within the miss distance of
// "m"; 0 for none.
int elementAt(const Editor& ed, float x, float y);

// View and overlays.
void cmdMagnify(Editor& ed);
void cmdToggleGrid(Editor& ed);
void cmdShowElementNumbers(Editor& ed);
void cmdShowBlockNumbers(Editor& ed, bool large);  // "n" (false), "N" (true: large text)
void cmdShowContacts(Editor& ed);
void cmdRecomputeContacts(Editor& ed);
// The view "M" sets for the factor f, its centre the grid point nearest
// (x, y) + offsetKept * (old centre - (x, y)): 0 centres on (x, y) as "M"
// does, 1 / f leaves (x, y) where it is on the screen (the wheel). Refused
// with the messages of "M".
void magnifyAbout(Editor& ed, double f, double x, double y, double offsetKept);
// The view moved by (dx, dy) model units (multiples of the grid); a beep
// when it would leave the model plane.
void panView(Editor& ed, int dx, int dy);
// Sets magnification and centre, hides the grid below 0.33 as "M" does,
// and redraws.
void showView(Editor& ed, float m, int cx, int cy);

// Attribute mode and sketch mode.
void cmdAttributeMode(Editor& ed);
void cmdSketchMode(Editor& ed);

// MATLAB/Octave export.
void cmdExportMatlab(Editor& ed);             // "B" (the keymap refuses it in sketch mode)

// Copying an area: the elements inside a rectangle and the wires between
// them, placed again where the cursor puts the copy.
void cmdCopy(Editor& ed);                    // "Y"

// Undo and redo; the undo step a command key makes ("delete" for "D"),
// nullptr for keys that are not undone (views, overlays, saves).
void cmdUndo(Editor& ed);                    // Ctrl-Z
void cmdRedo(Editor& ed);                    // Ctrl-Y, Ctrl-Shift-Z
const char* undoStepName(const std::string& key);
// After every command: what it changed becomes the step `stepName`, or with
// nullptr joins the history without a step; then the window title.
void afterCommand(Editor& ed, const char* stepName);
// After a cursor move while a wire is routed with autocorner on: the corner
// it placed at a turn is a step of its own.
void afterAutocorner(Editor& ed);
// "ZEBEDIT - loop.zem", with " *" while changes are not saved.
void updateWindowTitle(Editor& ed);
std::string modelDisplayName(const Editor& ed);
// The diagram's transfer functions on the text screen.
void cmdTransferFunctions(Editor& ed);   // "V"
struct ShownPair;
// The keys of V's screen that show a plot: S step, I impulse, B Bode, N Nyquist.
bool isPlotKey(const std::string& key);
// The plot `firstKey` names of the diagram's first pair (of `pairs`, the
// diagram's responsePairs), then as the keys choose; returns to the drawing.
void showResponsePlots(Editor& ed, const std::vector<ShownPair>& pairs, const std::string& firstKey);

}  // namespace zeb
