// ZEBPLOT: model file to HPGL plotter file. The terminal is its text screen.
#include <string>
#include <vector>

#if __has_include("platform/stdio_console.h")
#include "hpgl/zebplot.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    zeb::StdioConsole console;
    return zeb::runZebplot(args, console);
}
#else
#include <cstdio>
int main() {
    std::fprintf(stderr, "zebplot: the terminal console is not built yet\n");
    return 1;
}
#endif
