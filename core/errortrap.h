// The error trap: the message for an error number and the common part that
// every trapping program runs (message, numbers at column 70, files closed).
#pragma once

#include <string>

namespace zeb {

class Console;
class ZebError;

// "File not found", "I/O problem", ...; "" for numbers without a message.
std::string errorMessage(int number);

// Common part: prints the message, then at column 70 the error number and the
// location, ends the line and closes all files.
void reportError(const ZebError& error, Console& console);

}  // namespace zeb
