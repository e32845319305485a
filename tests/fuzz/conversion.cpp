/*
 * Turns fuzzer bytes into a model, then derives, draws and writes it without a screen or a user. A
 * ZebError while reading becomes an incomplete report, so callers go on with the rows that were
 * stored.
 */
#include "conversion.h"

#include "base/error.h"
#include "converter/converter_start.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/options.h"
#include "memory_files.h"
#include "platform/display.h"
#include "platform/quiet_console.h"
#include "writers.h"

namespace zeb::fuzz {

LoadReport readBytes(Model& model, std::string_view bytes, LoadMode mode) {
    if (mode == LoadMode::Load) model.clear();
    MemoryInput in(bytes);
    try {
        return readModel(model, in, mode);
    } catch (const ZebError&) {
        // This report is a new one: it does not tell how far the read got.
        LoadReport stopped;
        stopped.complete = false;
        return stopped;
    }
}

void preview(Model& model) {
    ReturnConsole console;
    Display display;
    openPreviewGraphics(display, DisplaySettings{});
    resolveForPreview(model, console);
    drawPreview(model, display, console);
}

void writeEverything(const Model& model, int lastElementRead, const PictureLayout& layout,
                     bool override) {
    for (const ConverterSettings& mode : blockModeSettings()) {
        // The mode is const, so a copy takes the two values that are the same for every mode.
        ConverterSettings settings = mode;
        settings.lastElementRead = lastElementRead;
        settings.override = override;
        for (const FuzzWriter& writer : fuzzWriters()) writer.write(model, settings, layout);
    }
}

}  // namespace zeb::fuzz
