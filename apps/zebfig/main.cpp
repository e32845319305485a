// ZEBFIG: model file to figures (TikZ, PDF, EPS, SVG, and the converters' formats).
#include <iostream>
#include <string>
#include <vector>

#include "apps/zebfig/zebfig.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    zeb::StdioConsole console;
    return zeb::runZebfig(args, std::cout, std::cerr, console);
}
