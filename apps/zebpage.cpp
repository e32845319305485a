// ZEBPAGE: converts a model file into a PostScript program.
#include <string>
#include <vector>

#include "picture/converter.h"
#include "platform/stdio_console.h"
#include "postscript/zebpage.h"

int main(int argc, char** argv) {
    zeb::StdioConsole console;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zeb::runConverter(zeb::zebpageProfile(), args, console);
}
