/*
 * Writes the display's pixels through libpng as an 8-bit palette image. libpng errors arrive as
 * ZebError exceptions thrown from its error callback, and the writing code catches them just long
 * enough to free the libpng structures, close the file and remove the partial output.
 */
#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/error.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/locations.h"

namespace zeb {

namespace {

// libpng requires that its error handler does not return; throwing meets that and leads to the
// cleanup in savePng.
[[noreturn]] void pngFailure(png_structp, png_const_charp message) {
    throw ZebError(err::DeviceIO, loc::SavePng, std::string("cannot write PNG: ") + message);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

void savePng(const Display& display, const std::string& path) {
    const int w = display.width(), h = display.height();
    std::vector<png_color> palette(display.colourCount());
    for (int i = 0; i < display.colourCount(); ++i) {
        uint32_t rgb = display.rgb(static_cast<uint8_t>(i));
        // Each cast keeps the low 8 bits: 0xFFAA00 gives 0xFF, 0xAA and 0x00.
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw ZebError(errorNumberForPath(errno, path), loc::SavePng, "cannot create " + path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailure, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(out);
        throw ZebError(err::OutOfMemory, loc::SavePng, "cannot write PNG");
    }
    try {
        png_init_io(png, out);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_write_info(png, info);
        const std::vector<uint8_t>& pix = display.pixels();
        for (int y = 0; y < h; ++y) {
            // Pixels are one palette index per byte without row padding, so row y starts at y * w.
            png_write_row(png, const_cast<png_bytep>(pix.data() + static_cast<size_t>(y) * w));
        }
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::remove(path.c_str());
        throw;
    }
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a full disk can first show here. errno
    // is saved because remove may change it.
    if (std::fclose(out) != 0) {
        int e = errno;
        std::remove(path.c_str());
        throw ZebError(errorNumberFor(e), loc::SavePng, "cannot write " + path);
    }
}

}  // namespace zeb
