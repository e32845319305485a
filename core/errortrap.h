// The error trap: the message for an error number and the common part that
// every trapping program runs (message, numbers at column 70).
#pragma once

#include <string>

namespace zeb {

class Console;
class ZebError;

// "File not found", "I/O problem", ...; "" for numbers without a message.
std::string errorMessage(int number);

// Common part: prints the message, then at column 70 the error number and the
// location, and ends the line. The files that the failed operation had open
// are closed by then: their owners went while the error unwound them.
void reportError(const ZebError& error, Console& console);

}  // namespace zeb
