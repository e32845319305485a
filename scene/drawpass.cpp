#include "scene/drawpass.h"

#include "core/model.h"
#include "platform/console.h"

namespace zeb {

void drawEachPart(const Model& model, Console* progress, const std::function<void(int)>& element,
                  const std::function<void(int)>& wire) {
    auto dot = [progress] {
        if (progress) progress->print(".");
    };
    for (int i = 1; i <= model.modsize(); ++i) {
        if (model.item(i).itemt == 0) continue;
        element(i);
        dot();
    }
    for (int k = 1; k <= model.modsize(); ++k) {
        if (model.link(k).linkfrom == 0) continue;
        wire(k);
        dot();
    }
}

bool connectorNumbersShown(const ConverterSettings& settings) {
    return settings.blockmode == BlockMode::ZebNumbers || settings.supflag;
}

}  // namespace zeb
