// ZEBFIG's run.
//
// Implementation notes. The model is read by the reader of every program and
// its contacts derived and wires resolved as the converters do; a model the
// reader did not take in whole, or whose wires cannot all be resolved, is
// reported with the reader's own messages and nothing is written. Then every
// output in turn, written through the atomic output of the platform layer (a
// temporary file renamed over the old one when complete, removed when the
// output fails: a tool that is missing or fails leaves the file as it was).
// The converters' formats go out as they are made, as the converters write
// them, so that a large plot is never held whole in memory.
// An output that fails is reported in one line and the others are still
// written; the run then ends with status 1.
#include "apps/zebfig/zebfig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/diagram_analysis.h"
#include "base/error.h"
#include "base/exit_status.h"
#include "converter/converter_start.h"
#include "core/command_line.h"
#include "core/contacts.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "fig/figure_width.h"
#include "fig/formats.h"
#include "fig/tools.h"
#include "platform/files.h"
#include "scene/figure_fit.h"
#include "scene/wires.h"

namespace zeb {
namespace {

// What the model reader said, a line each. ZEBFIG asks nothing of its user:
// a sketch's notice is taken as answered with RETURN.
void addLoadLines(std::vector<std::string>& said, const LoadReport& loaded) {
    for (const LoadMessage& message : loaded.messages) {
        switch (message.kind) {
        case LoadMessage::Kind::Line:
            said.push_back(message.text);
            break;
        case LoadMessage::Kind::Sketch:
            said.push_back(message.text);
            said.push_back("RETURN to continue.");
            break;
        case LoadMessage::Kind::JoinShift:
            said.push_back("shifty%" + printForm(static_cast<double>(message.shift)));
            break;
        }
    }
}

std::string ownOptionsHelp() {
    std::string text =
        "  -o OUTPUT           an output file; its extension names the format:\n";
    for (const FigureFormat& f : figureFormats()) {
        std::string name = "    ." + f.extension;
        name.resize(22, ' ');
        text += name + f.description + "\n";
    }
    text +=
        "  --blocks MODE       block texts: titles (Set, else Txt), fraction (Num/Den) or numbers\n"
        "  --numbers           block numbers over the blocks, connector numbers beside them\n"
        "  --signs             + and - beside every summer input instead of minus bars\n"
        "  --scale MM          millimetres per model unit (default 0.7)\n"
        "  --width W           the figure's width: 84, 84mm, 3.5in, 252pt, column, page\n"
        "  --tex-timeout S     seconds pdflatex may run for one figure (default 60)\n";
    return text;
}

// The value of "--flag VALUE" or "--flag=VALUE"; false when it is missing.
bool flagValue(const std::vector<std::string>& args, size_t& i, const std::string& flag,
               std::string& value) {
    const std::string& arg = args[i];
    if (arg.size() > flag.size() && arg.compare(0, flag.size() + 1, flag + "=") == 0) {
        value = arg.substr(flag.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

bool isFlag(const std::string& arg, const std::string& flag) {
    return arg == flag || arg.rfind(flag + "=", 0) == 0;
}

// The error's message and what the system said of it ("Permission
// denied"), then its number.
std::string errorText(const ZebError& e) {
    const std::string number = compactForm(double(e.number()));
    std::string message = errorMessage(e.number());
    const std::string detail = e.what();
    if (message.empty()) message = detail;
    else if (detail != "error " + std::to_string(e.number()) && detail != message) message += ": " + detail;
    return message + " (error " + number + ")";
}

void reportLines(std::ostream& err, const std::vector<std::string>& said) {
    for (const std::string& line : said)
        if (!line.empty()) err << "zebfig: " << line << "\n";
}

// The options of the new figures that a converter's format does not take,
// as the command line named them; empty for the new formats.
std::string ignoredOptions(const FigureRequest& request, const FigureFormat& format) {
    if (format.extension != "tex" && format.extension != "ps" && format.extension != "hpg") return "";
    std::vector<std::string> named;
    if (request.figure.blocks != BlockTexts::Titles) named.push_back("--blocks");
    if (request.figure.numbers) named.push_back("--numbers");
    if (request.figure.signs) named.push_back("--signs");
    if (request.scale) named.push_back("--scale");
    if (request.width) named.push_back("--width");
    if (request.texTimeout != DefaultTexTimeoutSeconds) named.push_back("--tex-timeout");
    std::string text;
    for (const std::string& n : named) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// The model with its inputs and outputs numbered as the export numbers them
// when it has never been exported (a connector without a number); the
// model file keeps what it has.
Model withConnectorNumbers(const Model& model) {
    bool unnumbered = false;
    for (int e = 1; e <= model.modsize(); ++e) {
        const int kind = model.item(e).itemt;
        if ((kind == KindInput || kind == KindOutput) && model.item(e).itemh <= 0) unnumbered = true;
    }
    if (!unnumbered) return model;
    Model numbered = model;
    analyseDiagram(numbered);
    Model figure = model;
    for (int e = 1; e <= model.modsize(); ++e) {
        const int kind = model.item(e).itemt;
        if (kind == KindInput || kind == KindOutput) figure.item(e).itemh = numbered.item(e).itemh;
    }
    return figure;
}

// The drawing fitted at one scale, and its printed size.
struct FittedFigure {
    Figure figure;
    double scale = 0;
    Bounds bounds;

    double widthMm() const { return bounds.width() * scale; }
    double extentMm() const { return std::max(bounds.width(), bounds.height()) * scale; }
};

FittedFigure fittedAt(const Figure& drawn, double scale) {
    FittedFigure f{fitFigure(drawn, scale), scale, {}};
    f.bounds = figureBounds(f.figure, scale);
    return f;
}

FittedFigure withinTexLimit(FittedFigure fitted, const Figure& drawn, std::ostream& err);

// The new figures fitted at their scale: asked for, or the one that gives
// the width asked for (or the smallest width that holds the texts), within
// TeX's limit.
FittedFigure scaledFigure(const FigureRequest& request, const Figure& drawn, std::ostream& err) {
    double scale = request.scale.value_or(DefaultMillimetresPerUnit);
    if (request.width) {
        if (const std::optional<double> s = fittedScaleForWidth(drawn, *request.width)) {
            scale = *s;
        } else {
            FittedFigure smallest = fittedAt(drawn, SmallestMillimetresPerUnit);
            err << "zebfig: " << compactForm(*request.width) << " mm cannot hold the figure with its texts at 7 pt; "
                << "the smallest width that does is " << compactForm(std::ceil(smallest.widthMm())) << " mm, "
                << "and the figure is written that wide\n";
            return withinTexLimit(std::move(smallest), drawn, err);
        }
    }
    return withinTexLimit(fittedAt(drawn, scale), drawn, err);
}

// TeX's dimensions end at 16383.99 pt, about 5.76 m; a figure larger than
// that is scaled down to fit, and the run says so.
constexpr double LargestFigureMm = 5750;

FittedFigure withinTexLimit(FittedFigure fitted, const Figure& drawn, std::ostream& err) {
    const double before = fitted.extentMm();
    if (before <= LargestFigureMm) return fitted;
    for (int i = 0; i < 50 && fitted.extentMm() > LargestFigureMm; ++i) {
        fitted = fittedAt(drawn, fitted.scale * (0.999 * LargestFigureMm / fitted.extentMm()));
    }
    err << "zebfig: the figure would be " << compactForm(std::round(before)) << " mm across, beyond TeX's largest "
        << "size (5.75 m): scaled down to " << compactForm(std::round(fitted.extentMm())) << " mm\n";
    return fitted;
}

// What the contact table would need for every pin of the model.
std::string contactAdvice(const Model& model) {
    // The derivation wants five rows spare before it places an element's pins.
    long pins = 0, needed = 0;
    for (int e = 1; e <= model.modsize(); ++e) {
        if (model.item(e).itemt == KindFree) continue;
        needed = pins + 6;
        pins += pinCount(model.item(e).itemt);
    }
    if (needed <= Model::MaxModsize) {
        return "the model's " + compactForm(double(pins)) + " pins need -#" + compactForm(double(needed)) +
               "; without it the wires of the last elements are not drawn";
    }
    return "the model's " + compactForm(double(pins)) + " pins need more contacts than the largest tables (-#" +
           compactForm(double(Model::MaxModsize)) + ") hold: the wires of the last elements are not drawn, "
           "as the converters draw none";
}

// True when one of the outputs is a new figure (drawn from the Figure), not
// one of the converters' formats.
bool drawsFigure(const std::vector<std::string>& outputs) {
    for (const std::string& name : outputs) {
        const std::string& extension = formatFor(name)->extension;
        if (extension == "tikz" || extension == "pdf" || extension == "eps" || extension == "svg") return true;
    }
    return false;
}

// The run itself; runZebfig adds the last safety net around it.
int convertModel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 Console& console);

}  // namespace

const ProgramInfo& zebfigInfo() {
    static const ProgramInfo info = [] {
        ProgramInfo i;
        i.name = "zebfig";
        i.usage = "zebfig [OPTIONS] MODEL -o OUTPUT [-o OUTPUT ...]";
        i.summary = "Converts a model file (.zem) into figures for papers and web pages, asking nothing.";
        i.ownOptions = ownOptionsHelp();
        i.longFlags = {"--blocks", "--numbers", "--scale", "--signs", "--tex-timeout", "--width"};
        return i;
    }();
    return info;
}

std::optional<FigureRequest> parseFigureRequest(const std::vector<std::string>& args, std::string& error) {
    FigureRequest request;
    std::string tail;
    bool onlyNames = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (!onlyNames && arg == "--") {
            onlyNames = true;
        } else if (!onlyNames && (arg == "-o" || (arg.rfind("-o", 0) == 0 && arg.size() > 2 && arg[2] != 'O'))) {
            if (arg == "-o") {
                if (i + 1 >= args.size()) {
                    error = "-o needs an output file name";
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = arg.substr(2);
            }
            if (!formatFor(value)) {
                error = "cannot tell the format of " + value + " (extensions:";
                for (const FigureFormat& f : figureFormats()) error += " ." + f.extension;
                error += ")";
                return std::nullopt;
            }
            request.outputs.push_back(value);
        } else if (!onlyNames && isFlag(arg, "--blocks")) {
            if (!flagValue(args, i, "--blocks", value)) value.clear();
            if (value == "titles") {
                request.figure.blocks = BlockTexts::Titles;
            } else if (value == "fraction") {
                request.figure.blocks = BlockTexts::Fraction;
            } else if (value == "numbers") {
                request.figure.blocks = BlockTexts::Numbers;
            } else {
                error = "--blocks takes titles, fraction or numbers";
                return std::nullopt;
            }
        } else if (!onlyNames && arg == "--numbers") {
            request.figure.numbers = true;
        } else if (!onlyNames && arg == "--signs") {
            request.figure.signs = true;
        } else if (!onlyNames && isFlag(arg, "--scale")) {
            double v = 0;
            if (!flagValue(args, i, "--scale", value) || !readPositive(value, v)) {
                error = "--scale takes a positive number of millimetres";
                return std::nullopt;
            }
            request.scale = v;
        } else if (!onlyNames && isFlag(arg, "--width")) {
            double v = 0;
            if (!flagValue(args, i, "--width", value) || !readFigureWidth(value, v)) {
                error = "--width takes a length from 10 mm to 5 m (84, 84mm, 8.4cm, 3.5in, 252pt, "
                        "column for 88 mm, page for 180 mm)";
                return std::nullopt;
            }
            request.width = v;
        } else if (!onlyNames && isFlag(arg, "--tex-timeout")) {
            if (!flagValue(args, i, "--tex-timeout", value) || !readPositive(value, request.texTimeout)) {
                error = "--tex-timeout takes a positive number of seconds";
                return std::nullopt;
            }
        } else if (!onlyNames && arg.size() > 1 && arg[0] == '-') {
            // The option string shared by all programs.
            tail += (tail.empty() ? "" : " ") + arg;
        } else if (request.model.empty()) {
            request.model = arg;
        } else {
            error = "one model at a time: " + request.model + " and " + arg;
            return std::nullopt;
        }
    }
    if (request.scale && request.width) {
        error = "--scale and --width exclude each other";
        return std::nullopt;
    }
    if (request.model.empty()) {
        error = "no model file given";
        return std::nullopt;
    }
    if (request.outputs.empty()) {
        error = "no output given (-o OUTPUT)";
        return std::nullopt;
    }
    request.optionString = tail;
    return request;
}

int runZebfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Console& console) {
    stopChildrenOnSignals();
    try {
        return convertModel(args, out, err, console);
    } catch (const std::bad_alloc&) {
        err << "zebfig: out of memory: stopped\n";
    } catch (const std::exception& e) {
        // Whatever else stops the run is told in its own words, not as a crash.
        err << "zebfig: stopped: " << e.what() << "\n";
    }
    return ExitError;
}

namespace {

int convertModel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 Console& console) {
    const ProgramInfo& info = zebfigInfo();
    if (const std::optional<int> status = answerStandardFlags(info, args, out, err)) return *status;
    std::string problem;
    const std::optional<FigureRequest> request = parseFigureRequest(args, problem);
    if (!request) {
        err << "zebfig: " << problem << "\nusage: " << info.usage << "\n";
        return ExitUsage;
    }

    const Options options = parseOptions(request->optionString);
    Model model(options.modsize);
    applyModelOptions(model, options);
    const std::string loadname = completeModelName(request->model);
    model.loadname = loadname;
    std::vector<std::string> said;
    LoadReport loaded;
    try {
        std::unique_ptr<InputFile> file = openInput(loadname);
        readModel(model, *file, LoadMode::Load, loaded);
        file.reset();
    } catch (const ZebError& e) {
        addLoadLines(said, loaded);
        reportLines(err, said);
        err << "zebfig: " << loadname << ": " << errorText(e) << "\nzebfig: nothing written\n";
        return ExitError;
    }
    // A model with more pins than the contact table has rows is drawn as the
    // converters draw it: the elements whose pins found no row have no wires
    // (their resolution is not reported: the advice below says why).
    addLoadLines(said, loaded);
    const ContactsReport derivation = deriveContacts(model);
    said.insert(said.end(), derivation.messages.begin(), derivation.messages.end());
    const bool derived = derivation.complete;
    const ContactsReport resolution = resolveAllWires(model);
    bool resolved = true;
    if (derived) {
        said.insert(said.end(), resolution.messages.begin(), resolution.messages.end());
        resolved = resolution.complete;
    }
    if (!loaded.complete || !resolved) {
        reportLines(err, said);
        err << "zebfig: " << loadname << " was not read whole: nothing written\n";
        return ExitError;
    }
    if (!derived) {
        reportLines(err, said);
        err << "zebfig: " << contactAdvice(model) << "\n";
    }
    if (loaded.wiresToMissingElements > 0) {
        err << "zebfig: " << loadname << ": " << compactForm(double(loaded.wiresToMissingElements))
            << (loaded.wiresToMissingElements == 1 ? " wire names" : " wires name")
            << " an element the model does not have (first on line "
            << compactForm(double(loaded.firstWireToMissingLine)) << "): not drawn\n";
    }

    // The new figures' drawing, only when one is asked for: the converters'
    // formats need none of it.
    double scale = DefaultMillimetresPerUnit;
    Figure figure;
    if (drawsFigure(request->outputs)) {
        const Figure drawn = buildFigure(request->figure.numbers ? withConnectorNumbers(model) : model, request->figure);
        FittedFigure fitted = scaledFigure(*request, drawn, err);
        scale = fitted.scale;
        figure = std::move(fitted.figure);
        for (const std::string& warning : figure.warnings) err << "zebfig: " << warning << "\n";
    }
    const FigureJob job{model,   figure, scale, options, loadname, loaded.lastElementRead, request->texTimeout,
                        std::nullopt};

    int status = ExitWritten;
    bool anyWritten = false;
    for (const std::string& name : request->outputs) {
        if (sameFile(name, loadname)) {
            err << "zebfig: " << name << " is the model file: not written\n";
            status = ExitError;
            continue;
        }
        if (const std::string ignored = ignoredOptions(*request, *formatFor(name)); !ignored.empty()) {
            err << "zebfig: " << name << ": " << ignored << " ignored: the converters' own texts and sizes\n";
        }
        try {
            // An output left unclosed by a failure is abandoned: the old file stays.
            std::unique_ptr<OutputFile> file = createOutput(name, console);
            formatFor(name)->write(job, *file);
            file->close();
            anyWritten = true;
        } catch (const MissingTool& e) {
            err << "zebfig: " << name << " not written: " << e.what() << "\n";
            status = ExitError;
        } catch (const ZebError& e) {
            err << "zebfig: " << name << " not written: " << errorText(e) << "\n";
            status = ExitError;
        } catch (const std::exception& e) {
            err << "zebfig: " << name << " not written: " << e.what() << "\n";
            status = ExitError;
        }
    }
    // The figures stay as they were written, but they are no success.
    if (const WireCount wires = countWires(model, loaded.wiresLeftOut()); anyWritten && wires.missing > 0) {
        err << "zebfig: " << wiresNotDrawn(wires) << ": the figures written lack them\n";
        status = ExitError;
    }
    return status;
}

}  // namespace

}  // namespace zeb
