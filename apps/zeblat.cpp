// ZEBLAT: converts a model file into a LaTeX picture document.
#include <string>
#include <vector>

#include "latex/zeblat.h"
#include "picture/converter.h"
#include "platform/stdio_console.h"

int main(int argc, char** argv) {
    zeb::StdioConsole console;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zeb::runConverter(zeb::zeblatProfile(), args, console);
}
