// Load, save, load, save: a saved model reads back as the same model.
#include <string>
#include <string_view>

#include "conversion.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "fuzz_targets.h"
#include "memory_files.h"

namespace zeb::fuzz {
namespace {

std::string saved(const Model& model) {
    MemoryOutput out;
    writeModel(model, out);
    return out.text;
}

}  // namespace

// The input may be any bytes, so it is not compared itself: the first save is the reference for
// the second.
int roundTripTarget(const uint8_t* data, size_t size) {
    Model model(Model::MinModsize);
    // The report is ignored: a load that stops early still leaves a model to save.
    readBytes(model, std::string_view(reinterpret_cast<const char*>(data), size), LoadMode::Load);
    const std::string first = saved(model);

    // A separate model, so that nothing from the first load can stand in for data missing from the
    // save.
    Model again(Model::MinModsize);
    const LoadReport reread = readBytes(again, first, LoadMode::Load);
    if (!reread.complete) propertyFailed("a saved model does not load completely:\n" + first);
    const std::string second = saved(again);
    if (second != first) {
        propertyFailed("load, save, load, save changed the file:\n--- first save\n" + first +
                       "--- second save\n" + second);
    }
    return 0;
}

}  // namespace zeb::fuzz
