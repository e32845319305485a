/*
 * Writes indexed and RGB images to PNG files through one shared template, writePng, which owns the
 * file, the libpng structures and the cleanup. Each public function passes it two callables: one
 * sets the header once, the other hands over a row at a time from the top. Errors inside libpng
 * become exceptions in pngFailure, so a failed write passes through the same cleanup as any other
 * exception.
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

// libpng must not get control back from its error handler, so this leaves by throwing; during the
// writing, the catch in writePng cleans up and rethrows.
[[noreturn]] void pngFailure(png_structp, png_const_charp message) {
    throw ZebError(err::DeviceIO, loc::SavePng, std::string("cannot write PNG: ") + message);
}

void pngWarning(png_structp, png_const_charp) {}

// Writes a PNG of `h` rows to `path`: `header` sets the image's header (and
// palette), `row(y)` gives the bytes of row y. A failure removes the file.
template <typename Header, typename Row>
void writePng(const std::string& path, int h, Header header, Row row) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw ZebError(errorNumberForPath(errno, path), loc::SavePng, "cannot create " + path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailure, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // With a null `png` this call does nothing, and with a null `info` there is only the write
        // structure to free, so one call serves both failures.
        png_destroy_write_struct(&png, nullptr);
        std::fclose(out);
        throw ZebError(err::OutOfMemory, loc::SavePng, "cannot write PNG");
    }
    try {
        png_init_io(png, out);
        header(png, info);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, row(y));
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::remove(path.c_str());
        throw;
    }
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at this close, so a full disk can first show here.
    // errno is saved before std::remove can change it.
    if (std::fclose(out) != 0) {
        int e = errno;
        std::remove(path.c_str());
        throw ZebError(errorNumberFor(e), loc::SavePng, "cannot write " + path);
    }
}

}  // namespace

void savePng(const Display& display, const std::string& path) {
    const int w = display.width(), h = display.height();
    std::vector<png_color> palette(display.colourCount());
    for (int i = 0; i < display.colourCount(); ++i) {
        uint32_t rgb = display.rgb(static_cast<uint8_t>(i));
        // The casts keep the low byte of each shift: 0x12AB34 gives red 0x12, green 0xAB and blue
        // 0x34.
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    const std::vector<uint8_t>& pix = display.pixels();
    writePng(
        path, h,
        [&](png_structp png, png_infop info) {
            png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        },
        [&](int y) { return const_cast<png_bytep>(pix.data() + static_cast<size_t>(y) * w); });
}

void saveRgbPng(const std::vector<uint32_t>& pixels, int w, int h, const std::string& path) {
    // One row buffer serves the whole image: libpng is done with a row when png_write_row returns,
    // so the next row may overwrite it.
    std::vector<png_byte> line(static_cast<size_t>(w) * 3);
    writePng(
        path, h,
        [&](png_structp png, png_infop info) {
            png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        },
        [&](int y) {
            const uint32_t* src = pixels.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                line[size_t(x) * 3] = static_cast<png_byte>(src[x] >> 16);
                line[size_t(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                line[size_t(x) * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            return line.data();
        });
}

}  // namespace zeb
