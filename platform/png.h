// Screenshots: the framebuffer as an indexed PNG in the mode's palette colours.
#pragma once

#include <string>

namespace zeb {

class Display;

// Writes the display's pixels to `path`. Throws ZebError on a file failure.
void savePng(const Display& display, const std::string& path);

}  // namespace zeb
