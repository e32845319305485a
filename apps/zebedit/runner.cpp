// The zebedit program: command line, platform (a window or headless), the
// model named on the command line, the command loop, and the ways it ends.
//
//   zebedit [--headless] [--script FILE] [--screenshot FILE.png] [--verbose] [MODEL] [OPTIONS]
//
// --help, --version and an unknown --flag are answered first by the shared
// command-line module (core/command_line), before a font is checked or a
// window opens. Everything that is not one of the three switches is the
// command-line tail that holds the option string shared with the converters
// ("-ec -#300 ..."); the model name (its first word that does not begin with
// "-") is part of it, so "zebedit loop.zem" does not count as an empty
// command line.
//
// Nothing the user drew is lost when the program is ended from outside:
// SIGTERM, SIGHUP and SIGINT save the model as the crash save does (to
// "zebsalve.zem" when no such file exists) and end the program. The signal only sets a flag; the back end
// wrapper below notices it at the next poll or wait (every loop pass and
// every prompt polls), so the save runs in normal program context.
#include "apps/zebedit/runner.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/exit_status.h"
#include "core/command_line.h"
#include "core/contacts.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/options.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/modern_view.h"
#include "platform/files.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/psf.h"
#include "present/contacts.h"
#include "present/load.h"
#include "present/option_dialog.h"

namespace zeb {

namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void onSignal(int signo) { gSignal = signo; }

struct SignalExit {
    int signo;
};

// Passes everything to the real back end, and turns a pending signal into a
// SignalExit at the next pump or wait.
class SignalAwareBackend : public Backend {
public:
    explicit SignalAwareBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}
    void pump(Platform& platform, double waitSeconds) override {
        check();
        inner_->pump(platform, waitSeconds);
        check();
    }
    double now() override { return inner_->now(); }
    void sleep(Platform& platform, double seconds) override {
        check();
        inner_->sleep(platform, seconds);
        check();
    }
    void tone(int hz, double ticks) override { inner_->tone(hz, ticks); }
    bool hasMouse() const override { return inner_->hasMouse(); }
    int mouseButtons() const override { return inner_->mouseButtons(); }
    bool hasPointer() const override { return inner_->hasPointer(); }
    void warpPointer(double x, double y) override { inner_->warpPointer(x, y); }
    void setTitle(const std::string& title) override { inner_->setTitle(title); }
    Backend& inner() { return *inner_; }
    bool armed = true;

private:
    void check() {
        if (armed && gSignal != 0) {
            armed = false;
            throw SignalExit{static_cast<int>(gSignal)};
        }
    }
    std::unique_ptr<Backend> inner_;
};

// The editor's own flags besides --help and --version, which the shared
// command-line module answers before anything else starts.
ProgramInfo zebeditProgram() {
    ProgramInfo info;
    info.name = "zebedit";
    info.usage =
        "zebedit [--headless] [--script FILE] [--screenshot FILE.png] [--view modern|classic] "
        "[--blocks MODE] [--verbose] [MODEL] [OPTIONS]";
    info.summary = "The block-diagram editor: a window when a display is available, else headless.";
    info.ownOptions =
        "  --headless          run without a window (also when no display is available)\n"
        "  --script FILE       take keys and mouse events from FILE (implies --headless)\n"
        "  --screenshot FILE   save the screen as PNG when the program ends\n"
        "  --view VIEW         modern (the window's default: the drawing anti-aliased at the\n"
        "                      window's resolution, texts typeset) or classic (the EGA frame;\n"
        "                      the default headless and for --screenshot); F5 switches\n"
        "  --blocks MODE       the modern view's block texts: titles (Set, else Txt),\n"
        "                      fraction (Num/Den) or numbers\n"
        "  --verbose           say so on standard error when there is no sound device\n"
        "  MODEL               load this model at start (a new name starts an empty model)";
    info.longFlags = {"--blocks", "--headless", "--script", "--screenshot", "--verbose", "--view"};
    info.moreStatuses = "  128+N  ended by signal N after the crash save kept the model (SIGTERM 143)\n";
    return info;
}

