/*
 * Runs a model load and puts its messages on the console in batches: after the header, after the
 * rows, or while an exception passes through. The reader and the display share one report, and an
 * index into its message list marks how far the display has come.
 */
#include "present/load.h"

#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb {

void showLoadMessage(Console& console, const LoadMessage& message) {
    switch (message.kind) {
    case LoadMessage::Kind::Line:
        console.printLine(message.text);
        break;
    case LoadMessage::Kind::Sketch:
        console.printLine(message.text);
        console.newline();
        console.input("RETURN to continue.");
        break;
    case LoadMessage::Kind::JoinShift:
        console.tone(2000, 0.2);
        console.print("shifty%");
        console.zone();
        console.print(printForm(static_cast<double>(message.shift)));
        console.newline();
        console.wait(5);
        break;
    }
}

LoadReport loadModel(Model& model, InputFile& file, LoadMode mode, Console& console) {
    LoadReport report;
    size_t shown = 0;
    // Each message is shown once, also when showing it throws (input ended
    // at the sketch question).
    auto showNew = [&] {
        while (shown < report.messages.size()) showLoadMessage(console, report.messages[shown++]);
    };
    try {
        ModelReader reader(model, file, mode, report);
        const bool header = reader.readHeader();
        showNew();
        // When the header read returns false the rows are skipped, but the report is still shown
        // and returned.
        if (header) reader.readRows();
    } catch (...) {
        // The index moves on before a message is displayed, so if message 0 threw, this call
        // resumes at message 1.
        showNew();
        throw;
    }
    showNew();
    return report;
}

}  // namespace zeb
