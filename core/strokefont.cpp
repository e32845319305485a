// The stroke font: loading the built-in table into the stroke tables, and
// drawing a text as strokes into a sink (the screen or the plotter).
//
// The pen arithmetic is done in single precision, as the model's reals are:
// the plotter chains a stroke onto the previous one only when its start equals
// the previous end exactly, so every program must compute the same values.
#include "core/strokefont.h"

#include <algorithm>
#include <iterator>

#include "core/labels.h"

namespace zeb {

FontLoad StrokeFont::loadFont() { return loadFont(builtInFontTable()); }

FontLoad StrokeFont::loadFont(std::span<const int16_t> table) {
    const int check = table.empty() ? 0 : table[0];
    if (check != CheckValue) return {false, true, check};
    constexpr FontLoad damaged{false, false, 0};

    // Fill fresh tables and take them only when the whole table was read, so
    // a damaged table never leaves a half-loaded font behind.
    short first[128] = {};
    short count[128] = {};
    short dx[Entries] = {};
    short dy[Entries] = {};
    size_t pos = 1;  // next value of the table
    int k = 1;       // next stroke entry
    bool complete = false;
    for (int c = 32; c < 128 && !complete; ++c) {
        first[c] = static_cast<short>(k);
        for (;;) {
            if (pos + 1 >= table.size() || k >= Entries) return damaged;
            dx[k] = table[pos];
            dy[k] = table[pos + 1];
            pos += 2;
            if (dx[k] >= EndOfTable) break;  // an end pair, not a stroke
            ++k;
        }
        count[c] = static_cast<short>(k - first[c]);
        // The next character reuses entry k for its first pair.
        if (dx[k] != EndOfCharacter) complete = true;
    }
    if (!complete) return damaged;

    std::copy(std::begin(first), std::end(first), first_);
    std::copy(std::begin(count), std::end(count), count_);
    std::copy(std::begin(dx), std::end(dx), dx_);
    std::copy(std::begin(dy), std::end(dy), dy_);
    measureReach();
    loaded_ = true;
    return {};
}

// Follows the pen through every character as plotText does, moves included.
void StrokeFont::measureReach() {
    reachLeft_ = reachRight_ = reachDown_ = reachUp_ = 0;
    for (int c = 32; c < 128; ++c) {
        int px = 0, py = 0;
        const int end = first_[c] + count_[c];
        auto reach = [&](int k) {
            px += dx_[k];
            py += dy_[k];
            reachLeft_ = std::min(reachLeft_, static_cast<float>(px));
            reachRight_ = std::max(reachRight_, static_cast<float>(px));
            reachDown_ = std::min(reachDown_, static_cast<float>(py));
            reachUp_ = std::max(reachUp_, static_cast<float>(py));
        };
        for (int k = first_[c]; k < end; ++k) {
            if (dx_[k] == PenUp) {
                if (++k >= end) break;
                reach(k);
                if (++k >= end) break;
            }
            reach(k);
        }
    }
}

bool StrokeFont::textBox(std::string_view text, double x, double y, double& x1, double& y1, double& x2,
                         double& y2) const {
    if (!loaded_) return false;
    const LabelCodeView codes = splitLabelCodes(text);
    for (unsigned char ch : codes.rest)
        if (ch < 32 || ch > 122) return false;
    // The pen positions of plotText: the text is 6·s·n wide, its cell centred
    // vertically on the anchor; a margin of one font unit covers rounding.
    const double s = static_cast<float>(sizeScale(codes.size));
    const double n = static_cast<double>(codes.rest.size());
    const double left = x + s * codes.justify * n;
    const double bottom = y - 3.0 * s;
    x1 = left + s * (reachLeft_ - 1);
    x2 = left + s * (6.0 * std::max(0.0, n - 1) + reachRight_ + 1);
    y1 = bottom + s * (reachDown_ - 1);
    y2 = bottom + s * (reachUp_ + 1);
    return true;
}

void StrokeFont::plotText(std::string_view text, double x, double y, int kind, StrokeSink& sink) {
    (void)kind;  // the strokes of a text do not depend on the element it belongs to
    if (!loaded_) {
        if (const FontLoad load = loadFont(); !load.loaded) sink.fontNotLoaded(load);
    }

    const LabelCodes codes = splitLabel(text);
    const float s = static_cast<float>(sizeScale(codes.size));
    const float j = static_cast<float>(codes.justify);
    const float n = static_cast<float>(codes.text.size());

    // Centred by default: the text is 6*s*n wide and its 6-unit cell is
    // centred vertically on the anchor.
    float px = static_cast<float>(x) + s * j * n;
    float py = static_cast<float>(y) - 3.0f * s;

    for (unsigned char ch : codes.text) {
        int c = ch;
        if (!drawableCharacter(c)) {
            sink.characterReplaced(c);
            c = '?';
        }
        const float x0 = px;
        const float y0 = py;
        if (loaded_) {
            const int end = first_[c] + count_[c];
            for (int k = first_[c]; k < end; ++k) {
                if (dx_[k] == PenUp) {
                    // The pair after the marker is a move without drawing.
                    if (++k >= end) break;
                    px += s * static_cast<float>(dx_[k]);
                    py += s * static_cast<float>(dy_[k]);
                    if (++k >= end) break;
                }
                const float nx = px + s * static_cast<float>(dx_[k]);
                const float ny = py + s * static_cast<float>(dy_[k]);
                sink.stroke(px, py, nx, ny);
                px = nx;
                py = ny;
            }
        }
        px = x0 + 6.0f * s;
        py = y0;
    }
}

StrokeFont& strokeFont() {
    static StrokeFont font;
    return font;
}

}  // namespace zeb
