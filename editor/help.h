// The help text and the listings of the help family, apart from the screens
// that show them (see editor/commands.h for the commands).
#pragma once

#include <string>
#include <vector>

namespace zeb {

class Model;
class OutputFile;
class Platform;

// The built-in help: seven pages separated by lines "ff", closed by "END".
const std::vector<std::string>& helpText();

// The page shown after those seven: the keys added since (undo, redo, copy).
const std::vector<std::string>& newKeysHelpPage();
// What "h" pages through: the seven pages, then the new keys' page.
const std::vector<std::string>& pagedHelpText();

// The help copy (the seven pages): every line up to but not including "END", separators too.
void writeHelpText(OutputFile& out);

// The attribute listing of every block (heading, then per block its element
// and ZEB numbers and its non-empty texts). When `stopOnKey` is given, a key
// pressed meanwhile is taken and ends the listing early (returns false).
bool writeAttributeListing(const Model& model, OutputFile& out, const std::string& date,
                           const std::string& time, Platform* stopOnKey = nullptr);

// True when the memory report adds its storage-full lines: one of the three
// tables is used to within five rows of its capacity.
bool storageFull(const Model& model);

}  // namespace zeb
