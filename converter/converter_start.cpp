/*
 * Takes a converter from its argument list to a drawn preview. The arguments yield the options and
 * up to two file names; the options are copied into the model, and the display gets a graphics
 * mode and a window with the same edges that the redraw is given. Contacts and wires must be
 * resolved before the drawing step, which takes the model as const. Failures to open a window or
 * to save the picture are caught here as ZebError, so neither ends the run.
 */
#include "converter/converter_start.h"

#include <unistd.h>

#include <cstdlib>

#include "base/error.h"
#include "core/command_line.h"
#include "core/contacts.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "present/contacts.h"
#include "present/option_dialog.h"
#include "screen/drawing.h"

namespace zeb {
namespace {

View previewView() {
    View view;
    view.left = PreviewWindow::left;
    view.right = PreviewWindow::right;
    view.bottom = PreviewWindow::bottom;
    view.top = PreviewWindow::top;
    // Both halves are integer divisions that drop the remainder: (160 + 159) / 2 gives 159 and
    // (100 + 99) / 2 gives 99.
    view.hw = (PreviewWindow::right - PreviewWindow::left) / 2;
    view.hh = (PreviewWindow::top - PreviewWindow::bottom) / 2;
    view.gridShown = false;
    return view;
}

void savePreview(const Display& display, const std::string& path, Console& console) {
    try {
        savePng(display, path);
    } catch (const ZebError& e) {
        // The picture is a by-product: the conversion goes on without it.
        console.printLine("Preview not saved to " + path + ": " + errorMessage(e.number()) +
                          printForm(double(e.number())));
    }
}

}  // namespace

Options readCommandLineOptions(const std::vector<std::string>& args, Console& console) {
    std::string tail;
    for (const std::string& a : args) tail += (tail.empty() ? "" : " ") + a;
    return readOptions(tail, console);
}

NamedFiles namedFiles(const std::vector<std::string>& args) {
    const std::vector<std::string> names = fileNames(args);
    NamedFiles named;
    // Names after the second are ignored, and a missing one stays nullopt, which makes
    // askUnlessGiven put the question.
    if (names.size() > 0) named.model = names[0];
    if (names.size() > 1) named.output = names[1];
    return named;
}

std::string askUnlessGiven(Console& console, std::string_view prompt, std::optional<std::string>& given) {
    if (!given) return console.input(prompt);
    std::string answer = std::move(*given);
    // Moving the string out leaves the optional engaged, so without the reset a repeated question
    // would be answered again from the moved-from string.
    given.reset();
    console.print(prompt);
    console.print(answer);
    console.newline();
    return answer;
}

void applyModelOptions(Model& model, const Options& options) {
    model.typesetting = options.typesetting;
    model.textDisplay = options.textDisplay;
    model.defaultHalfWidth = options.defaultHalfWidth;
    model.defaultHalfHeight = options.defaultHalfHeight;
}

std::unique_ptr<Platform> openPreviewWindow(const std::string& title) {
    // Standard input is what must be a terminal here; redirected output alone does not prevent a
    // window.
    if (!displayAvailable() || !isatty(STDIN_FILENO)) return nullptr;
    try {
        return std::make_unique<Platform>(makeSdlBackend(title));
    } catch (const ZebError&) {
        return nullptr;  // no window after all: draw off-screen
    }
}

void openPreviewGraphics(Display& display, const DisplaySettings& settings) {
    display.setMode(settings.graphicsMode);
    if (settings.paletteFlag) {
        display.palette(0, settings.graphicsBack);
        display.palette(15, settings.graphicsFore);
    }
    if (settings.colourFlag) display.color(settings.graphicsFore, settings.graphicsBack);
    display.clear();
    display.window(PreviewWindow::left, PreviewWindow::bottom, PreviewWindow::right,
                   PreviewWindow::top);
}

void resolveForPreview(Model& model, Console& console) {
    // Contacts come first because the wires are resolved to them.
    present(console, deriveContacts(model));
    present(console, resolveAllWires(model));
}

void drawPreview(const Model& model, Display& display, Console& console) {
    RedrawOptions redraw;
    redraw.frame = false;
    redraw.grid = false;
    fullRedraw(model, previewView(), display, console, nullptr, redraw);
    // A variable that is set but empty counts as unset.
    if (const char* png = std::getenv("ZEB_PREVIEW_PNG"); png != nullptr && *png != '\0') {
        savePreview(display, png, console);
    }
}

std::string outputBaseName(const std::string& loadname) {
    const size_t nameStart = loadname.size() - lastComponent(loadname).size();
    // The search starts at the last component, so a dot in a directory name is not taken:
    // "a.b/gate.v2.zem" gives "a.b/gate.".
    const size_t dot = loadname.find('.', nameStart);
    return dot == std::string::npos ? loadname : loadname.substr(0, dot + 1);
}

void endLine(Console& console) {
    if (console.column() != 1) console.newline();
}

}  // namespace zeb
