// The stroke font: one vector font for all drawn text, on screen and on plots.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zeb {

// How loading a font table went.
struct FontLoad {
    bool loaded = true;
    bool wrongCheckValue = false;  // the table's first value is not the check value:
    int checkValue = 0;            // this one
};

// Where strokes go: the screen, or the plotter's vectors. A sink also hears
// what drawing a text has to tell the user, at the point it happens.
class StrokeSink {
public:
    virtual ~StrokeSink() = default;
    // A drawing stroke from (x1, y1) to (x2, y2) in model units.
    virtual void stroke(double x1, double y1, double x2, double y2) = 0;
    // The font could not be loaded: the text is drawn without strokes.
    virtual void fontNotLoaded(const FontLoad& load) = 0;
    // A character the font lacks is drawn as '?' (replacedCharacterMessage).
    virtual void characterReplaced(int code) = 0;
};

// The font table built into every program: check value 12345, then per
// character code 32..122 its (dx, dy) pairs closed by (999, 0), then (998, 0).
std::span<const int16_t> builtInFontTable();

class StrokeFont {
public:
    static constexpr int16_t CheckValue = 12345;
    static constexpr int16_t PenUp = -999;
    static constexpr int16_t EndOfCharacter = 999;
    static constexpr int16_t EndOfTable = 998;
    static constexpr int Entries = 1001;  // stroke entries 0..1000

    // Fills the stroke tables from the built-in font table; not loaded
    // ("Font data out of sink") when the check value is wrong.
    FontLoad loadFont();
    // The same from another table (a damaged or a test table). A table that
    // overruns the stroke entries or ends without its end pair leaves the
    // font not loaded.
    FontLoad loadFont(std::span<const int16_t> table);
    bool loaded() const { return loaded_; }

    // Draws one text anchored at (x, y), honouring its label codes. `kind` is
    // the kind of the element the text belongs to.
    void plotText(std::string_view text, double x, double y, int kind, StrokeSink& sink);

    // The box (x1 <= x2, y1 <= y2) every stroke of `text` drawn at (x, y)
    // lies in, from its length, size and justification and the reach of the
    // font's characters. False when drawing must decide (the font is not
    // loaded, or a character is replaced with a warning).
    bool textBox(std::string_view text, double x, double y, double& x1, double& y1, double& x2,
                 double& y2) const;

    // Stroke tables: per character code its first entry and number of entries
    // (pen-up markers included); per entry its dx and dy. Codes outside 0..127
    // and entries outside 0..1000 read as 0.
    int first(int code) const { return validCode(code) ? first_[code] : 0; }
    int count(int code) const { return validCode(code) ? count_[code] : 0; }
    int dx(int entry) const { return validEntry(entry) ? dx_[entry] : 0; }
    int dy(int entry) const { return validEntry(entry) ? dy_[entry] : 0; }

private:
    static bool validCode(int code) { return code >= 0 && code < 128; }
    static bool validEntry(int entry) { return entry >= 0 && entry < Entries; }
    void measureReach();

    bool loaded_ = false;
    // How far the pen goes from a character's start in any character, font units.
    float reachLeft_ = 0, reachRight_ = 0, reachDown_ = 0, reachUp_ = 0;
    short first_[128] = {};
    short count_[128] = {};
    short dx_[Entries] = {};
    short dy_[Entries] = {};
};

// The font every program uses.
StrokeFont& strokeFont();

}  // namespace zeb
