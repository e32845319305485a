/*
 * Takes the plot flags off a command line and produces what they ask for, along with the text
 * lines and JSON members of the responses. takePlotFlags fills a PlotRequest and leaves the other
 * arguments in place; writePlotFigures later reads that request, picks the pairs, settles the axes
 * and writes one chart per kind of figure to its files. Problems come back as messages, not
 * exceptions raised here.
 */
#include "plot/zebtf_plots.h"

#include <cmath>

#include "fig/figure_width.h"
#include "platform/files.h"
#include "plot/chart.h"
#include "plot/figures.h"
#include "plot/from_transfer.h"
#include "plot/painter.h"
#include "plot/response_text.h"

namespace zeb {
namespace {

// A figure flag added here also needs its place in the branch of takePlotFlags that sorts the
// files by flag, and its line in the help text.
const std::vector<std::string>& figureFlags() {
    static const std::vector<std::string> flags = {"--step", "--impulse", "--bode", "--nyquist"};
    return flags;
}

}  // namespace

const char* plotFlagsHelp() {
    return "  --step OUT          the step responses as a figure: .svg, .tikz (pgfplots), .pdf, .eps\n"
           "  --impulse OUT       the impulse responses as a figure\n"
           "  --bode OUT          the Bode plot with the margins marked\n"
           "  --nyquist OUT       the Nyquist plot\n"
           "  --pair P            only the pair P (y2/u1, or its name as the text gives it,\n"
           "                      y/r); may be repeated; default every pair that is not 0\n"
           "  --time T            the time axis from 0 to T seconds (default from the settling)\n"
           "  --freq LO:HI        the frequency axis in rad/s (default from the poles and zeros)\n"
           "  --width W           the figures' width: 84, 84mm, 3.5in, 252pt, column, page\n"
           "                      (default 84 mm)\n";
}

std::vector<std::string> plotFlagNames() {
    // A copy, so that the flags appended below do not end up in the shared static list.
    std::vector<std::string> names = figureFlags();
    for (const char* f : {"--pair", "--time", "--freq", "--width"}) names.push_back(f);
    return names;
}

bool takePlotFlags(std::vector<std::string>& args, PlotRequest& request, std::string& error) {
    std::vector<std::string> rest;
    bool onlyNames = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // From "--" on, arguments are passed through untouched, the "--" itself included, so that
        // a later parser still sees it and a file may be named like a flag.
        if (onlyNames || arg == "--") {
            onlyNames = true;
            rest.push_back(arg);
            continue;
        }
        std::string flag = arg, value;
        bool known = false;
        // Matches the whole name or the name followed by "=", so "--step=a.svg" is taken while
        // "--steps" stays among the rest.
        for (const std::string& f : plotFlagNames()) known = known || arg == f || arg.rfind(f + "=", 0) == 0;
        if (!known) {
            rest.push_back(arg);
            continue;
        }
        // Splits at the first "=", so the value may contain more of them: "--pair=a=b" gives
        // "a=b".
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            flag = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, even another flag; advancing
            // i keeps it from being read again.
            value = args[++i];
        } else {
            error = flag + " needs a value";
            return false;
        }
        if (flag == "--step" || flag == "--impulse" || flag == "--bode" || flag == "--nyquist") {
            if (!isChartFigureName(value)) {
                error = "cannot tell the format of " + value + " (extensions: .svg .tikz .pdf .eps)";
                return false;
            }
            (flag == "--step" ? request.step : flag == "--impulse" ? request.impulse : flag == "--bode" ? request.bode : request.nyquist)
                .push_back(value);
        } else if (flag == "--pair") {
            // Pairs and figure files accumulate over repeated flags, while for --time, --width and
            // --freq the last one wins.
            request.pairs.push_back(value);
        } else if (flag == "--time") {
            double v = 0;
            if (!readPositive(value, v)) {
                error = "--time takes a positive number of seconds";
                return false;
            }
            request.time = v;
        } else if (flag == "--width") {
            double v = 0;
            if (!readFigureWidth(value, v)) {
                error = "--width takes a length from 10 mm to 5 m (84, 84mm, 8.4cm, 3.5in, 252pt, column, page)";
                return false;
            }
            request.widthMm = v;
        } else {
            // Only --freq is left here, because known has ruled out other names. A new flag in
            // plotFlagNames without its own branch would be parsed as a frequency range.
            const size_t colon = value.find(':');
            double lo = 0, hi = 0;
            // The order of the tests matters: without a colon the substrings would not split the
            // value. "1:100" gives lo = 1 and hi = 100; "5:5" is refused because the range would
            // be empty.
            if (colon == std::string::npos || !readPositive(value.substr(0, colon), lo) ||
                !readPositive(value.substr(colon + 1), hi) || !(lo < hi)) {
                error = "--freq takes LO:HI, two frequencies in rad/s with LO < HI";
                return false;
            }
            request.freq = FrequencyRange{lo, hi};
        }
    }
    // args changes only on success; after an error it is as the caller passed it, though request
    // may already hold the values of earlier flags.
    args = rest;
    return true;
}

