// The display: mode table, logical window, drawing primitives and text cells.
//
// Pixels hold colour attributes (palette indices); the palette maps each
// attribute to one of the 64 EGA colours. Every public drawing call clips to
// the framebuffer, so a model point far outside the view costs nothing and
// never writes out of bounds.
#include "platform/display.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/error.h"
#include "platform/locations.h"
#include "platform/psf.h"

namespace zeb {

namespace {

struct ModeInfo {
    int mode, width, height, cols, rows, cellW, cellH, colours, foreground;
};

constexpr ModeInfo kModes[] = {
    {0, 640, 400, 80, 25, 8, 16, 16, 7},
    {2, 640, 200, 80, 25, 8, 8, 2, 1},
    {3, 720, 348, 80, 25, 9, 14, 16, 15},
    {9, 640, 350, 80, 25, 8, 14, 16, 15},
    {10, 640, 350, 80, 25, 8, 14, 4, 3},
};

constexpr std::array<int, 16> kDefaultPalette16 = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr std::array<int, 16> kDefaultPalette2 = {0, 63};
constexpr std::array<int, 16> kDefaultPalette4 = {0, 7, 56, 63};

// Device coordinates are kept within this range before they become ints.
constexpr double kFar = 1.0e6;

int toPixel(double v) {
    if (std::isnan(v)) return static_cast<int>(-kFar);
    return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar)));
}

// ceil(a / b) for b > 0.
long ceilDiv(long a, long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The steps first..last of the Bresenham line from (x1, y1) to (x2, y2) that
// can fall on a width x height screen, widened by a step at each end; false
// when none can. Along the major axis the position after k steps is exact;
// along the minor one the line stays within a pixel of the true line.
bool visibleSteps(int x1, int y1, int x2, int y2, int width, int height, long& first, long& last) {
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= width || std::max(y1, y2) < 0 ||
        std::min(y1, y2) >= height) {
        return false;  // the pixels of a line lie within the box of its ends
    }
    const long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
    const long steps = std::max(dx, dy);
    if (steps == 0) return true;
    // Steps k in [lo, hi] at which coordinate c0 + s·k·d/steps lies within
    // [-margin, size - 1 + margin].
    auto range = [&](int c0, int c1, long d, int size, double margin, double& lo, double& hi) {
        const double s = c1 >= c0 ? 1.0 : -1.0;
        if (d == 0) return;  // this coordinate does not change: the box test above holds
        const double per = s * static_cast<double>(d) / static_cast<double>(steps);
        double a = (-margin - c0) / per, b = (size - 1 + margin - c0) / per;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    double lo = 0, hi = static_cast<double>(steps);
    range(x1, x2, dx, width, dx >= dy ? 0.5 : 2.0, lo, hi);
    range(y1, y2, dy, height, dy > dx ? 0.5 : 2.0, lo, hi);
    if (lo > hi) return false;
    first = std::max(0L, static_cast<long>(std::floor(lo)) - 1);
    last = std::min(steps, static_cast<long>(std::ceil(hi)) + 1);
    return first <= last;
}

}  // namespace

uint32_t egaColour(int value) {
    // Bits rgbRGB: the upper-case bits give two thirds of a channel, the
    // lower-case ones a third.
    auto channel = [value](int strong, int weak) {
        return ((value >> strong) & 1) * 0xAA + ((value >> weak) & 1) * 0x55;
    };
    uint32_t r = channel(2, 5), g = channel(1, 4), b = channel(0, 3);
    return (r << 16) | (g << 8) | b;
}

Display::Display() { setMode(0); }

void Display::setMode(int mode) {
    const ModeInfo* info = nullptr;
    for (const ModeInfo& m : kModes) {
        if (m.mode == mode) info = &m;
    }
    if (!info) {
        throw ZebError(err::IllegalFunctionCall, loc::SetMode,
                       "screen mode " + std::to_string(mode) + " is not available");
    }
    mode_ = mode;
    width_ = info->width;
    height_ = info->height;
    cols_ = info->cols;
    rows_ = info->rows;
    cellW_ = info->cellW;
    cellH_ = info->cellH;
    colours_ = info->colours;
    fg_ = info->foreground;
    bg_ = 0;
    palette_ = colours_ == 2 ? kDefaultPalette2 : colours_ == 4 ? kDefaultPalette4 : kDefaultPalette16;
    windowSet_ = false;
    pix_.assign(static_cast<size_t>(width_) * height_, 0);
    text_.assign(rows_, std::string(cols_, ' '));
    row_ = col_ = 1;
    touch();
}

