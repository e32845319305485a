// The SVG figure writer: a figure (scene/figure.h) as a standalone SVG 1.1
// file for web pages and Markdown.
#pragma once

#include <string>

#include "scene/figure.h"

namespace zeb {

// The whole file for the figure printed at `mmPerUnit`, cropped to the
// figure's bounds; `title` (the model's name) is the document's title.
std::string svgDocument(const Figure& figure, double mmPerUnit, const std::string& title);

}  // namespace zeb
