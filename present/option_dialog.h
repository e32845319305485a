// Reading the option string through the console.
#pragma once

#include <string_view>

#include "core/options.h"

namespace zeb {

class Console;

// Reads the option string: the tail, or, when it is empty, asks at
// "Command line ==>" (and shows the settings screen when that is empty too).
// Says so when a value had to be capped.
Options readOptions(std::string_view tail, Console& console);

}  // namespace zeb
