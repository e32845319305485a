// Running ZEBFIG as a process and looking at what the real readers make of
// its figures: grey pictures rendered by pdftoppm or Ghostscript, read as
// PGM, and the ink in them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zeb::e2e {

namespace fs = std::filesystem;

inline fs::path figFixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / name;
}

inline fs::path exampleModel(const std::string& name) {
    return fs::path(ZEB_SOURCE_DIR) / "examples" / name;
}

inline fs::path figScratch(const std::string& name) {
    return testkit::freshFolder("zeb-fig-" + name + "-" + std::to_string(::getpid()));
}

inline std::string zebfigCommand(const std::string& args) {
    return testkit::shellQuoted((fs::path(ZEB_BIN_DIR) / "zebfig").string()) + " " + args;
}

inline testkit::ShellRun runZebfig(const fs::path& dir, const std::string& args,
                                   const std::string& environment = "") {
    return testkit::runShell(dir, environment + " " + zebfigCommand(args));
}

// A grey picture: one byte a pixel, dark is ink.
struct GreyPicture {
    int width = 0, height = 0;
    std::string pixels;

    bool ink(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * size_t(width) + size_t(x)]) < 128;
    }
    // Ink anywhere within `r` pixels of (x, y).
    bool inkNear(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (ink(x + dx, y + dy)) return true;
        return false;
    }
    struct Box {
        int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: no ink
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };
    Box inkBox() const {
        Box b{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (ink(x, y)) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

// A binary PGM (P5, maximum 255); an empty picture when the text is not one.
inline GreyPicture readPgm(const std::string& data) {
    GreyPicture picture;
    size_t at = 0;
    auto token = [&]() {
        while (at < data.size()) {
            if (data[at] == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
                ++at;
            } else {
                break;
            }
        }
        const size_t start = at;
        while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        return data.substr(start, at - start);
    };
    if (token() != "P5") return picture;
    const int w = std::stoi(token()), h = std::stoi(token());
    if (std::stoi(token()) != 255) return picture;
    ++at;  // the one blank before the pixels
    if (data.size() - at < size_t(w) * size_t(h)) return picture;
    picture.width = w;
    picture.height = h;
    picture.pixels = data.substr(at, size_t(w) * size_t(h));
    return picture;
}

// Page 1 of a PDF rendered by pdftoppm in grey at `dpi`.
inline GreyPicture renderPdf(const fs::path& dir, const std::string& pdf, int dpi, std::string& said) {
    const testkit::ShellRun run = testkit::runShell(
        dir, "pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " " + testkit::shellQuoted(pdf) +
                 " rendered && mv rendered.pgm rendered-pdf.pgm");
    said = run.output;
    return readPgm(testkit::readFile(dir / "rendered-pdf.pgm"));
}

}  // namespace zeb::e2e
