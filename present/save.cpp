/*
 * Saves a model in a fixed order: announce the name, pause, clear the screen, open the output,
 * report the sizes, write and close.
 */
#include "present/save.h"

#include <memory>

#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zeb {

void saveModel(Model& model, const std::string& name, Console& console, Existing existing) {
    console.printLine("Saving to " + name);
    model.loadname = name;
    console.wait(1);
    console.clearScreen();
    std::unique_ptr<OutputFile> out = createOutput(name, console, existing);

    console.printLine("Saving " + printForm(static_cast<double>(model.highestElement())) + " elements   +   " +
                      printForm(static_cast<double>(model.highestLink())) + " links,   using   " +
                      printForm(static_cast<double>(model.highestContact())) + "   contacts");
    writeModel(model, *out);
    // The prompt goes through the output itself, so it follows the model text there, and the key
    // wait comes before the close. Other names get no extra lines.
    if (isConsoleSaveName(name, *out)) {
        out->writeLine(" ");
        out->writeLine("Hit any key");
        console.waitKey(false);
    }
    out->close();
}

}  // namespace zeb
