// ZEBPLOT: model file to HPGL plotter file. The terminal is its text screen.
#include <string>
#include <vector>

#include "hpgl/zebplot.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    zeb::StdioConsole console;
    return zeb::runZebplot(args, console);
}
