// The converter dialog, in the order the user meets it.
//
// Implementation notes. The dialog runs straight through: model name, output
// name, preview (drawing it resolves every wire to its two contacts, which the
// writers use), the OVERRIDE question and the picture layout, a second preview
// of what is left after clipping, the block questions, the point size and the
// text size, then one pass of the writer. A ZebError anywhere in between is
// reported by the error trap and the dialog starts again at the model name;
// the screen is not cleared and the banner is not shown again. That is for a
// person at a terminal: with piped answers the next answer was meant for
// another question, so the run ends there with status 1 and writes nothing.
// An output that could not be written ends the run with status 1 whatever
// follows. End of input at any question ends the run with a message. A
// picture that lacks wires (their pins have no contact, or the reader left
// them out) is written, and the run ends with status 1 after a last line
// that counts them.
//
// A model that the reader rejects (not a model file, more than the tables
// hold) gives no picture at all: the run stops and the old output is kept.
// Nor is an output written over the model it is drawn from, by whatever name.
//
// The output goes through a temporary file that replaces the old file only
// when it is complete, so a failed run never leaves half a picture behind or
// loses the previous one.
#include "converter/converter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "base/error.h"
#include "converter/answers.h"
#include "converter/converter_start.h"
#include "converter/layout.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "core/options.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/locations.h"
#include "platform/platform.h"
#include "present/error_report.h"
#include "present/load.h"
#include "scene/scene.h"
#include "scene/wires.h"

namespace zeb {
namespace {

struct SizeRow {
    const char* command;
    const char* shown;  // the row of the table as printed
};
constexpr SizeRow kSizes[] = {
    {"\\tiny", " \\tiny            .687"},       {"\\scriptsize", " \\scriptsize      .811"},
    {"\\footnotesize", " \\footnotesize    .856"}, {"\\small", " \\small           .938"},
    {"\\normalsize", " \\normalsize     1"},      {"\\large", " \\large          1.1"},
    {"\\Large", " \\Large          1.24"},        {"\\huge", " \\huge           1.87"},
    {"\\Huge", " \\Huge           2.65"},
};

// The preview: a window for a user at a terminal with a display, otherwise an
// off-screen display. Each showing derives the contacts and resolves the
// wires first, and repeats their messages.
class Preview {
public:
    explicit Preview(const std::string& title) : title_(title) {}

    void show(Model& model, const DisplaySettings& settings, Console& console) {
        Display& display = screen(console);
        openPreviewGraphics(display, settings);
        resolveForPreview(model, console);
        drawPreview(model, display, console);
        if (window_) window_->backend().pump(*window_, 0);
    }

    // Keys typed into the window while the model was read are not answers.
    void discardKeys() {
        if (window_) window_->discardKeys(1000);
    }

private:
    Display& screen(Console& console) {
        if (!tried_) {
            tried_ = true;
            try {
                window_ = openPreviewWindow(title_);
            } catch (const std::exception& e) {
                // A window that cannot show text (its screen font is
                // missing): the conversion does not need it.
                window_.reset();
                console.printLine(std::string("No preview window: ") + e.what());
            }
        }
        return window_ ? window_->display : offscreen_;
    }

    std::string title_;
    bool tried_ = false;
    std::unique_ptr<Platform> window_;
    Display offscreen_;
};

class Dialog {
public:
    Dialog(const ConverterProfile& profile, const Options& options, const NamedFiles& named,
           Model& model, Console& console)
        : profile_(profile), options_(options), named_(named), modelNamed_(named.model.has_value()),
          model_(model), console_(console), preview_(profile.program) {}

    // A model named on the command line is converted once: the answers that
    // follow are meant for its questions, so the trap does not ask again.
    bool modelNamed() const { return modelNamed_; }

    void banner() {
        console_.clearScreen();
        console_.printLine(profile_.banner);
        console_.newline();
        console_.printLine("CTRL-BREAK exits");
        console_.newline();
        console_.newline();
    }

