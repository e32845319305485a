// The common part of the error trap that every trapping program runs.
#pragma once

namespace zeb {

class Console;
class ZebError;

// Prints the error's message (core/errortrap), then at column 70 the error
// number and the location, and ends the line. The files that the failed
// operation had open are closed by then: their owners went while the error
// unwound them.
void reportError(const ZebError& error, Console& console);

}  // namespace zeb
