// ZEBTF: the diagram's transfer functions on standard output.
#include <iostream>
#include <string>
#include <vector>

#include "analysis/zebtf.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zeb::runZebtf(args, std::cout, std::cerr);
}
