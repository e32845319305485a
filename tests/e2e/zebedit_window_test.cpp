// zebedit in a real window under an X server the test starts itself (Xvfb),
// typed at with xdotool: the feedback loop of examples/loop.keys drawn and
// saved gives the same file as the headless run; SIGTERM saves the drawing
// to zebsalve.zem. Xvfb and xdotool are required: without them the tests fail.
#include <gtest/gtest.h>
#include "tests/e2e/zebedit_window.h"

namespace zebedit_test {
namespace {

// The xdotool key names for the keys of a key script (type, line and key items).
std::vector<std::string> xdotoolKeys(const std::string& script) {
    std::vector<std::string> keys;
    auto character = [&](char c) {
        switch (c) {
            case ' ': keys.push_back("space"); break;
            case '-': keys.push_back("minus"); break;
            case '[': keys.push_back("bracketleft"); break;
            case ']': keys.push_back("bracketright"); break;
            case '.': keys.push_back("period"); break;
            default: keys.push_back(std::string(1, c)); break;
        }
    };
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("type ", 0) == 0) {
            for (char c : line.substr(5)) character(c);
        } else if (line.rfind("line ", 0) == 0) {
            for (char c : line.substr(5)) character(c);
            keys.push_back("Return");
        } else if (line.rfind("key ", 0) == 0) {
            const std::string name = line.substr(4);
            keys.push_back(name == "Enter" ? "Return" : name == "Esc" ? "Escape" : name);
        }
    }
    return keys;
}

TEST_F(ZebeditWindow, TypedFeedbackLoopIsSavedAsTheExpectedFile) {
    const fs::path dir = freshDir("window_loop");
    const pid_t editor = startEditor(dir, {"-cg"});
    ASSERT_GT(editor, 0);
    const std::vector<std::string> keys = xdotoolKeys(readFile(sourceFile("examples/loop.keys")));
    ASSERT_GT(keys.size(), 50u);
    ASSERT_EQ(type(keys), 0) << "xdotool failed";
    const bool saved = waitForFile(dir / "loop.zem", 60);
    const int status = quitEditor(editor);
    ASSERT_TRUE(saved) << readFile(dir / "zebedit.out");
    EXPECT_EQ(readFile(dir / "loop.zem"), readFile(fixture("zebedit_loop.zem")));
    EXPECT_EQ(status, 0) << readFile(dir / "zebedit.out");
}

TEST_F(ZebeditWindow, TheTitleNamesTheModelAndMarksUnsavedChanges) {
    const fs::path dir = freshDir("window_title");
    const pid_t editor = startEditor(dir, {"-cg"});
    ASSERT_GT(editor, 0);
    EXPECT_EQ(titleBecomes(dir, "ZEBEDIT - zebedit.zem"), "ZEBEDIT - zebedit.zem");
    ASSERT_EQ(type({"I"}), 0);
    EXPECT_EQ(titleBecomes(dir, "ZEBEDIT - zebedit.zem *"), "ZEBEDIT - zebedit.zem *");
    ASSERT_EQ(type({"S", "t", "1", "Return"}), 0);
    EXPECT_TRUE(waitForFile(dir / "t1.zem", 30));
    EXPECT_EQ(titleBecomes(dir, "ZEBEDIT - t1.zem"), "ZEBEDIT - t1.zem");
    ASSERT_EQ(type({"ctrl+z"}), 0);
    EXPECT_EQ(titleBecomes(dir, "ZEBEDIT - t1.zem *"), "ZEBEDIT - t1.zem *");
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

TEST_F(ZebeditWindow, VShowsTheBodePlotInTheWindowAndEscReturns) {
    const fs::path dir = freshDir("window_plots");
    fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
    // The classic view: bright lines on a dark screen, counted as bright runs.
    const pid_t editor = startEditor(dir, {"--view", "classic", "loop.zem", "-cg"});
    ASSERT_GT(editor, 0);
    ASSERT_EQ(titleBecomes(dir, "ZEBEDIT - loop.zem"), "ZEBEDIT - loop.zem");
    const int drawing = brightRunsBecome(1);  // the loop's long wires
    ASSERT_EQ(type({"V"}), 0);
    EXPECT_EQ(brightRunsBecome(0), 0) << "the text of V has no long lines";
    ASSERT_EQ(type({"b"}), 0);
    // The magnitude and phase panels' frames and the axes' ticks: more long
    // lines than the drawing has (19 against 12 when this was written).
    EXPECT_GE(brightRunsBecome(drawing + 4), drawing + 4);
    ASSERT_EQ(type({"Escape"}), 0);
    EXPECT_EQ(brightRunsBecome(drawing, true), drawing) << "the drawing again, not the plot";
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

// A tone opens the sound device. On a machine without a sound card the
// sound libraries' own complaints stay off standard error; --verbose adds
// one line at most.
TEST_F(ZebeditWindow, ATonePrintsNoSoundLibraryNoise) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const fs::path dir = freshDir(verbose ? "window_sound_verbose" : "window_sound");
        std::vector<std::string> args = {"-cg"};
        if (verbose) args.insert(args.begin(), "--verbose");
        const pid_t editor = startEditor(dir, args);
        ASSERT_GT(editor, 0);
        ASSERT_EQ(titleBecomes(dir, "ZEBEDIT - zebedit.zem"), "ZEBEDIT - zebedit.zem");
        ASSERT_EQ(type({"c"}), 0);  // a corner without a wire: a beep
        EXPECT_EQ(quitEditor(editor), 0);
        const std::string out = readFile(dir / "zebedit.out");
        EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
        int lines = 0;
        for (size_t at = out.find("no sound device"); at != std::string::npos; at = out.find("no sound device", at + 1))
            ++lines;
        EXPECT_LE(lines, verbose ? 1 : 0) << out;
    }
}

