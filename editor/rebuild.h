// Rebuilding the contact table under a wire that is being drawn.
//
// Deriving the contacts again hands out their rows afresh, so a row that was
// the source of the wire in progress may belong to another element's pin
// afterwards. The commands that rebuild the contacts ("m" "G" "t" "E" "R")
// go through these so that the wire still leaves from the pin it started at.
#pragma once

namespace zeb {

class Editor;

// Derives every contact from the element table, then keepWireInProgress.
void rebuildContacts(Editor& ed);
// Finds the contact row of the wire's start element and pin again and puts
// the elastic line back on it; ends the wire when that pin is gone.
void keepWireInProgress(Editor& ed);

}  // namespace zeb