    // One conversion from the model-name question on; returns the exit status.
    int convert() {
        ConverterSettings settings;
        PictureLayout layout;

        std::string answer =
            askUnlessGiven(console_, "Enter name of  *.ZEM model file.         *.ZEM   ==> ", named_.model);
        if (answer.empty()) {
            if (profile_.quitOnEmptyName) {
                console_.clearScreen();
                console_.printLine("Null file. Quitting.");
                console_.newline();
                farewell();
                return ExitNothing;
            }
        }
        settings.loadname = completeModelName(answer);
        std::unique_ptr<InputFile> file = openInput(settings.loadname);

        console_.newline();
        const std::string given = askUnlessGiven(console_, profile_.outputQuestion, named_.output);
        settings.basename = basenameOf(settings.loadname);
        settings.outname = completeOutname(given, settings.basename, profile_.extension);
        if (sameFile(settings.outname, settings.loadname)) {
            console_.printLine(profile_.outputKind + " file " + settings.outname + " is the model file: " +
                               profile_.program + " stopped, no " + profile_.outputKind + " file written.");
            return ExitError;
        }
        if (given.empty()) {
            console_.newline();
            console_.printLine(profile_.defaultAnnouncement + settings.outname);
            console_.wait(1.0);
        }

        // A fresh model for every conversion: a run that the trap ended may
        // have left its tables half changed (clipped, renumbered).
        model_.clear();
        model_.loadname = settings.loadname;
        const LoadReport loaded = loadModel(model_, *file, LoadMode::Load, console_);
        file->close();
        file.reset();
        if (loaded.rejected) {
            console_.printLine(stoppedLine());
            return ExitError;
        }
        settings.lastElementRead = loaded.lastElementRead;
        preview_.show(model_, options_.display, console_);
        preview_.discardKeys();
        console_.discardKeys(1000);
        console_.input("Press RETURN to continue.");

        console_.newline();
        console_.printLine(profile_.styleFileLine);
        console_.newline();
        settings.override =
            console_.input("Override these defaults ? (y/n)               Return = no  OVERRIDE ==> ") == "y";
        resetLayout(layout);
        if (settings.override) runLayout(model_, layout, console_);

        preview_.show(model_, options_.display, console_);
        console_.input("Press RETURN to continue");

        console_.newline();
        if (console_.input("Enter `y' for NUM/DEN in blocks.         Return = Titles  NUM/DEN ==> ") == "y") {
            settings.blockmode = BlockMode::NumDen;
        } else {
            console_.newline();
            if (console_.input("Enter `y' for ZEB numbers in blocks.     Return = Titles      ZEB ==> ") == "y") {
                settings.blockmode = BlockMode::ZebNumbers;
            }
        }
        console_.newline();
        settings.supflag =
            console_.input("Enter `n' for no ZEB no. superscripts    Return = yes         SUP ==> ") != "n";

        pointSize(settings);
        textSize(settings);

        console_.newline();
        const Scene scene = buildScene(model_, {settings.blockmode, settings.lastElementRead, profile_.blockText});
        if (profile_.announceRunning) console_.printLine("Running");
        const WireCount wires = countWires(model_, loaded.wiresLeftOut());
        std::unique_ptr<OutputFile> out = createOutput(settings.outname, console_);
        // Output to the console must not have progress dots mixed into it.
        profile_.writer(scene, settings, layout, *out, out->isConsole() ? nullptr : &console_);
        out->close();
        endLine(console_);

        farewell();
        // The picture stays as it was written, but it is no success.
        if (wires.missing > 0) {
            console_.printLine(missingWiresLine(wires, profile_.program, profile_.outputKind));
            return ExitError;
        }
        return ExitWritten;
    }

private:
    void pointSize(ConverterSettings& settings) {
        console_.clearScreen();
        console_.newline();
        console_.printLine(profile_.pointSizeLine);
        console_.printLine("Enter 11 or 12 for 11pt or 12pt.");
        const int pt = askNumber(console_, profile_.pointSizePrompt);
        if (profile_.numericPointSize) {
            settings.pointsize = pt > 0 ? pt : 10;
        } else {
            settings.ptoption = pt == 11 ? "11pt," : (pt == 12 ? "12pt," : "");
        }
    }

