// ZEBPLOT's run, in the order the user sees it: options, banner, the model
// name (the file is opened at once, so a wrong name ends the run before
// anything is written), the HPGL name, the preview (drawing it resolves the
// wires to their contacts), the plot, the report.
//
// There is no error trap: any file error ends the run with its message and
// number and a non-zero status. So does a model that the reader rejects (not
// a model file, more than the tables hold): no plot is drawn from it and the
// old plot is kept. A plot that lacks wires (their pins have no contact, or the
// reader left them out) is written, and the run ends with status 1 after a line that counts them.
// The output goes through a temporary file that
// replaces the old one only when it is complete, so a failed run never leaves
// a half-written plot behind or loses the previous one.
#include "apps/zebplot/zebplot.h"

#include <memory>
#include <new>

#include "base/error.h"
#include "converter/converter_start.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "core/options.h"
#include "hpgl/plot.h"
#include "hpgl/plotter.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "present/error_report.h"
#include "present/load.h"
#include "scene/wires.h"

namespace zeb {

std::string baseName(const std::string& loadname) { return outputBaseName(loadname); }

std::string completeHpglName(const std::string& answer, const std::string& basename) {
    if (answer.empty()) return basename + "hpg";
    if (!hasDotInName(answer)) return answer + ".hpg";
    return answer;
}

ProgramInfo zebplotProgram() {
    ProgramInfo info;
    info.name = "zebplot";
    info.usage = "zebplot [OPTIONS] [MODEL [OUTPUT]]";
    info.summary =
        "Converts the model file MODEL (.zem) into an HPGL plot (.hpg), asking for\n"
        "the names it is not given; answers can be piped in.";
    info.ownOptions =
        "  MODEL               answers the model question (\".zem\" added to a name without \".\")\n"
        "  OUTPUT              answers the HPGL file-name question";
    info.mostNames = 2;
    info.moreStatuses = "  1  also: a picture written without some of its wires (the last line counts them)\n";
    return info;
}

namespace {

// The short beep every program of the set sounds.
constexpr int BeepHz = 2000;
constexpr double BeepTicks = 0.2;

void showBanner(Console& console) {
    const std::string rule(73, '-');
    console.clearScreen();
    console.printLine(rule);
    console.printLine("                        Welcome1 to ZEBPLOT version 1.0");
    console.printLine(rule);
    console.newline();
    console.newline();
    console.printLine("CTRL-BREAK exits");
    console.newline();
    console.newline();
}

// Loads the model and shows it, which resolves every wire. A window only for
// a user at a terminal with a display; otherwise the preview is drawn off-screen.
// False when the reader rejected the file; `wiresNotLoaded` counts the wire
// lines it left out.
bool loadAndPreview(Model& model, const Options& options, InputFile& file, Console& console,
                    int& wiresNotLoaded) {
    std::unique_ptr<Platform> window = openPreviewWindow("ZEBPLOT");
    Display offscreen;
    Display& display = window ? window->display : offscreen;
    openPreviewGraphics(display, options.display);

    const LoadReport loaded = loadModel(model, file, LoadMode::Load, console);
    if (loaded.rejected) return false;
    wiresNotLoaded = loaded.wiresLeftOut();
    resolveForPreview(model, console);
    drawPreview(model, display, console);
    if (window) {
        window->wait(1.0);
    } else {
        console.wait(1.0);
    }
    return true;
}

// `fileInUse` names the file being opened, read or written, for the report
// of an error that ends the run.
int convert(const std::vector<std::string>& args, Console& console, std::string& fileInUse) {
    const Options options = readCommandLineOptions(args, console);
    Model model(options.modsize);
    applyModelOptions(model, options);

    NamedFiles named = namedFiles(args);
    showBanner(console);
    const std::string loadname =
        completeModelName(askUnlessGiven(console, "Loadfilename   ====> ", named.model));
    fileInUse = loadname;
    std::unique_ptr<InputFile> modelFile = openInput(loadname);
    model.loadname = loadname;

    const std::string hpglname =
        completeHpglName(askUnlessGiven(console, "HPGL filename ====> ", named.output), baseName(loadname));
    if (sameFile(hpglname, loadname)) {
        // The plot would replace the diagram it is drawn from.
        console.printLine("HPGL file " + hpglname +
                          " is the model file: ZEBPLOT stopped, no HPGL file written.");
        return ExitError;
    }
    console.newline();
    console.newline();
    console.printLine("HPGL file will be named ====> " + hpglname);
    console.newline();
    console.newline();
    console.newline();

    int wiresNotLoaded = 0;
    if (!loadAndPreview(model, options, *modelFile, console, wiresNotLoaded)) {
        console.printLine("ZEBPLOT stopped, no HPGL file written.");
        return ExitError;
    }
    modelFile.reset();
    console.printLine("Running");

    fileInUse = hpglname;
    std::unique_ptr<OutputFile> out = createOutput(hpglname, console);
    // A plot sent to the console must not have progress dots mixed into it.
    HpglPlotter plotter(*out, out->isConsole() ? nullptr : &console);
    console.clearScreen();
    const int total = countWires(model, wiresNotLoaded).total;
    const WireCount wires{total, wiresNotLoaded + plotModel(model, plotter, console)};
    out->close();

    endLine(console);  // after the dots, for a console that cannot clear
    console.clearScreen();
    console.tone(BeepHz, BeepTicks);
    console.printLine("HPGL FILE WRITTEN. Vectors = " + printForm(double(plotter.vectors())));
    console.printLine("Bye from ZEBPLOT");
    // The plot stays as it was written, but it is no success.
    if (wires.missing > 0) {
        console.printLine(missingWiresLine(wires, "ZEBPLOT", "HPGL"));
        return ExitError;
    }
    return ExitWritten;
}

}  // namespace

int runZebplot(const std::vector<std::string>& args, Console& console) {
    std::string fileInUse;
    try {
        return convert(args, console, fileInUse);
    } catch (const EndOfInput&) {
        endLine(console);
        console.printLine("End of input: ZEBPLOT stopped, no HPGL file written.");
        return ExitEndOfInput;
    } catch (const ZebError& e) {
        endLine(console);
        reportError(e, console);
        if (!fileInUse.empty()) console.printLine("File: " + fileInUse);
        console.printLine("ZEBPLOT stopped, no HPGL file written.");
        return ExitError;
    } catch (const ProgramExit& e) {
        return e.status();
    } catch (const std::bad_alloc&) {
        endLine(console);
        reportError(ZebError(err::OutOfMemory, 0), console);
        console.printLine("ZEBPLOT stopped, no HPGL file written.");
        return ExitError;
    } catch (const std::exception& e) {
        endLine(console);
        console.printLine(std::string("ZEBPLOT stopped, no HPGL file written: ") + e.what());
        return ExitError;
    }
}

}  // namespace zeb