struct CommandLine {
    bool headless = false;
    bool verbose = false;
    std::string script;
    std::string screenshot;
    std::string view;    // "modern", "classic" or "" (the default of the back end)
    BlockTexts blocks = BlockTexts::Titles;
    std::string model;
    std::string optionTail;
    std::string error;
};

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a file name";
                return;
            }
            into = args[++i];
        };
        // The word of "FLAG WORD" or "FLAG=WORD" (empty when none follows);
        // nothing when `a` is not that flag.
        auto choice = [&](const std::string& flag) -> std::optional<std::string> {
            if (a == flag) return i + 1 < args.size() ? args[++i] : std::string();
            if (a.rfind(flag + "=", 0) == 0) return a.substr(flag.size() + 1);
            return std::nullopt;
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--script") {
            value(cl.script);
        } else if (a.rfind("--script=", 0) == 0) {
            cl.script = a.substr(9);
        } else if (a == "--screenshot") {
            value(cl.screenshot);
        } else if (a.rfind("--screenshot=", 0) == 0) {
            cl.screenshot = a.substr(13);
        } else if (const std::optional<std::string> v = choice("--view")) {
            if (*v != "modern" && *v != "classic") cl.error = "--view takes modern or classic";
            cl.view = *v;
        } else if (const std::optional<std::string> v = choice("--blocks")) {
            if (*v == "titles") cl.blocks = BlockTexts::Titles;
            else if (*v == "fraction") cl.blocks = BlockTexts::Fraction;
            else if (*v == "numbers") cl.blocks = BlockTexts::Numbers;
            else cl.error = "--blocks takes titles, fraction or numbers";
        } else {
            rest.push_back(a);
        }
    }
    const std::vector<std::string> names = fileNames(rest);
    if (!names.empty()) cl.model = names.front();
    for (const std::string& r : rest) cl.optionTail += (cl.optionTail.empty() ? "" : " ") + r;
    return cl;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The model named on the command line; a name that does not exist yet starts
// an empty model that will be saved under it.
void loadStartModel(Editor& ed, const std::string& given) {
    const std::string name = completeModelName(given);
    ed.model.loadname = name;
    if (!fileExists(name)) {
        std::fprintf(stderr, "zebedit: %s does not exist yet; starting a new model\n", name.c_str());
        return;
    }
    try {
        std::unique_ptr<InputFile> file = openInput(name);
        ed.textScreen();
        loadModel(ed.model, *file, LoadMode::Load, ed.platform);
        file->close();
        present(ed.platform, deriveContacts(ed.model));
    } catch (const ZebError& e) {
        std::fprintf(stderr, "zebedit: cannot read %s: %s (error %d)\n", name.c_str(),
                     errorMessage(e.number()).c_str(), e.number());
    }
}

// What became of the model when the key script ran out.
void reportScriptEnd(Editor& ed) {
    std::string what;
    if (ed.history.unsaved(ed.model))
        what = "was not saved since the last change";
    else if (!ed.st.savedAs.empty())
        what = "was saved as " + ed.st.savedAs;
    else
        what = "was not changed";
    std::fprintf(stderr, "zebedit: the key script has ended; the model %s\n", what.c_str());
}

void screenshotAtEnd(Platform& platform, const std::string& path) {
    if (path.empty()) return;
    try {
        platform.saveScreenshot(path);
    } catch (const ZebError& e) {
        std::fprintf(stderr, "zebedit: cannot write the screenshot %s (error %d)\n", path.c_str(),
                     e.number());
    }
}

}  // namespace

