// The fixture of the tests that run zebedit in a real window: an X server of
// the suite's own (Xvfb, its screen readable as a file), the editor started on
// it, keys typed with xdotool, the title read back, the quit question answered.
// Xvfb and xdotool are required: without them the tests fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/xvfb.h"
#include "tests/e2e/zebedit_run.h"

namespace zebedit_test {

class ZebeditWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb = findTool("Xvfb");
        xdotool = findTool("xdotool");
        if (xvfb.empty() || xdotool.empty()) return;
        framebuffer = zeb::testkit::freshFolder("zebedit_window_screen_" + std::to_string(getpid())).string();
        server = zeb::testkit::startXvfb(xvfb, display, framebuffer);
    }

    static void TearDownTestSuite() { zeb::testkit::stopXvfb(server); }

    void SetUp() override {
        ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (package xvfb)";
        ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (package xdotool)";
        ASSERT_GT(server, 0) << "Xvfb did not start";
    }

    // zebedit in a window on the test's display. In a sanitizer build the
    // window system's libraries (D-Bus, the X client libraries) keep a few
    // allocations to the end, which the leak checker would report as the
    // program's exit status; leaks are checked by the headless runs instead.
    pid_t startEditor(const fs::path& dir, const std::vector<std::string>& args) {
        std::vector<std::string> all = {zebedit()};
        all.insert(all.end(), args.begin(), args.end());
        return spawnIn(all, dir, (dir / "zebedit.out").string(),
                       {"DISPLAY=" + display, "ZEB_HEADLESS", "WAYLAND_DISPLAY",
                        "ASAN_OPTIONS=detect_leaks=0"});
    }

    // Focuses the editor's window and types the keys, `delayMs` apart.
    int type(const std::vector<std::string>& keys, int delayMs = 40) {
        std::vector<std::string> args = {xdotool, "search", "--sync", "--name", "ZEBEDIT",
                                         "windowfocus", "--sync", "key", "--delay",
                                         std::to_string(delayMs)};
        args.insert(args.end(), keys.begin(), keys.end());
        const pid_t pid = spawnIn(args, {}, "", {"DISPLAY=" + display});
        return pid < 0 ? -1 : waitFor(pid, 120);
    }

    // The title as the X server has it, once it reads `expected` (or after
    // ten seconds, whatever it reads then).
    std::string titleBecomes(const fs::path& dir, const std::string& expected) {
        std::string title;
        for (int i = 0; i < 100; ++i) {
            const fs::path out = dir / "title.out";
            const pid_t pid = spawnIn({xdotool, "search", "--sync", "--name", "ZEBEDIT", "getwindowname"}, {},
                                      out.string(), {"DISPLAY=" + display});
            if (pid > 0 && waitFor(pid, 30) == 0) {
                title = readFile(out);
                while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
                if (title == expected) return title;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return title;
    }

    // Answers the quit question with "Q" until the editor has ended and
    // returns its status. The question throws away keys typed ahead of it, so
    // on a busy machine a "Q" may come too early and is simply pressed again.
    int quitEditor(pid_t editor) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            int status = 0;
            if (::waitpid(editor, &status, WNOHANG) == editor) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // No --sync: once the window is gone the search fails at once.
            const pid_t pid = spawnIn({xdotool, "search", "--name", "ZEBEDIT", "windowfocus", "key", "Q"}, {}, "",
                                      {"DISPLAY=" + display});
            if (pid > 0) waitFor(pid, 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return waitFor(editor, 30);
    }

    // Waits up to ten seconds for the screen to have at least `least` (or,
    // with `least` 0, no; with `exactly`, just that many) rows crossed by a
    // bright run of 200 pixels or more: the frames of a plot, the long wires
    // of a drawing. Returns the count last seen.
    int brightRunsBecome(int least, bool exactly = false) {
        int rows = -1;
        for (int i = 0; i < 100; ++i) {
            const zeb::testkit::XvfbScreen s = zeb::testkit::readXvfbScreen(framebuffer);
            rows = 0;
            for (int y = 0; y < s.height; ++y) {
                int run = 0, best = 0;
                for (int x = 0; x < s.width; ++x) best = std::max(best, run = s.at(x, y) > 200 ? run + 1 : 0);
                rows += best >= 200;
            }
            if (exactly ? rows == least : least == 0 ? rows == 0 : rows >= least) return rows;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return rows;
    }

    static inline std::string xvfb, xdotool, display, framebuffer;
    static inline pid_t server = -1;
};

}  // namespace zebedit_test