uint8_t Display::colourIndex(int colour) const {
    if (colour < 0) colour = fg_;
    return static_cast<uint8_t>(colour & (colours_ - 1));
}

void Display::color(int foreground, int background) {
    if (foreground < 0 || background < 0) {
        throw ZebError(err::IllegalFunctionCall, loc::Color, "negative colour");
    }
    fg_ = colourIndex(foreground);
    if (isTextMode()) {
        bg_ = colourIndex(background);
    } else if (colours_ > 2) {
        // On the EGA graphics screens the background is a colour value given
        // to attribute 0.
        palette(0, background & 63);
    }
}

void Display::palette(int index, int value) {
    if (index < 0 || value < 0 || value > 63) {
        throw ZebError(err::IllegalFunctionCall, loc::Palette,
                       "palette value " + std::to_string(value) + " is not an EGA colour");
    }
    palette_[index & (colours_ - 1)] = value;
    touch();
}

uint32_t Display::rgb(uint8_t index) const { return egaColour(palette_[index & (colours_ - 1)]); }

// --- logical window ----------------------------------------------------

void Display::window(double x1, double y1, double x2, double y2) {
    const bool finite = std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2) &&
                        std::isfinite(x2 - x1) && std::isfinite(y2 - y1);
    if (x1 == x2 || y1 == y2 || !finite) {
        throw ZebError(err::IllegalFunctionCall, loc::Window, "empty graphics window");
    }
    wx1_ = std::min(x1, x2);
    wx2_ = std::max(x1, x2);
    wy1_ = std::min(y1, y2);
    wy2_ = std::max(y1, y2);
    windowSet_ = true;
}

double Display::xScale() const { return windowSet_ ? (width_ - 1) / (wx2_ - wx1_) : 1.0; }

void Display::toDevice(double x, double y, int& px, int& py) const {
    if (!windowSet_) {
        px = toPixel(x);
        py = toPixel(y);
        return;
    }
    px = toPixel((x - wx1_) * (width_ - 1) / (wx2_ - wx1_));
    py = toPixel((wy2_ - y) * (height_ - 1) / (wy2_ - wy1_));
}

void Display::toLogical(int px, int py, double& x, double& y) const {
    if (!windowSet_) {
        x = px;
        y = py;
        return;
    }
    x = wx1_ + px * (wx2_ - wx1_) / (width_ - 1);
    y = wy2_ - py * (wy2_ - wy1_) / (height_ - 1);
}

void Display::visibleArea(int margin, double& x1, double& y1, double& x2, double& y2) const {
    double ax, ay, bx, by;
    toLogical(-margin, -margin, ax, ay);
    toLogical(width_ - 1 + margin, height_ - 1 + margin, bx, by);
    x1 = std::min(ax, bx);
    x2 = std::max(ax, bx);
    y1 = std::min(ay, by);
    y2 = std::max(ay, by);
}

// --- drawing in logical coordinates -----------------------------------

void Display::pset(double x, double y, int colour) {
    int px, py;
    toDevice(x, y, px, py);
    setPixel(px, py, colour);
}

void Display::line(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
    int ax, ay, bx, by;
    toDevice(x1, y1, ax, ay);
    toDevice(x2, y2, bx, by);
    lineDevice(ax, ay, bx, by, colour, style);
}

void Display::box(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
    int ax, ay, bx, by;
    toDevice(x1, y1, ax, ay);
    toDevice(x2, y2, bx, by);
    // One pattern runs round the whole outline, as a dashed box should look.
    const uint8_t c = colourIndex(colour);
    int phase = 0;
    styledLine(ax, ay, bx, ay, c, style, phase);
    styledLine(bx, ay, bx, by, c, style, phase);
    styledLine(bx, by, ax, by, c, style, phase);
    styledLine(ax, by, ax, ay, c, style, phase);
}

