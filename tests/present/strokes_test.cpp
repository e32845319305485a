// What drawing a text tells the console: a font that could not be loaded and
// the characters drawn as '?'.
#include "present/strokes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;

// Checks the console messages that come with drawing text, for the font's load result and for
// characters the font replaces. A default FontLoad prints nothing; of the two failures, only the
// one with its second field true adds its number, here 1234.
TEST(FontLoadShown, WrongCheckValueIsShownInTheNextZoneDamageAlone) {
    const struct {
        const char* name;
        FontLoad load;
        const char* shown;
    } cases[] = {
        {"loaded", FontLoad{}, ""},
        {"wrong check value", FontLoad{false, true, 1234}, "Font data out of sink<zone> 1234 \n"},
        {"damaged table", FontLoad{false, false, 0}, "Font data out of sink\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingConsole con;
        present(con, c.load);
        EXPECT_EQ(con.text, c.shown);
    }
}

// Overrides stroke alone, so the warnings under test still come from ConsoleStrokeSink.
class CountingStrokes : public ConsoleStrokeSink {
public:
    using ConsoleStrokeSink::ConsoleStrokeSink;
    int strokes = 0;
    void stroke(double, double, double, double) override { ++strokes; }
};

TEST(ConsoleStrokeSink, EachReplacedCharacterIsOneWarningLine) {
    RecordingConsole con;
    CountingStrokes sink(con);
    // The brace is code 123 and \xE9 is 233, which must be read as unsigned: a signed char would
    // give -23. The letters a and b cause no warning.
    strokeFont().plotText("a{b\xE9", 0, 0, 4, sink);
    EXPECT_EQ(con.text,
              "ASCII character #  123  being replaced by  ? \n"
              "ASCII character #  233  being replaced by  ? \n");
    EXPECT_GT(sink.strokes, 0);
}

}  // namespace
}  // namespace zeb
