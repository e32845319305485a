// ZEBPLOT: model file to HPGL plotter file. The terminal is its text screen.
#include <iostream>
#include <string>
#include <vector>

#include "apps/zebplot/zebplot.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = zeb::answerStandardFlags(zeb::zebplotProgram(), args, std::cout, std::cerr))
        return *status;
    zeb::StdioConsole console;
    console.bufferLinesWhenPiped();
    return zeb::runZebplot(args, console);
}
