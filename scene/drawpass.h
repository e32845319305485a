// The order every picture writer draws a scene in, so that a LaTeX picture
// and a PostScript page of the same model list their parts alike.
#pragma once

#include <functional>

#include "scene/scene.h"
#include "scene/settings.h"

namespace zeb {

class Console;

// Every element of the scene in element order, then every wire in link
// order; a "." goes to `progress` (when not null) after each.
void drawEachPart(const Scene& scene, Console* progress, const std::function<void(const SceneElement&)>& element,
                  const std::function<void(const SceneWire&)>& wire);

// The input and output numbers follow the drawing when the blocks show ZEB
// numbers or carry them as superscripts.
bool connectorNumbersShown(const ConverterSettings& settings);

}  // namespace zeb
