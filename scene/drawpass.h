// The order both picture writers draw a model in, so that a LaTeX picture and
// a PostScript page of the same model list their parts alike.
#pragma once

#include <functional>

#include "scene/settings.h"

namespace zeb {

class Model;
class Console;

// Every element in use in element order, then every wire in use in link
// order; a "." goes to `progress` (when not null) after each.
void drawEachPart(const Model& model, Console* progress, const std::function<void(int)>& element,
                  const std::function<void(int)>& wire);

// The input and output numbers follow the drawing when the blocks show ZEB
// numbers or carry them as superscripts.
bool connectorNumbersShown(const ConverterSettings& settings);

}  // namespace zeb
