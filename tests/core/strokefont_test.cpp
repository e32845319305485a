// The stroke font: the built-in table as loaded into the stroke tables, and
// the strokes plotText draws for a text.
#include "core/strokefont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"

namespace zeb {
namespace {


struct Stroke {
    double x1, y1, x2, y2;
};

class RecordingSink : public StrokeSink {
public:
    std::vector<Stroke> strokes;
    std::vector<int> replaced;        // the characters drawn as '?'
    std::vector<size_t> replacedAt;   // the strokes drawn when each was told
    int fontProblems = 0;
    void stroke(double x1, double y1, double x2, double y2) override {
        strokes.push_back({x1, y1, x2, y2});
    }
    void fontNotLoaded(const FontLoad&) override { ++fontProblems; }
    void characterReplaced(int code) override {
        replaced.push_back(code);
        replacedAt.push_back(strokes.size());
    }
    // Strokes that do not start where the previous one ended: the pen was
    // lifted (or a new character began) before them.
    int penLifts() const {
        int lifts = 0;
        for (size_t i = 1; i < strokes.size(); ++i) {
            if (strokes[i].x1 != strokes[i - 1].x2 || strokes[i].y1 != strokes[i - 1].y2) ++lifts;
        }
        return lifts;
    }
};

constexpr double kEps = 1e-5;

RecordingSink draw(const std::string& text, double x = 0, double y = 0) {
    RecordingSink sink;
    strokeFont().plotText(text, x, y, 6, sink);
    EXPECT_TRUE(sink.replaced.empty()) << "unexpected replacement in " << text;
    EXPECT_EQ(sink.fontProblems, 0);
    return sink;
}

int penUpMarkers(const StrokeFont& font, char c) {
    int markers = 0;
    for (int k = font.first(c); k < font.first(c) + font.count(c); ++k) {
        if (font.dx(k) == StrokeFont::PenUp) ++markers;
    }
    return markers;
}

TEST(StrokeFontTable, StrokeAndPenUpCountsOfCharacters) {
    StrokeFont font;
    ASSERT_TRUE(font.loadFont().loaded);
    ASSERT_TRUE(font.loaded());

    // Counted by hand from the font's drawing of each character.
    const struct {
        char c;
        int strokes;
        int penUps;
    } cases[] = {
        {'8', 15, 2}, {'!', 2, 2}, {'A', 6, 0}, {'x', 2, 1}, {' ', 0, 0},
        {'`', 0, 0},  {'#', 4, 4}, {'Q', 9, 2}, {'z', 4, 0}, {'i', 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.c));
        EXPECT_EQ(penUpMarkers(font, c.c), c.penUps);
        // Each pen-up is a marker entry and a move entry; the rest are strokes.
        EXPECT_EQ(font.count(c.c), c.strokes + 2 * c.penUps);
        EXPECT_EQ(static_cast<int>(draw(std::string(1, c.c)).strokes.size()), c.strokes);
    }
}

TEST(StrokeFontTable, CharactersFollowEachOtherAndFillEntriesOneTo665) {
    StrokeFont font;
    ASSERT_TRUE(font.loadFont().loaded);
    EXPECT_EQ(font.first(' '), 1);
    for (int c = 33; c <= 122; ++c) {
        EXPECT_EQ(font.first(c), font.first(c - 1) + font.count(c - 1)) << "code " << c;
    }
    EXPECT_EQ(font.first('z') + font.count('z') - 1, 665);
    EXPECT_EQ(font.dx(666), StrokeFont::EndOfTable);
    // Codes outside the font have no entries.
    EXPECT_EQ(font.count('{'), 0);
    EXPECT_EQ(font.count(31), 0);
}

TEST(StrokeFontTable, WrongCheckValueLeavesTheFontUnloaded) {
    StrokeFont font;
    const int16_t table[] = {1234, 999, 0, 998, 0};
    const FontLoad wrong = font.loadFont(table);
    EXPECT_FALSE(wrong.loaded);
    EXPECT_TRUE(wrong.wrongCheckValue);
    EXPECT_EQ(wrong.checkValue, 1234);
    EXPECT_FALSE(font.loaded());
    // A later load with the right table succeeds.
    const FontLoad right = font.loadFont();
    EXPECT_TRUE(right.loaded);
    EXPECT_FALSE(right.wrongCheckValue);
    EXPECT_TRUE(font.loaded());
}

TEST(StrokeFontTable, DamagedTablesNeverOverrunTheStrokeEntries) {
    StrokeFont font;
    const int16_t noEnd[] = {12345, 1, 1, 2, 2};
    const FontLoad unended = font.loadFont(noEnd);
    EXPECT_FALSE(unended.loaded);
    EXPECT_FALSE(unended.wrongCheckValue);  // damaged after a right check value
    EXPECT_FALSE(font.loaded());

    std::vector<int16_t> tooLong(1 + 2 * 1200, 1);  // 1200 strokes for one character
    tooLong[0] = StrokeFont::CheckValue;
    EXPECT_FALSE(font.loadFont(tooLong).loaded);
    EXPECT_FALSE(font.loaded());

    const FontLoad empty = font.loadFont(std::span<const int16_t>());
    EXPECT_FALSE(empty.loaded);
    EXPECT_TRUE(empty.wrongCheckValue);
    EXPECT_EQ(empty.checkValue, 0);
}

TEST(PlotText, ExclamationMarkMovesAndDrawsAsTheTableSays) {
    // Left-justified at normal size: the origin is at the anchor's x, the
    // base line 3 font units below it.
    const double s = 0.691;
    const RecordingSink sink = draw("\\<\\n!");
    ASSERT_EQ(sink.strokes.size(), 2u);
    const double base = -3 * s;
    EXPECT_NEAR(sink.strokes[0].x1, 2 * s, kEps);
    EXPECT_NEAR(sink.strokes[0].y1, base, kEps);
    EXPECT_NEAR(sink.strokes[0].x2, 2 * s, kEps);
    EXPECT_NEAR(sink.strokes[0].y2, base + 1 * s, kEps);
    EXPECT_NEAR(sink.strokes[1].x1, 2 * s, kEps);
    EXPECT_NEAR(sink.strokes[1].y1, base + 3 * s, kEps);
    EXPECT_NEAR(sink.strokes[1].y2, base + 6 * s, kEps);
}

TEST(PlotText, JustificationPlacesTheFirstCharacter) {
    // "A" starts drawing at its origin, so its first stroke shows where each
    // character begins.
    const struct {
        const char* text;
        double x;          // anchor
        double firstX;     // origin of the first "A"
        double scale;
    } cases[] = {
        {"AAA", 0, -5.049, 0.561},             // centred, default size
        {"\\<AAA", 0, 0, 0.561},
        {"\\>AA", 10, 10 - 6 * 0.561 * 2, 0.561},
        {"\\>\\HA", 0, -6 * 1.833, 1.833},
        {"\\tAA", 3, 3 - 3 * 0.474 * 2, 0.474},  // a size code alone: centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordingSink sink = draw(c.text, c.x, 0);
        ASSERT_FALSE(sink.strokes.empty());
        EXPECT_NEAR(sink.strokes[0].x1, c.firstX, kEps);
        EXPECT_NEAR(sink.strokes[0].y1, -3 * c.scale, kEps);
        // Every "A" is 6 strokes, each character 6 font units after the last.
        const size_t chars = sink.strokes.size() / 6;
        for (size_t i = 1; i < chars; ++i) {
            EXPECT_NEAR(sink.strokes[6 * i].x1, c.firstX + 6 * c.scale * static_cast<double>(i), kEps);
        }
    }
    const RecordingSink centred = draw("AAA");
    EXPECT_NEAR(centred.strokes[0].y1, -1.683, kEps);
}

TEST(PlotText, JustificationAfterSizeCodeIsDrawnAsCharacters) {
    const RecordingSink coded = draw("\\L\\>A");
    const RecordingSink plain = draw("\\L");  // codes only
    EXPECT_TRUE(plain.strokes.empty());
    // "\", ">" and "A" at Large size, centred on the anchor.
    const double s = 0.862;
    ASSERT_EQ(coded.strokes.size(), 1u + 2u + 6u);
    const Stroke& firstOfA = coded.strokes[3];
    EXPECT_NEAR(firstOfA.x1, -3 * s * 3 + 2 * 6 * s, kEps);
    EXPECT_NEAR(firstOfA.y1, -3 * s, kEps);
}

TEST(PlotText, EmptyAndCodeOnlyTextsDrawNothing) {
    for (const char* text : {"", "\\<", "\\>\\H", "\\s", "   "}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(draw(text).strokes.empty());
    }
}

TEST(PlotText, StrokesChainWithinACharacterExceptAfterAPenUp) {
    // "8": one move at the start and one in the middle; the first stroke is
    // not counted as a lift, so one lift shows between strokes.
    const RecordingSink eight = draw("8");
    ASSERT_EQ(eight.strokes.size(), 15u);
    EXPECT_EQ(eight.penLifts(), 1);
    // "A" is one unbroken polyline.
    EXPECT_EQ(draw("A").penLifts(), 0);
}

TEST(PlotText, UnprintableCharactersAreDrawnAsQuestionMarksWithOneWarningEach) {
    RecordingSink sink;
    strokeFont().plotText("a{|}~b", 0, 0, 4, sink);
    EXPECT_EQ(sink.replaced, (std::vector<int>{123, 124, 125, 126}));
    const size_t a = draw("a").strokes.size();
    const size_t question = draw("?").strokes.size();
    EXPECT_EQ(sink.strokes.size(), a + 4 * question + draw("b").strokes.size());
    // Each warning comes as its character is reached, before its '?' is drawn.
    EXPECT_EQ(sink.replacedAt, (std::vector<size_t>{a, a + question, a + 2 * question, a + 3 * question}));

    // Bytes above 127 (for example UTF-8) are checked byte by byte.
    RecordingSink wide;
    strokeFont().plotText("\xC3\xA9", 0, 0, 4, wide);
    EXPECT_EQ(wide.replaced, (std::vector<int>{195, 169}));
    EXPECT_EQ(wide.strokes.size(), 2 * question);
}

}  // namespace
}  // namespace zeb
