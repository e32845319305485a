// A PNG file as pixels the tests can look at: what a renderer drew.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace zeb::testkit {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    // Darkness of a pixel: 0 white (or transparent), 255 black; over a
    // white page, as a browser shows an image with transparent parts.
    int darkness(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const int grey = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
        return (255 - grey) * p[3] / 255;
    }
};

// Reads any PNG (palette, grey, RGB, with or without alpha) as 8-bit RGBA;
// false with `error` set when the file is missing or damaged.
inline bool readPng(const std::string& path, RgbaImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace zeb::testkit
