// ZEBLAT: converts a model file into a LaTeX picture document.
#include <iostream>
#include <string>
#include <vector>

#include "apps/zeblat/zeblat.h"
#include "converter/converter.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zeb::ConverterProfile& profile = zeb::zeblatProfile();
    // Standard flags are answered before the console exists: a returned status, even zero, ends
    // the run here with no dialog, and an empty result lets the conversion start.
    if (const auto status = zeb::answerStandardFlags(profile.info, args, std::cout, std::cerr)) return *status;
    zeb::StdioConsole console;
    console.bufferLinesWhenPiped();
    return zeb::runConverter(profile, args, console);
}
