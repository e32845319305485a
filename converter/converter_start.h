// What the three converters do alike before they write anything: the options
// from the command line, a model set up by them, and the preview, whose
// drawing resolves every wire to its two contacts for the writers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/options.h"

namespace zeb {

class Console;
class Display;
class Model;
class Platform;

// The window the preview shows the model in; a plot maps the same window
// onto the paper.
struct PreviewWindow {
    static constexpr int left = -159;
    static constexpr int right = 160;
    static constexpr int bottom = -99;
    static constexpr int top = 100;
};

// The command-line arguments (without the program name) joined by blanks are
// the tail the options are read from.
Options readCommandLineOptions(const std::vector<std::string>& args, Console& console);

// The answers a converter's command line gives to its two file-name
// questions: "zeblat [OPTIONS] [MODEL [OUTPUT]]".
struct NamedFiles {
    std::optional<std::string> model;
    std::optional<std::string> output;
};
NamedFiles namedFiles(const std::vector<std::string>& args);

// Asks `prompt`, unless the command line answered it: then the prompt and
// the answer are shown as a user typing it would see them, and the answer is
// used up (a question asked again is asked).
std::string askUnlessGiven(Console& console, std::string_view prompt, std::optional<std::string>& given);

// The settings a model keeps from the options: typesetting, text display and
// the default block half-sizes.
void applyModelOptions(Model& model, const Options& options);

// A preview window for a user at a terminal with a display; null when there
// is none or it cannot be opened (the preview is then drawn off-screen).
std::unique_ptr<Platform> openPreviewWindow(const std::string& title);

// The graphics screen of the start-up settings, showing the preview window.
void openPreviewGraphics(Display& display, const DisplaySettings& settings);

// Derives the contacts and resolves every wire, saying what both say, as
// before each preview.
void resolveForPreview(Model& model, Console& console);

// Draws a model whose wires are resolved without frame or grid. When
// ZEB_PREVIEW_PNG names a file, the picture is also saved there; a picture
// that cannot be saved is reported and the run goes on.
void drawPreview(const Model& model, Display& display, Console& console);

// The model name up to and including the first "." of its last path
// component (the whole name without one): an output name is this and its
// extension.
std::string outputBaseName(const std::string& loadname);

// Ends the line the console is writing, if it has begun one.
void endLine(Console& console);

}  // namespace zeb