TEST_F(ZebeditWindow, TerminationSavesTheDrawing) {
    const fs::path dir = freshDir("window_signal");
    const pid_t editor = startEditor(dir, {"-ec"});
    ASSERT_GT(editor, 0);
    // An input at (0, 0); then the line editor of "l" is left waiting.
    ASSERT_EQ(type({"I"}), 0);
    ASSERT_EQ(titleBecomes(dir, "ZEBEDIT - zebedit.zem *"), "ZEBEDIT - zebedit.zem *") << "the input was not placed";
    ASSERT_EQ(type({"l", "a", "b"}), 0);
    ::kill(editor, SIGTERM);
    const int status = waitFor(editor, 30);
    EXPECT_EQ(status, 128 + SIGTERM);
    const std::string out = readFile(dir / "zebedit.out");
    EXPECT_NE(out.find("the model was saved to zebsalve.zem"), std::string::npos) << out;
    EXPECT_NE(readFile(dir / "zebsalve.zem").find("El   1      0      0  0  0 1 1  In "),
              std::string::npos);
}

}  // namespace
}  // namespace zebedit_test

namespace zebedit_test {
namespace {

// What the X server's screen shows of the editor's drawing: the share of
// white, the pixels of intermediate grey (anti-aliased edges) and the
// thickness of the long horizontal wires (rows of dark runs 150 pixels long
// or more, counted as groups of neighbouring rows).
struct ScreenLook {
    double whiteShare = 0;
    int greys = 0;
    int levels = 0;  // distinct brightness values
    std::vector<int> wireThicknesses;
};

ScreenLook lookAt(const zeb::testkit::XvfbScreen& s) {
    ScreenLook look;
    long white = 0;
    int thickness = 0;
    bool seen[256] = {};
    for (int y = 0; y < s.height; ++y) {
        int run = 0, best = 0;
        for (int x = 0; x < s.width; ++x) {
            const int b = s.at(x, y);
            white += b == 255;
            look.greys += b > 40 && b < 215;
            seen[b] = true;
            best = std::max(best, run = b < 128 ? run + 1 : 0);
        }
        // A dark run across a white sheet (the black desktop beside the window has no white).
        const bool wireRow = best >= 150 && best < s.width / 2;
        if (wireRow) ++thickness;
        if (!wireRow && thickness > 0) {
            look.wireThicknesses.push_back(thickness);
            thickness = 0;
        }
    }
    look.whiteShare = double(white) / (double(s.width) * s.height);
    for (bool b : seen) look.levels += b;
    return look;
}

TEST_F(ZebeditWindow, TheModernViewIsTheDefaultAndF5ShowsTheClassicFrame) {
    const fs::path dir = freshDir("window_views");
    fs::copy_file(sourceFile("examples/mimo.zem"), dir / "mimo.zem");
    const pid_t editor = startEditor(dir, {"mimo.zem", "-cg"});
    ASSERT_GT(editor, 0);
    ASSERT_EQ(titleBecomes(dir, "ZEBEDIT - mimo.zem"), "ZEBEDIT - mimo.zem");
    // Up to half a minute (a loaded machine starts the editor slowly) for
    // the screen to show the view asked for, its edges drawn.
    auto lookBecomes = [&](bool modern) {
        ScreenLook look;
        for (int i = 0; i < 300; ++i) {
            look = lookAt(zeb::testkit::readXvfbScreen(framebuffer));
            if (modern ? look.whiteShare > 0.3 && look.greys > 200 && !look.wireThicknesses.empty()
                       : look.whiteShare < 0.3 && look.levels <= 16)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return look;
    };
    const ScreenLook modern = lookBecomes(true);
    EXPECT_GT(modern.whiteShare, 0.3) << "a white sheet";
    EXPECT_GT(modern.greys, 200) << "anti-aliased edges along the slanted wires";
    ASSERT_FALSE(modern.wireThicknesses.empty()) << "no long horizontal wire found";
    for (int t : modern.wireThicknesses) EXPECT_LE(t, 2) << "a wire one to two device pixels thick";

    ASSERT_EQ(type({"F5"}), 0);
    const ScreenLook classic = lookBecomes(false);
    EXPECT_LT(classic.whiteShare, 0.3) << "the classic frame: light lines on a dark screen";
    // The palette's colours scaled by whole pixels: no shades between them.
    EXPECT_LE(classic.levels, 16);
    EXPECT_GT(modern.levels, 30) << "the modern view's anti-aliased shades";

    ASSERT_EQ(type({"F5"}), 0);
    EXPECT_GT(lookBecomes(true).whiteShare, 0.3) << "F5 again: the modern view";
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

}  // namespace
}  // namespace zebedit_test