void Display::circle(double x, double y, double r, int colour) {
    int cx, cy;
    toDevice(x, y, cx, cy);
    const uint8_t c = colourIndex(colour);
    // The screen is shown at 4:3, so a pixel is (4/3)·height/width as wide as
    // it is high; the vertical radius in pixels is scaled by that.
    const double rx = std::min(std::fabs(r) * xScale(), kFar);
    const double ry = rx * (4.0 / 3.0) * height_ / width_;
    if (std::isnan(rx)) return;
    const int nx = static_cast<int>(std::lround(rx));
    const int ny = static_cast<int>(std::lround(ry));
    if (nx > 4 * (width_ + height_) && ny > 4 * (width_ + height_)) {
        // Far larger than the screen: draw nothing rather than loop for long.
        return;
    }
    if (culling_ && (static_cast<long>(cx) + nx < 0 || static_cast<long>(cx) - nx >= width_ ||
                     static_cast<long>(cy) + ny < 0 || static_cast<long>(cy) - ny >= height_)) {
        return;  // every point lies within the radii of the centre: none on the screen
    }
    auto plot4 = [&](int dx, int dy) {
        plot(cx + dx, cy + dy, c);
        plot(cx - dx, cy + dy, c);
        plot(cx + dx, cy - dy, c);
        plot(cx - dx, cy - dy, c);
    };
    if (nx == 0 || ny == 0) {
        // Degenerate: a dot or a short flat line.
        for (int dx = 0; dx <= nx; ++dx) plot4(dx, 0);
        for (int dy = 0; dy <= ny; ++dy) plot4(0, dy);
        return;
    }
    // Stepping along both axes keeps the outline closed where it is steep.
    for (int dx = 0; dx <= nx; ++dx) {
        double t = std::min(1.0, dx / rx);
        plot4(dx, static_cast<int>(std::lround(ry * std::sqrt(1.0 - t * t))));
    }
    for (int dy = 0; dy <= ny; ++dy) {
        double t = std::min(1.0, dy / ry);
        plot4(static_cast<int>(std::lround(rx * std::sqrt(1.0 - t * t))), dy);
    }
    touch();
}

void Display::paint(double x, double y, int colour, int border) {
    int sx, sy;
    toDevice(x, y, sx, sy);
    if (pixel(sx, sy) < 0) return;
    const uint8_t fill = colourIndex(colour);
    const uint8_t edge = colourIndex(border);
    if (pix_[static_cast<size_t>(sy) * width_ + sx] == edge) return;

    // Scan-line fill: every pixel that is not the border colour and can be
    // reached from the start is painted; `seen` stops it revisiting pixels
    // that already had the fill colour. The runs filled are kept to clear
    // their marks again at the end.
    if (paintSeen_.size() != pix_.size()) paintSeen_.assign(pix_.size(), 0);
    std::vector<uint8_t>& seen = paintSeen_;
    struct Run {
        size_t from, to;
    };
    std::vector<Run> filled;
    auto open = [&](int px, int py) {
        size_t i = static_cast<size_t>(py) * width_ + px;
        return !seen[i] && pix_[i] != edge;
    };
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > 0 && open(left - 1, py)) --left;
        while (right < width_ - 1 && open(right + 1, py)) ++right;
        const size_t row = static_cast<size_t>(py) * width_;
        for (int i = left; i <= right; ++i) {
            seen[row + i] = 1;
            pix_[row + i] = fill;
        }
        filled.push_back({row + left, row + right + 1});
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= height_) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                bool o = open(i, ny);
                if (o && !inRun) stack.emplace_back(i, ny);
                inRun = o;
            }
        }
    }
    for (const Run& r : filled) std::fill(seen.begin() + static_cast<std::ptrdiff_t>(r.from),
                                          seen.begin() + static_cast<std::ptrdiff_t>(r.to), 0);
    touch();
}

// --- device pixels ------------------------------------------------------

