// Screenshots: the framebuffer as an indexed PNG in the mode's palette
// colours, or a painted frame (the modern view) as an RGB PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeb {

class Display;

// Writes the display's pixels to `path`. Throws ZebError on a file failure.
void savePng(const Display& display, const std::string& path);

// Writes `w` x `h` pixels (0xRRGGBB, rows from the top) to `path`. Throws
// ZebError on a file failure.
void saveRgbPng(const std::vector<uint32_t>& pixels, int w, int h, const std::string& path);

}  // namespace zeb
