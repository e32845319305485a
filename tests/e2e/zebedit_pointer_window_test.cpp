// zebedit in a real window, driven by the mouse as a user drives it: the
// cursor stands where the pointer points, a double click at the pixel of a
// contact starts the wire there after the keys moved the cursor elsewhere,
// Ctrl+wheel zooms about the pointer, a drag moves a block (its wires kept
// horizontal and vertical). The pixels of
// model points are learnt from the editor itself: after a key moves the
// cursor the pointer stands on it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "tests/e2e/zebedit_window.h"
#include "tests/e2e/zem_wires.h"

namespace zebedit_test {
namespace {

struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(ScreenPoint, ScreenPoint) = default;
};

class PointerWindow : public ZebeditWindow {
protected:
    // Runs xdotool with the arguments; true when it succeeded.
    bool xdo(const std::vector<std::string>& args) {
        std::vector<std::string> all = {xdotool};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t pid = spawnIn(all, {}, "", {"DISPLAY=" + display});
        return pid > 0 && waitFor(pid, 30) == 0;
    }

    // The example loop opened in the editor in `dir`: its process once the
    // window has its title, 0 (with the failure said) when it did not open.
    pid_t openLoop(const fs::path& dir) {
        fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
        const pid_t editor = startEditor(dir, {"loop.zem", "-cg"});
        if (editor <= 0) return 0;
        const std::string title = titleBecomes(dir, "ZEBEDIT - loop.zem");
        if (title == "ZEBEDIT - loop.zem") return editor;
        ADD_FAILURE() << "the window's title is \"" << title << "\"";
        return 0;
    }

    ScreenPoint pointer(const fs::path& dir) {
        const fs::path out = dir / "pointer.out";
        const pid_t pid = spawnIn({xdotool, "getmouselocation", "--shell"}, {}, out.string(), {"DISPLAY=" + display});
        ScreenPoint p;
        if (pid <= 0 || waitFor(pid, 30) != 0) return p;
        const std::string text = readFile(out);
        std::smatch m;
        if (std::regex_search(text, m, std::regex("X=(-?\\d+)\\s+Y=(-?\\d+)"))) p = {std::stoi(m[1]), std::stoi(m[2])};
        return p;
    }

    // The pointer once the editor has put it somewhere other than `from`
    // (or after ten seconds, wherever it is then).
    ScreenPoint pointerLeaves(const fs::path& dir, ScreenPoint from) {
        ScreenPoint p = pointer(dir);
        for (int i = 0; i < 100 && p == from; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            p = pointer(dir);
        }
        return p;
    }
    // Where the pointer comes to rest: the same place at two reads 250 ms
    // apart (a loaded machine may still be working through earlier events).
    ScreenPoint pointerAtRest(const fs::path& dir) {
        ScreenPoint p = pointer(dir);
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const ScreenPoint q = pointer(dir);
            if (q == p) break;
            p = q;
        }
        return p;
    }

