// The model reader and everything that reads its tables.
#include <string_view>

#include "conversion.h"
#include "converter/layout.h"
#include "core/model.h"
#include "fuzz_targets.h"

namespace zeb::fuzz {

int modelTarget(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The smallest tables the programs allow, so that full tables are reached.
    Model model(Model::MinModsize);
    PictureLayout layout;
    resetLayout(layout);

    const LoadReport loaded = readBytes(model, bytes, LoadMode::Load);
    preview(model);
    writeEverything(model, loaded.lastElementRead, layout, false);

    // Join appends the same elements again, numbered after the loaded ones.
    readBytes(model, bytes, LoadMode::Join);
    preview(model);
    writeEverything(model, model.modsize(), layout, false);
    return 0;
}

}  // namespace zeb::fuzz
