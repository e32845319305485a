/*
 * Passes a stroke sink's reports on to the console as text; a font that did load prints nothing.
 */
#include "present/strokes.h"

#include "core/labels.h"
#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb {

void present(Console& console, const FontLoad& load) {
    if (load.loaded) return;
    console.print("Font data out of sink");
    // Without a wrong check value the message stands alone; the newline below ends the row either
    // way.
    if (load.wrongCheckValue) {
        console.zone();
        console.print(printForm(static_cast<double>(load.checkValue)));
    }
    console.newline();
}

void ConsoleStrokeSink::fontNotLoaded(const FontLoad& load) { present(console_, load); }

void ConsoleStrokeSink::characterReplaced(int code) { console_.printLine(replacedCharacterMessage(code)); }

}  // namespace zeb