    // Where the model points lie on the screen: the editor puts the pointer on
    // the cursor after each key move; "5" puts the cursor at (0, 0), "6" 64
    // units right of it, "8" 64 units up.
    struct Mapping {
        ScreenPoint origin;
        double perUnitX = 0, perUnitY = 0;   // screen pixels per model unit (y down)
        ScreenPoint at(double x, double y) const {
            return {static_cast<int>(std::lround(origin.x + x * perUnitX)),
                    static_cast<int>(std::lround(origin.y - y * perUnitY))};
        }
    };
    Mapping learnMapping(const fs::path& dir) {
        // A first move of the user's makes the pointer known to the editor.
        EXPECT_TRUE(xdo({"search", "--sync", "--name", "ZEBEDIT", "windowfocus", "--sync", "mousemove", "--window",
                         "%1", "5", "5"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const ScreenPoint corner = pointer(dir);
        Mapping m;
        EXPECT_EQ(type({"5"}), 0);
        m.origin = pointerLeaves(dir, corner);
        EXPECT_EQ(type({"6"}), 0);
        const ScreenPoint right = pointerLeaves(dir, m.origin);
        EXPECT_EQ(type({"8"}), 0);
        const ScreenPoint up = pointerLeaves(dir, right);
        m.perUnitX = (right.x - m.origin.x) / 64.0;
        m.perUnitY = (right.y - up.y) / 64.0;
        EXPECT_GT(m.perUnitX, 1.0) << "the pointer did not follow the keys";
        EXPECT_GT(m.perUnitY, 1.0) << "the pointer did not follow the keys";
        return m;
    }

    void moveTo(ScreenPoint p) {
        EXPECT_TRUE(xdo({"mousemove", std::to_string(p.x), std::to_string(p.y)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Saves as `name`.zem and returns the file's text ("" when it did not come).
    std::string save(const fs::path& dir, const std::string& name) {
        std::vector<std::string> keys = {"S"};
        for (int i = 0; i < 20; ++i) keys.push_back("BackSpace");
        for (char c : name) keys.push_back(std::string(1, c));
        keys.push_back("Return");
        EXPECT_EQ(type(keys), 0);
        return waitForFile(dir / (name + ".zem"), 30) ? readFile(dir / (name + ".zem")) : "";
    }
};

TEST_F(PointerWindow, ADoubleClickAtTheContactsPixelStartsTheWireThereAfterKeyMoves) {
    const fs::path dir = freshDir("pointer_wire");
    const pid_t editor = openLoop(dir);
    ASSERT_GT(editor, 0);
    const Mapping m = learnMapping(dir);
    // The keys have left the cursor at (64, 64); the block's output is at (16, 0).
    moveTo(m.at(16, 0));
    ASSERT_TRUE(xdo({"click", "--repeat", "2", "--delay", "60", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    moveTo(m.at(16, 40));
    ASSERT_EQ(type({"o"}), 0);   // an output at the pointer ends the wire
    const std::string saved = save(dir, "w1");
    EXPECT_NE(saved.find("El   8     16     40  0  0 1 2  Out"), std::string::npos) << saved;
    EXPECT_TRUE(std::regex_search(saved, std::regex("\n-?3,1,8,1\r?\n"))) << "a wire from the block to it\n" << saved;
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

TEST_F(PointerWindow, CtrlWheelZoomsAboutThePointer) {
    const fs::path dir = freshDir("pointer_zoom");
    const pid_t editor = openLoop(dir);
    ASSERT_GT(editor, 0);
    const Mapping m = learnMapping(dir);
    const ScreenPoint block = m.at(8, 0);
    moveTo(block);
    ASSERT_TRUE(xdo({"keydown", "ctrl", "click", "4", "keyup", "ctrl"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The zoom may still warp the pointer onto the cursor's new pixel.
    const ScreenPoint zoomed = pointerAtRest(dir);
    // The cursor is on the point under the pointer; two steps of 4 units to
    // the right take the pointer along at the new scale.
    ASSERT_EQ(type({"Right"}), 0);
    pointerLeaves(dir, zoomed);
    const ScreenPoint first = pointerAtRest(dir);
    ASSERT_EQ(type({"Right"}), 0);
    pointerLeaves(dir, first);
    const ScreenPoint second = pointerAtRest(dir);
    const double scale = (second.x - first.x) / 4.0;
    // Twice the magnification: the view of "M" 2, -80..80 across where the
    // start view is -144..144.
    EXPECT_NEAR(scale, 144.0 / 80.0 * m.perUnitX, 0.1 * m.perUnitX);
    // The point under the pointer stayed there, but for the view's centre
    // keeping to the grid (8 units): less than a grid step away.
    EXPECT_LT(std::abs(first.x - 4 * scale - block.x), 8 * scale);
    EXPECT_LT(std::abs(first.y - block.y), 8 * scale);
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

TEST_F(PointerWindow, ADragMovesTheBlock) {
    const fs::path dir = freshDir("pointer_drag");
    const pid_t editor = openLoop(dir);
    ASSERT_GT(editor, 0);
    const Mapping m = learnMapping(dir);
    moveTo(m.at(4, 1));   // inside the block's box, off its centre
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    for (const int y : {8, 16, 25}) moveTo(m.at(4, y));
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string saved = save(dir, "d1");
    EXPECT_NE(saved.find("El   3      8     24  8  5 1 4  G(s)"), std::string::npos) << saved << readFile(dir / "zebedit.out");
    // The window shows the modern view, where square wires are on: the
    // block's wires step instead of slanting.
    EXPECT_EQ(slantedWires(saved), std::vector<std::string>{}) << saved;
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

TEST_F(PointerWindow, ASelectionDraggedOutIsDeletedAndUndoneToTheSameBytes) {
    const fs::path dir = freshDir("pointer_select");
    const pid_t editor = openLoop(dir);
    ASSERT_GT(editor, 0);
    const Mapping m = learnMapping(dir);
    const std::string before = save(dir, "b1");
    ASSERT_NE(before.find("G(s)"), std::string::npos);
    // Round the block alone, from empty space.
    moveTo(m.at(-5, 13));
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    for (const auto& [x, y] : {std::pair{4, 0}, std::pair{21, -13}}) moveTo(m.at(x, y));
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(type({"D"}), 0);
    const std::string deleted = save(dir, "b2");
    EXPECT_EQ(deleted.find("G(s)"), std::string::npos) << deleted;
    EXPECT_NE(deleted.find("Sum"), std::string::npos) << "the summer outside stays\n" << deleted;
    ASSERT_EQ(type({"ctrl+z"}), 0);
    EXPECT_EQ(save(dir, "b3"), before);
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

// The modern view: a wider window shows more of the model at the same
// scale, and the pointer reaches what it shows.
TEST_F(PointerWindow, AWiderWindowShowsMoreOfTheModelWithoutStretching) {
    const fs::path dir = freshDir("pointer_resize");
    const pid_t editor = openLoop(dir);
    ASSERT_GT(editor, 0);
    const Mapping before = learnMapping(dir);
    // Moved to the screen's left edge first, so that all of it stays on the screen.
    ASSERT_TRUE(xdo({"search", "--name", "ZEBEDIT", "windowmove", "%1", "0", "128", "windowsize", "%1", "1240", "768"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Mapping after = learnMapping(dir);
    EXPECT_NEAR(after.perUnitX, before.perUnitX, 0.05) << "the same scale across";
    EXPECT_NEAR(after.perUnitY, before.perUnitY, 0.05) << "the same scale up and down";
    EXPECT_NEAR(after.perUnitX, after.perUnitY, 0.05) << "not stretched";
    // 176 units right of the centre lay beyond the narrower window's edge.
    EXPECT_GT(176 * before.perUnitX, 1024 / 2);
    moveTo(after.at(176, 0));
    ASSERT_EQ(type({"I"}), 0);
    const std::string saved = save(dir, "r1");
    EXPECT_NE(saved.find("El   8    176      0  0  0 1 1  In"), std::string::npos) << saved;
    EXPECT_EQ(quitEditor(editor), 0) << readFile(dir / "zebedit.out");
}

}  // namespace
}  // namespace zebedit_test
