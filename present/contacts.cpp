/*
 * Prints the messages of a contacts step or a wire resolution and hands its outcome back to the
 * caller unchanged.
 */
#include "present/contacts.h"

#include "platform/console.h"

namespace zeb {

bool present(Console& console, const ContactsReport& report) {
    for (const std::string& line : report.messages) console.printLine(line);
    return report.complete;
}

Resolve present(Console& console, const WireResolution& wire) {
    if (!wire.message.empty()) console.printLine(wire.message);
    return wire.status;
}

}  // namespace zeb
