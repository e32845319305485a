// The keyboard buffer, the platform's key, mouse and clock functions, and the
// headless back end's key scripts.
#include <gtest/gtest.h>

#include "tests/common/files.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "base/error.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/png.h"

namespace zeb {
namespace {

// Builds a Platform over a HeadlessBackend that plays the given key script; with no script,
// nothing is queued. The Platform takes ownership of the back end, so the raw pointer is fetched
// before the move empties b, and it lets a test queue items or set the clock while the platform
// lives.
struct Headless {
    explicit Headless(const std::string& script = {}) {
        auto b = std::make_unique<HeadlessBackend>(script);
        backend = b.get();
        platform = std::make_unique<Platform>(std::move(b));
    }
    HeadlessBackend* backend;
    std::unique_ptr<Platform> platform;
};

TEST(KeyboardBuffer, TakePeekAndDiscard) {
    Keyboard k;
    EXPECT_EQ(k.take(), "");
    EXPECT_EQ(k.peek(), "");
    k.push("a");
    k.push(extendedKey(scan::Up));
    k.push("b");
    EXPECT_EQ(k.peek(), "a");
    EXPECT_EQ(k.size(), 3u);
    EXPECT_EQ(k.take(), "a");
    EXPECT_TRUE(isExtended(k.peek()));
    // The length is given because a plain C string would end at the leading NUL and compare as
    // empty.
    EXPECT_EQ(k.peek(), std::string("\0H", 2));
    EXPECT_EQ(k.discard(1), 1);
    // The count returned is what was really removed: of three keys one was taken and one
    // discarded, so asking for 100 removes just "b", and the next call reports 0.
    EXPECT_EQ(k.discard(100), 1);
    EXPECT_EQ(k.discard(5), 0);
    EXPECT_TRUE(k.empty());
    EXPECT_FALSE(isExtended("\r"));
}

TEST(KeyScript, NamesAndCodes) {
    // The expected key is a std::string, not a char pointer, since extended keys start with a NUL
    // byte. The cases mix upper and lower case in the names, and "key char 0" must give a one-byte
    // string, which differs from the empty string that means no key.
    struct Case { const char* line; std::string key; };
    const Case cases[] = {
        {"key Enter", "\r"}, {"key esc", "\x1b"}, {"key Backspace", "\b"}, {"key Tab", "\t"},
        {"key CtrlC", "\x03"}, {"key CtrlA", "\x01"}, {"key ctrlz", "\x1a"},
        {"key Up", std::string("\0H", 2)}, {"key Down", std::string("\0P", 2)},
        {"key Left", std::string("\0K", 2)}, {"key Right", std::string("\0M", 2)},
        {"key Home", std::string("\0G", 2)}, {"key End", std::string("\0O", 2)},
        {"key PgUp", std::string("\0I", 2)}, {"key PgDn", std::string("\0Q", 2)},
        {"key Ins", std::string("\0R", 2)}, {"key Del", std::string("\0S", 2)},
        {"key F1", std::string("\0;", 2)}, {"key F2", std::string("\0<", 2)},
        {"key F3", std::string("\0=", 2)}, {"key F10", std::string("\0D", 2)},
        {"key char 0", std::string(1, '\0')}, {"key char 255", "\xff"}, {"  key  Space ", " "},
    };
    for (const Case& c : cases) {
        auto items = parseKeyScript(c.line);
        ASSERT_EQ(items.size(), 1u) << c.line;
        EXPECT_EQ(items[0].kind, ScriptItem::Kind::Key) << c.line;
        EXPECT_EQ(items[0].text, c.key) << c.line;
    }
}

TEST(KeyScript, TextItemsKeepTheirBlanksAndCommentsAreSkipped) {
    // Typed text becomes one item per character, and "line" adds an Enter, so the script gives a,
    // blank, b, x, \r and one typeahead item. The \r\n endings must not leak into the text. After
    // "typeahead" a single blank is the separator and the second belongs to the text.
    auto items = parseKeyScript("# a comment\r\n\ntype a b\nline x\r\ntypeahead  QQ\n");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, "a");
    EXPECT_EQ(items[1].text, " ");
    EXPECT_EQ(items[2].text, "b");
    EXPECT_EQ(items[3].text, "x");
    EXPECT_EQ(items[4].text, "\r");
    EXPECT_EQ(items[5].kind, ScriptItem::Kind::Typeahead);
    EXPECT_EQ(items[5].text, " QQ");
    EXPECT_EQ(items[5].line, 5);
}

TEST(KeyScript, BadItemsNameTheirLine) {
    // Several entries sit just past a limit or parse as numbers yet are refused: 256 is one more
    // than a byte holds, and inf, nan and 1e300 are readable as doubles but unusable as waits.
    const char* bad[] = {"frobnicate", "key Nope", "key char 256", "key char x", "key",
                         "mouse 1", "mouse a b", "click both", "dclick", "wait -1",
                         "wait soon", "wait inf", "wait nan", "wait 1e300", "screenshot",
                         "buttons 7"};
    for (const char* line : bad) {
        try {
            parseKeyScript(std::string("type ok\n") + line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(HeadlessKeys, ScriptedKeysArriveOneAtATimeSoDiscardsSwallowNothing) {
    Headless h("type abc\n");
    Platform& p = *h.platform;
    EXPECT_TRUE(p.keyboard.empty()) << "nothing is typed before the program asks";
    EXPECT_EQ(p.inkey(), "a");
    EXPECT_TRUE(p.keyboard.empty());
    // The buffer is empty at this point, because "b" is still in the script and not yet typed. The
    // discard therefore finds nothing, and the next inkey() still gets "b".
    p.discardKeys(100);
    p.wait(1.0);
    EXPECT_EQ(p.inkey(), "b");
    p.discardKeys(20);
    EXPECT_EQ(p.waitKey(false), "c");
    EXPECT_THROW(p.inkey(), EndOfInput);
    EXPECT_THROW(p.waitKey(true), EndOfInput);
}

TEST(HeadlessKeys, TypeaheadFillsTheBufferAndCanBeDiscarded) {
    // Unlike "type", a typeahead item enters the buffer whole: reading x leaves y and z, which the
    // discard drops. The q survives because it is still in the script at that moment.
    Headless h("typeahead xyz\ntype q\n");
    Platform& p = *h.platform;
    EXPECT_EQ(p.inkey(), "x");
    EXPECT_EQ(p.keyboard.size(), 2u);
    p.discardKeys(100);
    EXPECT_EQ(p.inkey(), "q");
}

TEST(HeadlessKeys, WaitKeyCanLeaveTheKeyInTheBuffer) {
    Headless h("key F10\ntype Q\n");
    Platform& p = *h.platform;
    // With true, waitKey() returns the key but leaves it buffered, so the following inkey()
    // returns the same F10; with false it takes the key out.
    EXPECT_EQ(p.waitKey(true), extendedKey(scan::F10));
    EXPECT_EQ(p.keyboard.size(), 1u);
    EXPECT_EQ(p.inkey(), extendedKey(scan::F10));
    EXPECT_EQ(p.waitKey(false), "Q");
}

TEST(HeadlessKeys, QueuedFromATestAfterTheScript) {
    Headless h("type 1\n");
    h.backend->pushKey("\r");
    h.backend->pushText("ab");
    Platform& p = *h.platform;
    // Four items: the script's "1", the pushed Enter, and one for each character of "ab". Pushed
    // items queue behind the script.
    EXPECT_EQ(h.backend->pending(), 4u);
    EXPECT_EQ(p.inkey(), "1");
    EXPECT_EQ(p.inkey(), "\r");
    EXPECT_EQ(p.inkey(), "a");
    EXPECT_EQ(p.inkey(), "b");
    // With throwing turned off, an exhausted script looks like a keyboard on which nothing is
    // pressed.
    h.backend->setEndOfInputThrows(false);
    EXPECT_EQ(p.inkey(), "");
}

TEST(HeadlessInput, LineInputEchoesAndHonoursBackspace) {
    Headless h("type abx\nkey Backspace\nkey Left\ntype c\nkey Enter\n");
    Platform& p = *h.platform;
    p.display.setMode(9);
    p.locate(3, 1);
    EXPECT_EQ(p.input("Name => "), "abc");
    // The prompt takes 8 columns and the answer 3, so the twelfth character must be blank: neither
    // the erased x nor the ignored Left key may leave anything behind the c.
    EXPECT_EQ(p.display.textRow(3).substr(0, 12), "Name => abc ");
    EXPECT_EQ(p.display.row(), 4) << "Enter ends the line";
}

TEST(HeadlessInput, BackspaceOnAnEmptyAnswerErasesNothing) {
    Headless h("key Backspace\nkey Backspace\ntype z\nkey Enter\n");
    Platform& p = *h.platform;
    p.locate(1, 1);
    EXPECT_EQ(p.input("=>"), "z");
    EXPECT_EQ(p.display.textRow(1).substr(0, 4), "=>z ");
}

TEST(HeadlessInput, EndOfScriptDuringInputEndsIt) {
    Headless h("type abc\n");
    // The script runs out before an Enter, so input() throws instead of returning the unfinished
    // "abc".
    EXPECT_THROW(h.platform->input("? "), EndOfInput);
}

TEST(PlatformTranscript, HoldsPromptsEchoPrintsAndZones) {
    Headless h("type abx\nkey Backspace\nkey F1\ntype c\nkey Enter\n");
    Platform& p = *h.platform;
    p.print("Saved");
    p.zone();
    p.print("3");
    p.newline();
    p.locate(5, 1);
    EXPECT_EQ(p.input("Name => "), "abc");
    p.locate(1, 1);
    p.print("x");
    p.locate(2, 1);
    p.newline();
    // "Saved" fills 5 columns and zone() pads it to 14, hence 9 blanks. The first two locate()
    // calls come when the line is already ended and add nothing; leaving the unfinished "x"
    // accounts for one line end, and newline() for the other.
    EXPECT_EQ(p.transcript(), "Saved" + std::string(9, ' ') + "3\nName => abc\nx\n\n");
    p.clearTranscript();
    EXPECT_EQ(p.transcript(), "");
}

TEST(PlatformTranscript, BackspaceOnAnEmptyAnswerLeavesThePromptWhole) {
    // Backspaces come both before anything is typed and once more than there are characters after
    // the q, so both ways of reaching an empty answer are covered.
    Headless h("key Backspace\ntype q\nkey Backspace\nkey Backspace\ntype z\nkey Enter\n");
    Platform& p = *h.platform;
    EXPECT_EQ(p.input("File: "), "z");
    EXPECT_EQ(p.transcript(), "File: z\n");
}

TEST(PlatformTranscript, KeepsTheAnswerSoFarWhenInputEnds) {
    Headless h("type ab\n");
    EXPECT_THROW(h.platform->input("? "), EndOfInput);
    EXPECT_EQ(h.platform->transcript(), "? ab");
}

TEST(PlatformTranscript, ZoneAtTheRightEdgeIsALineEnd) {
    Headless h;
    Platform& p = *h.platform;
    // Zones are 14 columns wide, so 70 characters leave the cursor at column 71 and the next zone
    // would start at 85. The cursor goes to a new line instead, and the transcript gets a line end
    // rather than padding.
    p.print(std::string(70, '-'));
    p.zone();
    EXPECT_EQ(p.display.column(), 1);
    EXPECT_EQ(p.transcript(), std::string(70, '-') + "\n");
}

TEST(HeadlessClock, VirtualClockAdvancesByWaitsAndScriptWaits) {
    Headless h("type a\nwait 6\ntype b\n");
    Platform& p = *h.platform;
    EXPECT_DOUBLE_EQ(p.timer(), HeadlessBackend::kStartTime);
    p.wait(0.5);
    EXPECT_DOUBLE_EQ(p.timer(), HeadlessBackend::kStartTime + 0.5);
    EXPECT_EQ(p.inkey(), "a");
    EXPECT_DOUBLE_EQ(p.timer(), HeadlessBackend::kStartTime + 0.5);
    EXPECT_EQ(p.inkey(), "b");
    // One inkey() call runs through the script's wait and returns the key behind it, moving the
    // clock by 6 on top of the earlier 0.5.
    EXPECT_DOUBLE_EQ(p.timer(), HeadlessBackend::kStartTime + 6.5);
    h.backend->setClock(86399.9);
    p.wait(0.2);
    // 86399.9 + 0.2 is 86400.1, and a day has 86400 seconds, which leaves 0.1. The comparison has
    // a tolerance because these sums are not exact in binary.
    EXPECT_NEAR(p.timer(), 0.1, 1e-6) << "seconds since midnight wrap at midnight";
}

TEST(HeadlessSpeaker, TonesAreRecordedWithTheirTime) {
    Headless h;
    Platform& p = *h.platform;
    p.tone(2000, 0.2);
    p.wait(1);
    p.tone(20000, 0.2);
    ASSERT_EQ(p.tones.size(), 2u);
    EXPECT_EQ(p.tones[0].hz, 2000);
    EXPECT_DOUBLE_EQ(p.tones[0].ticks, 0.2);
    EXPECT_EQ(p.tones[1].hz, 20000);
    // The difference is exactly the wait between the calls, so playing a tone must not itself
    // advance the clock.
    EXPECT_DOUBLE_EQ(p.tones[1].at - p.tones[0].at, 1.0);
}

TEST(HeadlessMouse, AbsentUnlessTheScriptUsesIt) {
    // Starts at -1 so that the 0 expected below must have been written by mouseReset(), even
    // though it reports no mouse.
    int buttons = -1;
    Headless keysOnly("type a\n");
    EXPECT_FALSE(keysOnly.platform->mouseReset(buttons));
    EXPECT_EQ(buttons, 0);
    Headless withMouse("mouse 1 1\n");
    EXPECT_TRUE(withMouse.platform->mouseReset(buttons));
    EXPECT_EQ(buttons, 3);
    Headless twoButtons("buttons 2\nclick left\n");
    EXPECT_TRUE(twoButtons.platform->mouseReset(buttons));
    EXPECT_EQ(buttons, 2);
}

TEST(HeadlessMouse, MotionAndPressesAreCountedUntilRead) {
    // Each inkey() below consumes one mouse item and returns an empty string, as no key was
    // pressed. Reading a counter clears it, so the second read of the motion gives 0, 0 and the
    // second read of button 1 gives 0.
    Headless h("mouse 8 -4\nclick right\nmouse 3 0\n");
    Platform& p = *h.platform;
    int dx, dy;
    EXPECT_EQ(p.inkey(), "");
    p.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(dy, -4);
    p.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(p.mousePresses(1), 0) << "the click comes with the next poll";
    EXPECT_EQ(p.inkey(), "");
    EXPECT_EQ(p.mousePresses(0), 0);
    EXPECT_EQ(p.mousePresses(1), 1);
    EXPECT_EQ(p.mousePresses(1), 0);
    EXPECT_EQ(p.inkey(), "");
    p.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 3);
    // A button number that does not exist reads as no presses.
    EXPECT_EQ(p.mousePresses(7), 0);
}

TEST(HeadlessMouse, MotionCountersStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    // Two moves of 30000 make 60000, beyond the 16-bit limit of 32767. The third move uses the
    // extremes of int, so adding it to the counter with plain int arithmetic would overflow before
    // any clamping.
    Headless h("mouse 30000 -30000\nmouse 30000 -30000\nmouse 2147483647 -2147483648\n");
    Platform& p = *h.platform;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.inkey(), "");
    int dx, dy;
    p.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 32767);
    EXPECT_EQ(dy, -32768);
}

TEST(HeadlessMouse, QueuedItemsOutsideTheirRangeAreRefused) {
    Headless h;
    EXPECT_THROW(h.backend->pushClick(3), ScriptError);
    EXPECT_THROW(h.backend->pushDoubleClick(-1), ScriptError);
    EXPECT_THROW(h.backend->pushWait(std::numeric_limits<double>::infinity()), ScriptError);
    // Buttons run from 0 to 2. A refused item must leave the queue untouched, not half added.
    EXPECT_EQ(h.backend->pending(), 0u);
    h.backend->pushClick(2);
    EXPECT_EQ(h.backend->pending(), 1u);
}

TEST(HeadlessMouse, DoubleClickSecondPressShowsInTheWaitAfterTheFirstIsRead) {
    // The editor's pass: poll, a short feedback wait, read the buttons, wait
    // 0.3 s and read again.
    Headless h("dclick left\nclick left\n");
    Platform& p = *h.platform;
    EXPECT_EQ(p.inkey(), "");
    p.wait(0.03);
    // Must be 1, not 2: the second press is held back until this read has taken the first, and
    // then appears during the next wait.
    EXPECT_EQ(p.mousePresses(0), 1);
    p.wait(0.3);
    EXPECT_EQ(p.mousePresses(0), 1) << "second press of the double click";
    // A single click gets no second press.
    EXPECT_EQ(p.inkey(), "");
    p.wait(0.03);
    EXPECT_EQ(p.mousePresses(0), 1);
    p.wait(0.3);
    EXPECT_EQ(p.mousePresses(0), 0);
    EXPECT_THROW(p.inkey(), EndOfInput);
}

// A double click while the program reads only keys (the line editor): its
// presses are never taken, and the script still ends instead of waiting for
// the second press for ever.
TEST(HeadlessMouse, ScriptEndsAfterADoubleClickThatIsNeverRead) {
    Headless h("dclick left\n");
    Platform& p = *h.platform;
    bool ended = false;
    // The poll limit turns a script that never ends into a failed test rather than a hang. The
    // waits move the virtual clock, up to 5000 seconds over all passes.
    for (int poll = 0; poll < 100000 && !ended; ++poll) {
        try {
            p.inkey();
            p.wait(0.05);
        } catch (const EndOfInput&) {
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
}

std::filesystem::path scratchDir(const std::string& name) {
    return testkit::freshFolder("zeb_platform_" + name);
}

// Reads a PNG back as RGB rows.
bool readPng(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgb) {
    // The braces zero the structure, which libpng's simplified API expects before the version is
    // set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read and before the size is computed, because PNG_IMAGE_SIZE depends
    // on the format. libpng converts whatever the file holds to three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    rgb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Packs three bytes as 0xRRGGBB, the form display.rgb() is compared with: AA, 00, 00
        // becomes 0xAA0000.
        rgb[i] = (uint32_t(buffer[3 * i]) << 16) | (uint32_t(buffer[3 * i + 1]) << 8) | buffer[3 * i + 2];
    }
    return true;
}

TEST(HeadlessScreenshot, PngHoldsThePixelsInThePaletteColours) {
    auto dir = scratchDir("png");
    Headless h;
    Platform& p = *h.platform;
    p.display.setMode(9);
    // Shows attribute 0 as colour 1, so the background must come out blue; an image saved with the
    // default palette would fail.
    p.display.palette(0, 1);
    p.display.lineDevice(0, 0, 639, 349, 15);
    p.display.setPixel(600, 10, 4);
    const std::string file = (dir / "shot.png").string();
    savePng(p.display, file);
    int w = 0, ht = 0;
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(readPng(file, w, ht, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(ht, 350);
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(rgb[static_cast<size_t>(y) * w + x], p.display.rgb(static_cast<uint8_t>(p.display.pixel(x, y))))
                << x << "," << y;
    EXPECT_EQ(rgb[10 * 640 + 600], 0xAA0000u);
    // Index 5 is the pixel at x 5, y 0, which the diagonal has already left, so it shows the
    // remapped background.
    EXPECT_EQ(rgb[5], 0x0000AAu);
    try {
        // The folder "missing" was never created, and savePng() must report that instead of making
        // it.
        savePng(p.display, (dir / "missing" / "x.png").string());
        ADD_FAILURE() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.number(), err::PathNotFound);
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessScreenshot, ScriptItemSavesTheScreenAfterTheKeysBeforeIt) {
    auto dir = scratchDir("shot");
    const std::string file = (dir / "s.png").string();
    Headless h("type a\nscreenshot " + file + "\n");
    Platform& p = *h.platform;
    p.display.setMode(2);
    EXPECT_EQ(p.inkey(), "a");
    EXPECT_FALSE(std::filesystem::exists(file));
    p.display.setPixel(0, 0, 1);   // the program's answer to the key
    // This poll first saves the screenshot and then finds the script at its end, so the file
    // exists although the call throws. The white first pixel checked below proves that the picture
    // includes what was drawn after the key.
    EXPECT_THROW(p.inkey(), EndOfInput);
    int w = 0, ht = 0;
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(readPng(file, w, ht, rgb));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(ht, 200);
    EXPECT_EQ(rgb[0], 0xFFFFFFu);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zeb
