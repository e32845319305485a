/*
 * Prints a block diagram's transfer functions as text or as one JSON object, then writes the
 * figures asked for. runZebtf settles the command line first and then loads the model; a run
 * refused on the way returns its status before any result reaches out. The response pairs are
 * computed once and serve the printed results and the figures alike.
 */
#include "apps/zebtf/zebtf.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string_view>
#include <ostream>

#include "analysis/transfer_functions.h"
#include "base/error.h"
#include "base/exit_status.h"
#include "core/command_line.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/options.h"
#include "platform/files.h"
#include "platform/stdio_console.h"
#include "plot/zebtf_plots.h"
#include "present/error_report.h"
#include "present/load.h"

namespace zeb {

namespace {

// The model reader's messages go to standard error; a question it asks (the
// sketch notice's RETURN) is answered at once, since nobody is asked anything.
class MessageConsole : public StdioConsole {
public:
    MessageConsole() : StdioConsole(stdin, stderr) {}
    // The prompt is still shown, but the empty answer comes back without touching standard input,
    // so a run in a script cannot block here.
    std::string input(std::string_view prompt) override {
        print(prompt);
        newline();
        return "";
    }
    std::string waitKey(bool) override {
        newline();
        return "\r";
    }
};

}  // namespace

ProgramInfo zebtfInfo() {
    ProgramInfo info{
        "zebtf",
        "zebtf [--json] [OPTIONS] MODEL",
        "Prints the exact transfer function from every input to every output of the\n"
        "block diagram in MODEL (.zem), with its poles, zeros and gain at s = 0, and\n"
        "whether the diagram is stable.",
        "  --json              one JSON object instead of the text (see the manual)\n",
        {"--json"},
        true,
        1,
        "",
    };
    info.ownOptions += plotFlagsHelp();
    for (const std::string& flag : plotFlagNames()) info.longFlags.push_back(flag);
    return info;
}

int runZebtf(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    const ProgramInfo info = zebtfInfo();
    std::vector<std::string> args = given;
    PlotRequest request;
    std::string wrong;
    // Runs before the standard flags, so a bad plot flag ends the run with ExitUsage even when
    // --help is also given.
    if (!takePlotFlags(args, request, wrong)) {
        err << "zebtf: " << wrong << "\nusage: " << info.usage << "\n";
        return ExitUsage;
    }
    if (const std::optional<int> status = answerStandardFlags(info, args, out, err)) return *status;
    const std::vector<std::string> names = fileNames(args);
    if (names.empty()) {
        err << "zebtf: no model file\nusage: " << info.usage << "\n";
        return ExitUsage;
    }
    std::string tail;
    bool json = false;
    // Joins the remaining words with single blanks: --json, -cg, m.zem gives the tail "-cg m.zem".
    // --json only sets the flag and stays out of the option string.
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
            continue;
        }
        tail += (tail.empty() ? "" : " ") + a;
    }
    const Options options = parseOptions(tail);
    const std::string name = completeModelName(names.front());

    MessageConsole messages;
    try {
        Model model(options.modsize);
        std::unique_ptr<InputFile> file = openInput(name);
        model.loadname = name;
        const LoadReport loaded = loadModel(model, *file, LoadMode::Load, messages);
        file->close();
        // Even one lost wire could change the transfer functions, so a partly read model ends in
        // an error instead of a result.
        if (!loaded.complete) {
            err << "zebtf: " << name << " was not read completely; no transfer functions\n";
            return ExitError;
        }
        if (model.sketch) {
            err << "zebtf: " << name << " is a sketch; a sketch has no transfer functions\n";
            return ExitError;
        }
        const DiagramTransfer transfer = diagramTransfer(model);
        if (!transfer.refusal.empty()) {
            err << transfer.refusal << "\n";
            return ExitError;
        }
        const std::vector<ShownPair> pairs = responsePairs(transfer);
        if (json) {
            const std::vector<std::string> more = responseJson(pairs);
            // An index past the end of more yields an empty string, so a shorter list is never
            // read out of bounds.
            out << transferJson(transfer, [&more](size_t k) { return k < more.size() ? more[k] : std::string(); });
        } else {
            for (const std::string& line : transferText(transfer)) out << line << "\n";
            for (const std::string& line : responseLines(pairs)) out << line << "\n";
        }
        out.flush();
        // A failed stream or figure turns the status into ExitError, but the loop goes on, so each
        // reported failure gets its own line.
        bool written = static_cast<bool>(out);
        for (const std::string& failed : writePlotFigures(request, pairs, name)) {
            err << "zebtf: " << failed << "\n";
            written = false;
        }
        return written ? ExitWritten : ExitError;
    } catch (const ZebError& e) {
        // Empties the stdio buffer before the report goes to standard error, so the two keep their
        // order when both reach one terminal.
        std::fflush(stdout);
        reportError(e, messages);
        err << "File: " << name << "\n";
        return ExitError;
    } catch (const std::bad_alloc&) {
        reportError(ZebError(err::OutOfMemory, 0), messages);
        return ExitError;
    }
}

}  // namespace zeb
