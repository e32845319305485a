// The converter dialog that ZEBLAT and ZEBPAGE share: the questions, the
// preview, the optional picture layout, the block questions, the preparation
// of the tables, and one pass of the writer. A profile holds every point
// where the two programs differ.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "core/command_line.h"
#include "scene/settings.h"

namespace zeb {

class Model;
struct Scene;
class Console;
class OutputFile;

using ConverterWriter = std::function<void(const Scene&, const ConverterSettings&, const PictureLayout&,
                                           OutputFile&, Console*)>;

struct ConverterProfile {
    ProgramInfo info;              // the command line: usage, --help, --version
    std::string program;           // "ZEBLAT": window title and messages
    std::string banner;
    bool quitOnEmptyName = true;   // ZEBLAT quits; ZEBPAGE uses "zebedit.zem"
    std::string outputQuestion;
    std::string defaultAnnouncement;
    std::string extension;         // "tex" or "ps", without the dot
    std::string styleFileLine;
    std::string pointSizeLine;
    std::string pointSizePrompt;
    bool numericPointSize = false; // ZEBPAGE keeps the number; ZEBLAT makes "11pt," or "12pt,"
    bool sizeWithoutBackslash = false;
    // Rewrites a block's Num and Den for the writer (ZEBLAT: "^" and "_" for
    // LaTeX); empty keeps them as typed.
    std::function<std::string(const std::string&)> blockText;
    bool announceRunning = false;  // "Running" before the writer starts
    std::string farewell;
    std::string outputKind;        // "TEX", "PostScript": for the end-of-input message
    ConverterWriter writer;
};

// File names.
// loadname up to and including the first "." of its file name; without one, the whole name.
std::string basenameOf(const std::string& loadname);
// Output name: empty -> basename + extension; no "." in its file name -> "." + extension appended.
std::string completeOutname(const std::string& answer, const std::string& basename,
                            const std::string& extension);

// The nine text-size commands and their shown factors.
bool isSizeCommand(const std::string& answer);


// The usage of a converter "NAME [OPTIONS] [MODEL [OUTPUT]]" and its help;
// `output` names what it writes ("a LaTeX picture document (.tex)").
ProgramInfo converterProgramInfo(const std::string& name, const std::string& output);

// Runs the whole program: `args` are the command-line arguments (without the
// program name). A model and an output name among them answer the model and
// output-name questions (shown as if typed); every other question is asked.
// Returns the exit status.
int runConverter(const ConverterProfile& profile, const std::vector<std::string>& args,
                 Console& console);

}  // namespace zeb
