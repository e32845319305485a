// The real readers of an SVG file, as the tests run them: xmllint checks the
// structure against tests/svg/fixtures/figure.rng, rsvg-convert and a headless
// Chromium draw it, and the drawings are looked at pixel by pixel. A missing
// tool fails the test (tools/install-deps installs all three).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/png_pixels.h"
#include "tests/common/process.h"

namespace zeb::testkit {

inline std::string figureSchema() { return std::string(ZEB_TEST_DATA) + "/svg/fixtures/figure.rng"; }

// xmllint's verdict on the file against the figure schema: well-formed, the
// root an <svg> of version 1.1 in the SVG namespace, nothing that refers
// outside the file. Status 0 when valid; the output says what is wrong.
inline ShellRun validateSvg(const std::filesystem::path& svg) {
    return runShell(svg.parent_path(), "xmllint --noout --nonet --relaxng " +
                                           shellQuoted(figureSchema()) + " " +
                                           shellQuoted(svg.string()));
}

// rsvg-convert's drawing of the file, `widthPx` pixels wide (the height
// follows the file's aspect ratio).
inline ShellRun renderWithRsvg(const std::filesystem::path& svg, const std::filesystem::path& png,
                               int widthPx) {
    return runShell(svg.parent_path(), "rsvg-convert --width=" + std::to_string(widthPx) +
                                           " --keep-aspect-ratio -o " + shellQuoted(png.string()) +
                                           " " + shellQuoted(svg.string()));
}

// A headless Chromium's screenshot of a page that shows the file as a web
// page or a Markdown viewer does, as an <img> `widthPx` pixels wide at the
// top left of a white page `heightPx` high. Chromium runs with a profile
// folder of its own and no network services; only as root does it need its
// sandbox turned off.
inline ShellRun renderWithChromium(const std::filesystem::path& svg,
                                   const std::filesystem::path& png, int widthPx, int heightPx) {
    ShellRun run;
    const std::string chromium = findTool("chromium");
    if (chromium.empty()) {
        run.output = "chromium is not on the PATH (Debian package chromium)";
        return run;
    }
    const std::filesystem::path dir = svg.parent_path();
    const std::filesystem::path page = dir / (svg.stem().string() + "-page.html");
    writeFile(page, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
                    "<body style=\"margin:0;background:#ffffff\"><img src=\"" +
                        svg.filename().string() + "\" style=\"display:block;width:" +
                        std::to_string(widthPx) + "px\"></body></html>\n");
    const std::filesystem::path profile = dir / (svg.stem().string() + "-chromium-profile");
    std::filesystem::remove_all(profile);
    std::string command = shellQuoted(chromium) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                          " --user-data-dir=" + shellQuoted(profile.string());
    if (::geteuid() == 0) command += " --no-sandbox";
    command += " --window-size=" + std::to_string(widthPx) + "," + std::to_string(heightPx) +
               " --screenshot=" + shellQuoted(png.string()) + " " +
               shellQuoted("file://" + page.string());
    run = runShell(dir, command);
    std::filesystem::remove_all(profile);
    return run;
}

// A drawing and the page's millimetres in it: pixel (px, py) shows the point
// px / pxPerMm, py / pxPerMm millimetres from the figure's top left corner.
struct Drawing {
    RgbaImage image;
    double pxPerMm = 1;

    // Darkness from which a pixel counts as ink (anti-aliased edges of thin
    // lines are lighter than black).
    static constexpr int Ink = 90;

    // Is there ink within `radiusMm` of the point (in mm on the page)?
    bool inkNear(double xMm, double yMm, double radiusMm = 0.3) const {
        const int cx = static_cast<int>(xMm * pxPerMm), cy = static_cast<int>(yMm * pxPerMm);
        const int r = static_cast<int>(radiusMm * pxPerMm + 0.5);
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) {
                if (image.darkness(x, y) >= Ink) return true;
            }
        }
        return false;
    }

    // The number of ink pixels for which `inside(xMm, yMm)` is false; the
    // first of them (in mm) in `firstMm` when it is given.
    template <typename Inside>
    int inkOutside(Inside inside, std::string* firstMm = nullptr) const {
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const double xm = (x + 0.5) / pxPerMm, ym = (y + 0.5) / pxPerMm;
                if (image.darkness(x, y) < Ink || inside(xm, ym)) continue;
                if (count++ == 0 && firstMm) *firstMm = std::to_string(xm) + "," + std::to_string(ym);
            }
        }
        return count;
    }
};

}  // namespace zeb::testkit
