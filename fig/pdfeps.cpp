/*
 * Turns a TikZ picture into PDF bytes, and PDF bytes into EPS bytes, by running external programs
 * on files. Each conversion looks up its program first, then writes its input into a PrivateFolder
 * of its own, runs the program there and reads the result back before the folder's destructor
 * removes it. Failures leave as exceptions, so a returned string comes from a run that ended with
 * status 0.
 */
#include "fig/pdfeps.h"

#include <sstream>

#include "fig/tools.h"
#include "platform/files.h"

namespace zeb {
namespace {

// LaTeX's first error message in its log ("! Undefined control sequence.").
std::string firstError(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching from position 0 matches only at the line's start, so a "! " further along is
        // passed over.
        if (line.rfind("! ", 0) == 0) return line;
    }
    return "no error message in its log";
}

}  // namespace

// The order of the TeX lines matters: \wd0, \ht0 and \dp0 have the picture's size only once box 0
// is filled. The page height adds the depth, or whatever lies below the baseline would be cut off.
std::string croppedPageDocument(const std::string& tikzFile, const std::string& package) {
    // The picture is boxed and shipped out as the whole page: page size the
    // box's size, the box's top left corner at the page's top left corner.
    // Latin Modern in T1: every glyph a Type 1 font, none a bitmap; the AMS
    // packages for the allowed commands that plain LaTeX lacks.
    return "\\documentclass{article}\n"
           "\\usepackage[T1]{fontenc}\n"
           "\\usepackage{lmodern}\n"
           "\\usepackage{textcomp}\n"
           "\\usepackage{amsmath,amssymb}\n"
           "\\usepackage{" + package + "}\n"
           "\\begin{document}\n"
           "\\setbox0=\\hbox{\\input{" + tikzFile + "}}%\n"
           "\\pdfpagewidth=\\wd0\n"
           "\\pdfpageheight=\\dimexpr\\ht0+\\dp0\\relax\n"
           "\\pdfhorigin=0pt\n"
           "\\pdfvorigin=0pt\n"
           "\\hoffset=0pt\n"
           "\\voffset=0pt\n"
           "\\shipout\\box0\n"
           "\\end{document}\n";
}

std::string pdfFromTikz(const std::string& tikz, double limitSeconds, const std::string& package) {
    const std::string pdflatex = findProgram("pdflatex");
    if (pdflatex.empty()) throw MissingTool("pdflatex", "texlive-latex-base");
    PrivateFolder folder;
    writeWholeFile(folder.file("figure.tikz"), tikz);
    writeWholeFile(folder.file("page.tex"), croppedPageDocument("figure.tikz", package));
    int status = 0;
    try {
        status = runProgram(pdflatex,
                            {"-no-shell-escape", "-interaction=nonstopmode", "-halt-on-error", "page.tex"},
                            folder.path(), folder.file("pdflatex.out"), limitSeconds);
    } catch (const TimeLimitReached& e) {
        // Thrown again as the same type, so callers still tell a timeout from other failures.
        throw TimeLimitReached(std::string(e.what()) + " (--tex-timeout S gives it longer)");
    }
    std::string log;
    try {
        log = readWholeFile(folder.file("page.log"));
    } catch (const ToolFailed&) {
        // An unreadable log must not hide the failed run: with an empty one, firstError falls back
        // to its fixed text.
        log = "";
    }
    if (status != 0) {
        if (log.find("File `" + package + ".sty' not found") != std::string::npos ||
            log.find("File `tikz.sty' not found") != std::string::npos) {
            // pdflatex itself ran here, but a missing style file is also cured by installing a
            // package, so it is reported as a missing tool.
            throw MissingTool(package == "tikz" ? "TikZ" : package, "texlive-pictures");
        }
        throw ToolFailed("pdflatex failed on the figure: " + firstError(log));
    }
    return readWholeFile(folder.file("page.pdf"));
}

std::string epsFromPdf(const std::string& pdf, double limitSeconds) {
    const std::string pdftops = findProgram("pdftops");
    // gs is looked up only without pdftops, so `pdftops.empty()` also tells below which of the two
    // ran.
    const std::string gs = pdftops.empty() ? findProgram("gs") : "";
    if (pdftops.empty() && gs.empty()) throw MissingTool("pdftops", "poppler-utils");
    PrivateFolder folder;
    writeWholeFile(folder.file("figure.pdf"), pdf);
    int status = 0;
    if (!pdftops.empty()) {
        status = runProgram(pdftops, {"-eps", "figure.pdf", "figure.eps"}, folder.path(),
                            folder.file("convert.out"), limitSeconds);
    } else {
        status = runProgram(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=eps2write",
                                 "-sOutputFile=figure.eps", "figure.pdf"},
                            folder.path(), folder.file("convert.out"), limitSeconds);
    }
    if (status != 0) {
        std::string said;
        try {
            said = readWholeFile(folder.file("convert.out"));
        } catch (const ToolFailed&) {
        }
        // Only the first line of the program's output goes into the message. If the transcript
        // could not be read, `said` is empty and the message ends without a detail.
        if (const size_t end = said.find('\n'); end != std::string::npos) said.resize(end);
        throw ToolFailed(std::string(pdftops.empty() ? "gs" : "pdftops") + " failed on the figure" +
                         (said.empty() ? "" : ": " + said));
    }
    return readWholeFile(folder.file("figure.eps"));
}

}  // namespace zeb
