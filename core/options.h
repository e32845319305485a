// The command-line option string and the display settings derived from it.
// One string serves all four programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeb {

struct DisplaySettings {
    int alphaMode = 0, alphaBack = 0, alphaFore = 7;
    int graphicsMode = 2, graphicsBack = 0, graphicsFore = 7;
    int paletteFlag = 0;
    int colourFlag = 0;
};

struct Options {
    std::string optionString;  // the tail with one blank in front and one behind
    DisplaySettings display;
    int modsize = 200;
    int defaultHalfWidth = 8;
    int defaultHalfHeight = 5;
    bool typesetting = true;
    int textDisplay = 1;
    bool emptyCommandLine = false;

    bool present(std::string_view name) const;
    int value(std::string_view name, int defaultValue) const;
};

// Derives every setting from an option string (tail without the added blanks).
// modsize and the block half-sizes are capped to what the tables can hold.
Options parseOptions(std::string_view tail);

// The lines that say which values of the option string had to be capped to
// what the tables can hold; none when every value fits.
std::vector<std::string> capMessages(const Options& options);

}  // namespace zeb
