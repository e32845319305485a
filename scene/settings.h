// The records the converter dialog fills and the two writers read: the
// settings of the questions and the picture layout.
#pragma once

#include <cstdint>
#include <string>

namespace zeb {

enum class BlockMode { Titles, NumDen, ZebNumbers };

struct ConverterSettings {
    std::string loadname;   // the model file, completed with ".zem"
    std::string basename;   // loadname up to and including the first "." of its file name
    std::string outname;    // the output file
    bool override = false;  // the picture layout replaces the defaults of the style file
    BlockMode blockmode = BlockMode::Titles;
    bool supflag = true;    // ZEB-number superscripts over the blocks
    std::string ptoption;   // LaTeX: "11pt,", "12pt," or empty
    int pointsize = 10;     // PostScript: size of normal text in points
    std::string sizeopt;    // default text size: "\small" (LaTeX) or "small" (PostScript), or empty
    int lastElementRead = 0;     // highest element number read from the model file
};

// The picture layout; every number a signed 16-bit value, model units unless
// said otherwise.
struct PictureLayout {
    int16_t xmin = 10000, xmax = -10000, ymin = 10000, ymax = -10000;
    int16_t picwidth = 150;  // millimetres
    int16_t margin = 10;     // percent of the extent
    std::string frameflag;   // a frame only for exactly "y"
    int16_t topfree = 0;     // millimetres free above the picture
    int16_t leftfree = 0;    // millimetres free on the left; 0 centres the picture
    int16_t clipleft = -10000, clipright = 10000, clipbot = -10000, cliptop = 10000;
    bool clipflag = false;   // a clip rectangle was entered
    int16_t picheight = 0;   // millimetres, shown only
    std::string unittext;    // millimetres per model unit, five-character form
    std::string wtext, htext, x0text, y0text;
};

}  // namespace zeb
