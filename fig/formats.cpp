#include "fig/formats.h"

#include <algorithm>
#include <cctype>

#include "converter/converter.h"
#include "converter/layout.h"
#include "core/model.h"
#include "fig/pdfeps.h"
#include "hpgl/plot.h"
#include "hpgl/plotter.h"
#include "latex/latexwriter.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "postscript/pswriter.h"
#include "scene/scene.h"
#include "svg/svgwriter.h"
#include "tikz/tikzwriter.h"

namespace zeb {
namespace {

// The model's file name as the figures name it: its last component, every
// control character a blank, so that a line break in the name cannot end the
// TikZ comment it stands in and become TeX code (nor break the SVG title).
std::string lastComponentOf(const std::string& name) { return blankedControls(lastComponent(name)); }

// The settings of the converters' dialog answered with RETURN throughout:
// the style file's default picture, titles in the blocks, ZEB-number
// superscripts, 10 points, no text size.
ConverterSettings defaultAnswers(const FigureJob& job) {
    // Only the name and the element count come from the job; the other fields keep the defaults of
    // ConverterSettings.
    ConverterSettings settings;
    settings.loadname = job.source;
    settings.lastElementRead = job.lastElementRead;
    return settings;
}

std::string tikzOf(const FigureJob& job) { return tikzPicture(job.figure, job.mmPerUnit, lastComponentOf(job.source)); }

const std::string& pdfOf(const FigureJob& job) {
    if (!job.pdf) job.pdf = pdfFromTikz(tikzOf(job), job.texTimeoutSeconds);
    return *job.pdf;
}

void writeTikz(const FigureJob& job, OutputFile& out) { out.write(tikzOf(job)); }

void writeSvg(const FigureJob& job, OutputFile& out) {
    out.write(svgDocument(job.figure, job.mmPerUnit, lastComponentOf(job.source)));
}

void writePdf(const FigureJob& job, OutputFile& out) { out.write(pdfOf(job)); }

void writeEps(const FigureJob& job, OutputFile& out) { out.write(epsFromPdf(pdfOf(job), job.texTimeoutSeconds)); }

// ZEBLAT's picture: the scene with ZEBLAT's texts ("^" and "_" of block
// texts for LaTeX, the blocks numbered), then its writer.
void writeZeblatPicture(const FigureJob& job, OutputFile& out) {
    const ConverterSettings settings = defaultAnswers(job);
    const Scene scene = buildScene(job.model, {settings.blockmode, settings.lastElementRead, latexBlockText});
    PictureLayout layout;
    resetLayout(layout);
    writeLatexPicture(scene, settings, layout, out, nullptr);
}

void writeZebpage(const FigureJob& job, OutputFile& out) {
    const ConverterSettings settings = defaultAnswers(job);
    const Scene scene = buildScene(job.model, {settings.blockmode, settings.lastElementRead, {}});
    PictureLayout layout;
    resetLayout(layout);
    writePostScript(scene, settings, layout, out, nullptr);
}

// ZEBPLOT's plot of the resolved model.
void writeZebplot(const FigureJob& job, OutputFile& out) {
    QuietConsole quiet;
    HpglPlotter plotter(out, nullptr);
    plotModel(job.model, plotter, quiet);
}

}  // namespace

const std::vector<FigureFormat>& figureFormats() {
    // Built on the first call and kept until exit, so the row pointers handed out by formatFor
    // stay valid.
    static const std::vector<FigureFormat> formats = {
        {"tikz", "a tikzpicture to \\input in a LaTeX document that loads TikZ", writeTikz},
        {"pdf", "the figure alone on a page of its size, typeset by pdflatex", writePdf},
        {"eps", "Encapsulated PostScript of the PDF figure", writeEps},
        {"svg", "a standalone SVG 1.1 file for web pages and Markdown", writeSvg},
        {"tex", "ZEBLAT's picture without its document, under \\usepackage{zeblat,zeblocal}", writeZeblatPicture},
        {"ps", "what ZEBPAGE writes with its default answers", writeZebpage},
        {"hpg", "what ZEBPLOT writes", writeZebplot},
    };
    return formats;
}

const FigureFormat* formatFor(const std::string& outputName) {
    const std::string extension = lowerExtension(outputName);
    if (extension.empty()) return nullptr;
    for (const FigureFormat& f : figureFormats()) {
        if (f.extension == extension) return &f;
    }
    return nullptr;
}

}  // namespace zeb
