// The contacts' messages on the console.
#pragma once

#include "core/contacts.h"

namespace zeb {

class Console;

// Shows the report's lines; true when the step was complete.
bool present(Console& console, const ContactsReport& report);
// Shows the wire's message, if it has one; its status.
Resolve present(Console& console, const WireResolution& wire);

}  // namespace zeb
