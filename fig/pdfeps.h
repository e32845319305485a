// PDF and EPS figures: the TikZ picture typeset by pdflatex on a page of
// exactly its own size, and that page converted to Encapsulated PostScript.
#pragma once

#include <string>

namespace zeb {

// The minimal document that typesets `tikzFile` (a name in the same folder)
// alone on a page cropped to the picture, in Latin Modern (T1), with
// `package` (tikz, or pgfplots for a plot) loaded.
std::string croppedPageDocument(const std::string& tikzFile, const std::string& package = "tikz");

// The PDF of a TikZ picture. pdflatex runs in a private folder, without shell
// escape and without stopping for errors. Throws MissingTool when pdflatex is
// not installed and ToolFailed when it fails (with LaTeX's first error line);
// TimeLimitReached when it runs longer than `limitSeconds`.
std::string pdfFromTikz(const std::string& tikz, double limitSeconds, const std::string& package = "tikz");

// Encapsulated PostScript of a one-page PDF, fonts included and the bounding
// box the page's: poppler's pdftops, or Ghostscript's eps2write without it.
// Throws MissingTool when neither is installed, ToolFailed when it fails or
// runs longer than `limitSeconds`.
std::string epsFromPdf(const std::string& pdf, double limitSeconds);

}  // namespace zeb