int zebeditMain(int argc, char** argv) {
    const ProgramInfo info = zebeditProgram();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = answerStandardFlags(info, args, std::cout, std::cerr)) return *status;
    CommandLine cl = parseCommandLine(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "zebedit: %s\nusage: %s\n", cl.error.c_str(), info.usage.c_str());
        return ExitUsage;
    }

    std::string scriptText;
    if (!cl.script.empty()) {
        if (!readText(cl.script, scriptText)) {
            std::fprintf(stderr, "zebedit: cannot read the key script %s\n", cl.script.c_str());
            return 2;
        }
        try {
            parseKeyScript(scriptText);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "zebedit: %s: %s\n", cl.script.c_str(), e.what());
            return 2;
        }
        cl.headless = true;
    }

    // A missing screen font stops the program here with the font's own
    // message (which file, which package), before a window opens or a key is
    // read, rather than at the first text of a screen.
    try {
        requireScreenFonts();
    } catch (const FontError& e) {
        std::fprintf(stderr, "zebedit: %s\n", e.what());
        return 1;
    }

    // Handlers go in before the window opens, so the window system's own
    // handlers leave them in place.
    for (const int s : StopSignals) std::signal(s, onSignal);

    if (!cl.headless && !displayAvailable()) {
        cl.headless = true;
        if (cl.script.empty()) {
            std::fprintf(stderr,
                         "zebedit: no display is available, so no window can be opened; running "
                         "headless without keys.\n"
                         "Give it a key script, for example:\n"
                         "  zebedit --headless --script examples/demo.keys --screenshot out.png "
                         "examples/loop.zem -ec\n");
        }
    }
    std::unique_ptr<Backend> inner;
    if (cl.headless) {
        inner = makeHeadlessBackend(scriptText);
    } else {
        try {
            inner = makeSdlBackend("ZEBEDIT", cl.verbose);
        } catch (const ZebError&) {
            std::fprintf(stderr,
                         "zebedit: no window could be opened; run it with --headless --script FILE\n");
            return 1;
        }
    }
    auto wrapper = std::make_unique<SignalAwareBackend>(std::move(inner));
    SignalAwareBackend* signals = wrapper.get();
    Platform platform(std::move(wrapper));

    std::unique_ptr<Model> model;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<ModernView> modern;
    try {
        Options options = readOptions(cl.optionTail, platform);
        model = std::make_unique<Model>(options.modsize);
        editor = std::make_unique<Editor>(*model, platform, options);
        Editor& ed = *editor;
        // A window shows the modern view unless asked otherwise; headless
        // runs and screenshots keep the classic frame unless asked for it.
        ed.st.modernView = cl.view.empty() ? !cl.headless && cl.screenshot.empty() : cl.view == "modern";
        ed.st.squareWires = ed.st.modernView;
        ed.st.figureBlocks = cl.blocks;
        modern = std::make_unique<ModernView>(ed);
        platform.setPainter(modern.get());
        if (!cl.model.empty()) loadStartModel(ed, cl.model);
        runEditor(ed);
        return 0;  // not reached: the loop ends by an exception
    } catch (const ProgramExit& e) {
        screenshotAtEnd(platform, cl.screenshot);
        return e.status();
    } catch (const EndOfInput&) {
        screenshotAtEnd(platform, cl.screenshot);
        if (!cl.script.empty() && editor) reportScriptEnd(*editor);
        return editor && editor->st.outputFailed ? ExitError : ExitWritten;
    } catch (const SignalExit& s) {
        signals->armed = false;
        return model ? saveAfterSignal(*model, s.signo) : 128 + s.signo;
    } catch (const ZebError& e) {
        // An error the trap could not survive (for example at start-up).
        signals->armed = false;
        std::fprintf(stderr, "zebedit: %s (error %d at %d)\n", errorMessage(e.number()).c_str(),
                     e.number(), e.location());
        if (model && model->highestElement() > 0) saveOnTheWayOut(*model, "stopped by an error");
        return 1;
    } catch (const FontError& e) {
        signals->armed = false;
        std::fprintf(stderr, "zebedit: %s\n", e.what());
        if (model && model->highestElement() > 0) saveOnTheWayOut(*model, "stopped for want of a font");
        return 1;
    } catch (const std::exception& e) {
        signals->armed = false;
        std::fprintf(stderr, "zebedit: internal error: %s\n", e.what());
        if (model && model->highestElement() > 0) saveOnTheWayOut(*model, "stopped by an internal error");
        return 1;
    }
}

}  // namespace zeb
