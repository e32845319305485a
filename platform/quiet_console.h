// A console that shows nothing and never waits: for work done without a
// user in front of it (saves on the way out, benchmarks). A question cannot
// be answered, so it ends the input.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "platform/console.h"

namespace zeb {

class QuietConsole : public Console {
public:
    void print(std::string_view) override {}
    void newline() override {}
    void zone() override {}
    void locate(int, int) override {}
    int column() const override { return 1; }
    void clearScreen() override {}
    std::string input(std::string_view) override { throw EndOfInput(); }
    std::string waitKey(bool) override { throw EndOfInput(); }
    void discardKeys(int) override {}
    void wait(double) override {}
    void tone(int, double) override {}
    double timer() override { return 0; }
};

}  // namespace zeb
