/*
 * Walks a scene through callbacks supplied by the writer, and decides from the settings whether
 * connector numbers are shown.
 */
#include "scene/drawpass.h"

#include "platform/console.h"

namespace zeb {

void drawEachPart(const Scene& scene, Console* progress, const std::function<void(const SceneElement&)>& element,
                  const std::function<void(const SceneWire&)>& wire) {
    // Called after the callback returns, so a part whose callback throws gets no dot.
    auto dot = [progress] {
        if (progress) progress->print(".");
    };
    for (const SceneElement& e : scene.elements) {
        element(e);
        dot();
    }
    for (const SceneWire& w : scene.wires) {
        wire(w);
        dot();
    }
}

bool connectorNumbersShown(const ConverterSettings& settings) {
    return settings.blockmode == BlockMode::ZebNumbers || settings.supflag;
}

}  // namespace zeb