void Display::plot(int px, int py, uint8_t colour) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    pix_[static_cast<size_t>(py) * width_ + px] = colour;
}

void Display::setPixel(int px, int py, int colour) {
    plot(px, py, colourIndex(colour));
    touch();
}

int Display::pixel(int px, int py) const {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return -1;
    return pix_[static_cast<size_t>(py) * width_ + px];
}

void Display::lineDevice(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
    int phase = 0;
    styledLine(x1, y1, x2, y2, colourIndex(colour), style, phase);
}

// Bresenham line; bit 15 of the style word decides the first pixel, and the
// pattern repeats every 16 pixels along the line ("phase" carries it on).
void Display::styledLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t style, int& phase) {
    long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
    long steps = std::max(dx, dy);
    // A line reaching far outside the screen is first cut to the part that
    // can be visible, keeping the pattern's phase.
    const long margin = 2L * (width_ + height_);
    if (steps > margin) {
        double t0 = 0, t1 = 1;
        const double ex = x2 - static_cast<double>(x1), ey = y2 - static_cast<double>(y1);
        auto clip = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double t = q / p;
            if (p < 0) { if (t > t1) return false; t0 = std::max(t0, t); }
            else { if (t < t0) return false; t1 = std::min(t1, t); }
            return true;
        };
        if (!(clip(-ex, x1 + 1.0) && clip(ex, width_ - x1 + 0.0) && clip(-ey, y1 + 1.0) &&
              clip(ey, height_ - y1 + 0.0))) {
            phase += static_cast<int>(steps % 16);
            return;
        }
        int nx1 = static_cast<int>(std::lround(x1 + t0 * ex)), ny1 = static_cast<int>(std::lround(y1 + t0 * ey));
        int nx2 = static_cast<int>(std::lround(x1 + t1 * ex)), ny2 = static_cast<int>(std::lround(y1 + t1 * ey));
        phase += static_cast<int>(std::lround(t0 * steps) % 16);
        x1 = nx1; y1 = ny1; x2 = nx2; y2 = ny2;
        dx = std::labs(static_cast<long>(x2) - x1);
        dy = std::labs(static_cast<long>(y2) - y1);
    }
    steps = std::max(dx, dy);
    long first = 0, last = steps;
    if (culling_ && !visibleSteps(x1, y1, x2, y2, width_, height_, first, last)) {
        phase += static_cast<int>((steps + 1) % 16);
        touch();
        return;
    }
    walkLine(x1, y1, x2, y2, first, last, colour, style, phase);
    touch();
}

// Walks the Bresenham line from (x1, y1) to (x2, y2), plotting steps first to
// last of it (step 0 is the first pixel, max(dx, dy) the last). The state of
// the walk at step `first` is computed directly: along the major axis the
// line moves one pixel per step, and along the minor one it has moved by
// ceil((2k·minor - major) / (2·major)) pixels after k steps.
void Display::walkLine(int x1, int y1, int x2, int y2, long first, long last, uint8_t colour,
                       uint16_t style, int& phase) {
    const long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
    const long steps = std::max(dx, dy);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long errTerm = dx - dy;
    long x = x1, y = y1;
    if (first > 0) {
        if (dx >= dy) {
            const long m = ceilDiv(2 * first * dy - dx, 2 * dx);
            x += sx * first;
            y += sy * m;
            errTerm = dx - dy - first * dy + m * dx;
        } else {
            const long m = ceilDiv(2 * first * dx - dy, 2 * dy);
            y += sy * first;
            x += sx * m;
            errTerm = dx - dy + first * dx - m * dy;
        }
        phase += static_cast<int>(first % 16);
    }
    for (long k = first;; ++k) {
        if ((style >> (15 - (phase & 15))) & 1) plot(static_cast<int>(x), static_cast<int>(y), colour);
        ++phase;
        if (k >= last) break;
        long e2 = 2 * errTerm;
        if (e2 > -dy) { errTerm -= dy; x += sx; }
        if (e2 < dx) { errTerm += dx; y += sy; }
    }
    phase += static_cast<int>((steps - last) % 16);
}

