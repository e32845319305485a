// The model file (.zem): writer and reader.
#pragma once

#include <string>

#include "platform/files.h"

namespace zeb {

class Model;
class Console;
class InputFile;
class OutputFile;

enum class LoadMode { Load, Join };

// Writes the whole model under `name` (messages through the console). The
// crash save keeps an existing file (Existing::Keep): the save is refused.
void saveModel(Model& model, const std::string& name, Console& console,
               Existing existing = Existing::Replace);

// Writes the file's text (header to last wire line) to an opened output.
// saveModel() is this plus its messages, the file creation and the console wait.
void writeModel(const Model& model, OutputFile& out);

// Completes a model file name typed by the user: empty -> "zebedit.zem";
// no "." in the last path component -> ".zem" appended.
std::string completeModelName(const std::string& answer);

// Completes the name given to the save dialog: empty -> "con.zem" (the model is
// shown on the console); no "." in the last path component -> ".zem" appended;
// otherwise the extension is cut to at most three characters.
std::string completeSaveName(const std::string& answer);

// Reads an opened model file into the tables, from its header on (the caller
// has opened it and cleared the model in Load mode if it wants to), and closes
// it. `complete` is false when anything in the file was not taken in (a
// message was shown for it). Either way the tables are consistent and the
// caller derives contacts afresh. A value beyond 16 bits throws
// ZebError(err::Overflow) after the rows of this load have been freed.
// `rejected` marks a load that stopped before the end of the file: not a model
// file (top line, version), more elements or links than the tables hold, a
// line too long to be one; a converter draws nothing from such a load.
struct LoadResult {
    bool complete = true;
    bool rejected = false;
    int offset = 0;           // elements were stored at file number + offset
    int lastElementRead = 0;  // highest element number read from the file
    int wiresNotLoaded = 0;   // wire lines left out: unreadable, or naming a pin the element lacks
    // Wire lines left out without a word because they name an element the
    // file does not have, and the first such line's number.
    int wiresToMissingElements = 0;
    int firstWireToMissingLine = 0;
    // Every wire line of the file that is not in the model: a picture lacks them.
    int wiresLeftOut() const { return wiresNotLoaded + wiresToMissingElements; }
};
LoadResult readModel(Model& model, InputFile& file, LoadMode mode, Console& console);

}  // namespace zeb