std::vector<std::string> responseLines(const std::vector<ShownPair>& pairs, size_t width) {
    std::vector<std::string> lines;
    for (const ShownPair& p : pairs) {
        if (p.system.isZero()) continue;
        for (const std::string& l : responseText(p, width)) lines.push_back(l);
    }
    return lines;
}

std::vector<std::string> responseJson(const std::vector<ShownPair>& pairs) {
    std::vector<std::string> members;
    // Functions that are 0 are not skipped as in responseLines, so entry i belongs to pairs[i].
    for (const ShownPair& p : pairs) members.push_back(responseJsonMembers(p));
    return members;
}

std::vector<std::string> writePlotFigures(const PlotRequest& request, const std::vector<ShownPair>& pairs,
                                          const std::string& modelFile) {
    std::vector<std::string> failures;
    if (!request.anyFigure()) return failures;
    std::vector<ShownPair> all;
    for (const ShownPair& p : pairs) {
        // Functions that are 0 are left out of the default choice only. Once pairs are named they
        // stay in the list, so that naming one finds it and does not report it as unknown.
        if (!p.system.isZero() || !request.pairs.empty()) all.push_back(p);
    }
    std::string unknown;
    const std::vector<MeasuredSystem> shown = systemsOf(choosePairs(all, request.pairs, unknown));
    // A wrong pair name ends the call before any figure is written.
    if (!unknown.empty()) return {"no pair " + unknown + " (pairs are named yJ/uI, or as the text names them)"};
    if (shown.empty()) return {"every transfer function is 0: nothing to plot"};
    const double width = request.widthMm.value_or(DefaultChartWidthMm);
    // The automatic ranges are worked out only when no flag sets them, and from all the shown
    // pairs together, so the curves share one axis.
    const double span = request.time ? *request.time : timeSpan(shown);
    const FrequencyRange range = request.freq ? *request.freq : frequencyRange(shown);
    const auto write = [&](const std::vector<std::string>& paths, const auto& chartOf, const std::string& title) {
        if (paths.empty()) return;
        // The chart is computed once for all files of its kind, and not at all when none was asked
        // for, which is why chartOf is passed as a function.
        const Chart chart = chartOf();
        for (const std::string& path : paths) {
            if (sameFile(path, modelFile)) {
                failures.push_back(path + " is the model file: not written");
                // One refused or failed file does not stop the others; its message joins the list
                // and the loop goes on.
                continue;
            }
            const std::string failed = writeChartFigure(chart, width, path, title);
            if (!failed.empty()) failures.push_back(failed);
        }
    };
    write(request.step, [&] { return stepChart(shown, span); }, "step response");
    write(request.impulse, [&] { return impulseChart(shown, span); }, "impulse response");
    write(request.bode, [&] { return bodeChart(shown, range); }, "Bode plot");
    write(request.nyquist, [&] { return nyquistChart(shown, range); }, "Nyquist plot");
    return failures;
}

}  // namespace zeb