Image Display::getImage(int px, int py, int w, int h) const {
    Image image;
    image.width = std::max(0, w);
    image.height = std::max(0, h);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int j = 0; j < image.height; ++j) {
        for (int i = 0; i < image.width; ++i) {
            int v = pixel(px + i, py + j);
            if (v > 0) image.pixels[static_cast<size_t>(j) * image.width + i] = static_cast<uint8_t>(v);
        }
    }
    return image;
}

void Display::putXor(int px, int py, const Image& image) {
    for (int j = 0; j < image.height; ++j) {
        for (int i = 0; i < image.width; ++i) {
            int x = px + i, y = py + j;
            if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
            uint8_t& p = pix_[static_cast<size_t>(y) * width_ + x];
            p = static_cast<uint8_t>((p ^ image.pixels[static_cast<size_t>(j) * image.width + i]) & (colours_ - 1));
        }
    }
    touch();
}

void Display::clear() {
    std::fill(pix_.begin(), pix_.end(), static_cast<uint8_t>(bg_));
    for (std::string& r : text_) r.assign(cols_, ' ');
    row_ = col_ = 1;
    touch();
}

// --- text cells ---------------------------------------------------------

void Display::locate(int row, int col) {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) {
        throw ZebError(err::IllegalFunctionCall, loc::Locate,
                       "text position " + std::to_string(row) + "," + std::to_string(col) + " is off the screen");
    }
    row_ = row;
    col_ = col;
}

void Display::drawGlyph(int row, int col, unsigned char ch) {
    text_[row - 1][col - 1] = static_cast<char>(ch);
    const PsfFont& font = screenFont(cellH_);
    const uint8_t* bits = font.glyph(ch);
    const int x0 = (col - 1) * cellW_, y0 = (row - 1) * cellH_;
    const uint8_t fg = static_cast<uint8_t>(fg_), bg = static_cast<uint8_t>(bg_);
    for (int j = 0; j < cellH_; ++j) {
        const uint8_t rowBits = j < font.height() ? bits[j] : 0;
        for (int i = 0; i < cellW_; ++i) {
            bool on = i < 8 && ((rowBits >> (7 - i)) & 1);
            plot(x0 + i, y0 + j, on ? fg : bg);
        }
    }
    touch();
}

void Display::print(std::string_view text) {
    for (char c : text) {
        if (c == '\n') { newline(); continue; }
        if (c == '\r') continue;
        if (col_ > cols_) newline();   // wrap only when another character follows
        drawGlyph(row_, col_, static_cast<unsigned char>(c));
        ++col_;
    }
}

void Display::newline() {
    col_ = 1;
    if (row_ < rows_) {
        ++row_;
    } else if (isTextMode()) {
        scrollText();
    } else {
        // Graphics screens keep the drawing in place; the last row is reused.
        clearRow(rows_);
    }
}

void Display::scrollText() {
    const size_t rowPixels = static_cast<size_t>(cellH_) * width_;
    std::move(pix_.begin() + rowPixels, pix_.begin() + rowPixels * rows_, pix_.begin());
    std::fill(pix_.begin() + rowPixels * (rows_ - 1), pix_.end(), static_cast<uint8_t>(bg_));
    text_.erase(text_.begin());
    text_.push_back(std::string(cols_, ' '));
    touch();
}

void Display::zone() {
    // Zones of 14 columns start at 1, 15, 29, ...; one that would leave less
    // than a full zone before the right edge starts a new line instead.
    const int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (next + 13 > cols_) {
        newline();
        return;
    }
    print(std::string(next - col_, ' '));
}

void Display::clearRow(int row) {
    if (row < 1 || row > rows_) return;
    text_[row - 1].assign(cols_, ' ');
    const int top = (row - 1) * cellH_;
    const int bottom = std::min(height_, top + cellH_);
    std::fill(pix_.begin() + static_cast<size_t>(top) * width_, pix_.begin() + static_cast<size_t>(bottom) * width_,
              static_cast<uint8_t>(bg_));
    touch();
}

std::string Display::textRow(int row) const {
    if (row < 1 || row > rows_) return std::string(cols_, ' ');
    return text_[row - 1];
}

}  // namespace zeb
