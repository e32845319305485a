// The model file (.zem): writer and reader.
#pragma once

#include <string>

namespace zeb {

class Model;
class Console;
class InputFile;

enum class LoadMode { Load, Join };

// Writes the whole model under `name` (messages through the console).
void saveModel(Model& model, const std::string& name, Console& console);

// Completes a model file name typed by the user: empty -> "zebedit.zem";
// no "." in the last path component -> ".zem" appended.
std::string completeModelName(const std::string& answer);

// Reads an opened model file into the tables, from its header on (the caller
// has opened it and cleared the model in Load mode if it wants to).
// Returns false when the load stopped early (a message was shown).
struct LoadResult {
    bool complete = true;
    int offset = 0;           // elements were stored at file number + offset
    int lastElementRead = 0;
};
LoadResult readModel(Model& model, InputFile& file, LoadMode mode, Console& console);

}  // namespace zeb
