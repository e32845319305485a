// Entry points of the editor's command families, one file each:
//   loop.cpp        command loop, dispatch, small commands (f F space x y k ! Q C T A O r 5)
//   lineedit.cpp    editline and the save dialog
//   placement.cpp   i I o b s l @ z j
//   wires.cpp       w . - c A, Esc, autocorner
//   modelcmds.cpp   S L J K (and F2 F3)
//   help.cpp        h H P u
//   move.cpp        m G t d D E
//   view.cpp        M g e n N ? / R
//   attributes.cpp  a
//   sketch.cpp      F10
//   export.cpp      B
#pragma once

#include <string>

namespace zeb {

class Editor;
class Model;

// Command loop (never returns normally; ProgramExit ends it).
void runEditor(Editor& ed);

// Line editor: edits `text` in place on the given text row (Part of the
// attribute entry and the save dialog). Returns the key that ended the edit:
// "\r" (RETURN), "\x1b" (Esc), or the extended Page Up / Page Down keys.
std::string editline(Editor& ed, std::string& text, int row, int col);
// The save dialog; returns false when the user cancelled.
bool saveDialog(Editor& ed);

// Corners and junctions left without links are removed (contacts freed).
void removeOrphans(Model& model);

// Move, translate, delete, economize.
void cmdMove(Editor& ed);
void cmdMoveToGrid(Editor& ed);
void cmdTranslate(Editor& ed);
void cmdDeleteLinks(Editor& ed);
void cmdDeleteElement(Editor& ed);
void cmdEconomize(Editor& ed);

// View and overlays.
void cmdMagnify(Editor& ed);
void cmdToggleGrid(Editor& ed);
void cmdShowElementNumbers(Editor& ed);
void cmdShowBlockNumbers(Editor& ed, bool connectorsToo);
void cmdShowContacts(Editor& ed);
void cmdRecomputeContacts(Editor& ed);

// Attribute mode and sketch mode.
void cmdAttributeMode(Editor& ed);
void cmdSketchMode(Editor& ed);

// MATLAB/Octave export.
void cmdExportMatlab(Editor& ed);

}  // namespace zeb