    void textSize(ConverterSettings& settings) {
        console_.newline();
        console_.printLine(" Text size options are");
        console_.newline();
        console_.printLine(" Option       Fontsize times");
        console_.newline();
        for (const SizeRow& row : kSizes) console_.printLine(row.shown);
        console_.newline();
        for (;;) {
            const std::string answer = console_.input("Enter new option, else return     =====>");
            console_.newline();
            if (answer.empty() || isSizeCommand(answer)) {
                settings.sizeopt = answer;
                break;
            }
            console_.printLine("Invalid option, try again");
        }
        if (profile_.sizeWithoutBackslash && !settings.sizeopt.empty()) {
            settings.sizeopt.erase(0, 1);
        }
    }

public:
    std::string stoppedLine() const {
        return profile_.program + " stopped, no " + profile_.outputKind + " file written.";
    }

private:
    void farewell() {
        console_.newline();
        console_.printLine(profile_.farewell);
        console_.wait(1.0);
    }

    const ConverterProfile& profile_;
    const Options& options_;
    NamedFiles named_;  // the command line's answers not used yet
    bool modelNamed_;
    Model& model_;
    Console& console_;
    Preview preview_;
};

// The trap's line: the message of the error number, or for a number that has
// none (an overflow) the error's own words, then the numbers.
void reportTrapped(const ZebError& e, Console& console) {
    const std::string detail = e.what();
    if (errorMessage(e.number()).empty() && detail != "error " + std::to_string(e.number())) {
        console.print(detail);
    }
    reportError(e, console);
}

}  // namespace

std::string basenameOf(const std::string& loadname) { return outputBaseName(loadname); }

std::string completeOutname(const std::string& answer, const std::string& basename,
                            const std::string& extension) {
    std::string name = answer.empty() ? basename + extension : answer;
    if (!hasDotInName(name)) name += "." + extension;
    return name;
}

bool isSizeCommand(const std::string& answer) {
    for (const SizeRow& row : kSizes) {
        if (answer == row.command) return true;
    }
    return false;
}

ProgramInfo converterProgramInfo(const std::string& name, const std::string& output) {
    ProgramInfo info;
    info.name = name;
    info.usage = name + " [OPTIONS] [MODEL [OUTPUT]]";
    info.summary = "Converts the model file MODEL (.zem) into " + output +
                   ",\nasking its questions on the terminal; answers can be piped in.";
    info.ownOptions =
        "  MODEL               answers the model question (\".zem\" added to a name without \".\")\n"
        "  OUTPUT              answers the output-name question";
    info.mostNames = 2;
    info.moreStatuses = "  1  also: a picture written without some of its wires (the last line counts them)\n";
    return info;
}

int runConverter(const ConverterProfile& profile, const std::vector<std::string>& args,
                 Console& console) {
    // An output that could not be written makes the status 1, whatever the
    // dialog does after the trap.
    bool outputFailed = false;
    auto status = [&](int s) { return outputFailed ? ExitError : s; };
    try {
        const Options options = readCommandLineOptions(args, console);
        Model model(options.modsize);
        applyModelOptions(model, options);

        Dialog dialog(profile, options, namedFiles(args), model, console);
        dialog.banner();
        for (;;) {
            try {
                return status(dialog.convert());
            } catch (const ZebError& e) {
                // The trap: message and numbers, files closed, back to the
                // model-name question.
                endLine(console);
                reportTrapped(e, console);
                if (loc::isOutputLocation(e.location())) outputFailed = true;
                // A model named on the command line, or piped answers: the
                // answers that follow are not meant for the model question.
                if (dialog.modelNamed() || !console.interactive()) {
                    console.printLine(dialog.stoppedLine());
                    return ExitError;
                }
            }
        }
    } catch (const EndOfInput&) {
        endLine(console);
        console.printLine("End of input: " + profile.program + " stopped, no " + profile.outputKind +
                          " file written.");
        return status(ExitEndOfInput);
    } catch (const ProgramExit& e) {
        return status(e.status());
    } catch (const ZebError& e) {
        // Only the start-up can get here (before the trap is installed).
        endLine(console);
        reportError(e, console);
        return ExitError;
    } catch (const std::bad_alloc&) {
        endLine(console);
        console.printLine("Out of memory: " + profile.program + " stopped.");
        return ExitError;
    } catch (const std::exception& e) {
        // Whatever else stops the run (a screen font that cannot be read, for
        // one) is told in its own words, not as a crash.
        endLine(console);
        console.printLine(profile.program + " stopped: " + e.what());
        return ExitError;
    }
}

}  // namespace zeb
