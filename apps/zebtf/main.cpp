// ZEBTF: the diagram's transfer functions on standard output, with their
// step metrics and margins, and the response plots as figures on request.
#include <iostream>
#include <string>
#include <vector>

#include "apps/zebtf/zebtf.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zeb::runZebtf(args, std::cout, std::cerr);
}
