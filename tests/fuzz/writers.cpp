#include "writers.h"

#include <algorithm>

#include "core/model.h"
#include "hpgl/plot.h"
#include "hpgl/plotter.h"
#include "apps/zeblat/zeblat.h"
#include "memory_files.h"
#include "converter/converter.h"
#include "scene/figure.h"
#include "scene/scene.h"
#include "scene/figure_fit.h"
#include "platform/quiet_console.h"
#include "apps/zebpage/zebpage.h"
#include "svg/svgwriter.h"
#include "tikz/tikzwriter.h"

namespace zeb::fuzz {
namespace {

// What the dialog of ZEBLAT and ZEBPAGE does after its questions: the scene
// with the writer's block texts and the blocks numbered, one pass of the writer.
std::string convertWith(const ConverterProfile& profile, const Model& model,
                        const ConverterSettings& settings, const PictureLayout& layout) {
    const Scene scene = buildScene(model, {settings.blockmode, settings.lastElementRead, profile.blockText});
    MemoryOutput out;
    profile.writer(scene, settings, layout, out, nullptr);
    return out.text;
}

template <const ConverterProfile& (*profile)()>
std::string picture(const Model& model, const ConverterSettings& settings,
                    const PictureLayout& layout) {
    return convertWith(profile(), model, settings, layout);
}

// ZEBPLOT has no dialog of its own: the plot of the loaded model.
std::string hpgl(const Model& model, const ConverterSettings&, const PictureLayout&) {
    Model copy = model;
    MemoryOutput out;
    ReturnConsole console;
    HpglPlotter plotter(out, nullptr);
    plotModel(copy, plotter, console);
    return out.text;
}

// ZEBFIG's figures: the model's figure, its block texts as the block mode
// asks, numbers with the superscripts, 120 mm wide.
FigureOptions figureOptions(const ConverterSettings& settings) {
    FigureOptions options;
    options.blocks = settings.blockmode == BlockMode::NumDen       ? BlockTexts::Fraction
                     : settings.blockmode == BlockMode::ZebNumbers ? BlockTexts::Numbers
                                                                   : BlockTexts::Titles;
    options.numbers = settings.supflag;
    return options;
}

template <std::string (*writer)(const Figure&, double, const std::string&)>
std::string figure(const Model& model, const ConverterSettings& settings, const PictureLayout&) {
    // As zebfig draws it: fitted to the scale of its width.
    const Figure drawn = buildFigure(model, figureOptions(settings));
    const double scale = fittedScaleForWidth(drawn, 120.0).value_or(SmallestMillimetresPerUnit);
    return writer(fitFigure(drawn, scale), scale, "fuzz.zem");
}

// One line per writer.
constexpr FuzzWriter kWriters[] = {
    {"latex", picture<zeblatProfile>},
    {"postscript", picture<zebpageProfile>},
    {"hpgl", hpgl},
    {"tikz", figure<tikzPicture>},
    {"svg", figure<svgDocument>},
};

ConverterSettings withMode(BlockMode mode) {
    ConverterSettings s;
    s.blockmode = mode;
    s.supflag = true;
    return s;
}

}  // namespace

std::span<const FuzzWriter> fuzzWriters() { return kWriters; }

std::span<const ConverterSettings> blockModeSettings() {
    static const ConverterSettings modes[] = {withMode(BlockMode::Titles),
                                              withMode(BlockMode::NumDen),
                                              withMode(BlockMode::ZebNumbers)};
    return modes;
}

}  // namespace zeb::fuzz
