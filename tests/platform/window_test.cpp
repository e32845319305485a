// The window back end under a real X server: the test starts its own Xvfb,
// draws into the window, reads the window's pixels back and types keys at it
// with xdotool. Xvfb and xdotool are required: without them the test fails.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/common/process.h"
#include "tests/common/xvfb.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn lets the children see
// the DISPLAY that the suite sets.
extern char** environ;

// Under the leak checker: the X, D-Bus and OpenGL libraries keep some
// allocations for the life of the process. They are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // Each line is one pattern for the leak checker, matched against the names in an allocation's
    // stack. The adjacent literals join into a single string, so each pattern needs its own "\n".
    return "leak:libdbus-1.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\n"
           "leak:libX11.so\nleak:libEGL_mesa\nleak:libGL.so\nleak:libGLX.so\nleak:libglapi\n";
}

namespace zeb {
namespace {

// xdotool finds the window by this title, so the back end and the searches must use the same text.
const char kTitle[] = "zeb window test";

using testkit::findTool;

// Starts a program and returns its process id without waiting, or -1 if it could not start.
// posix_spawn does not search PATH, so the first argument must be the path of the program, as
// findTool supplies it.
pid_t spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which must stay unchanged until the spawn call
    // returns. The cast is needed because posix_spawn takes non-const pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        // The redirections happen in the child; the test's own output stays as it is.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // posix_spawn returns an error number on failure and may leave pid unspecified, hence the
    // reset to -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end and returns its exit code. A failed start and a death by signal both
// give -1, so a comparison with 0 catches them too.
int run(const std::vector<std::string>& args) {
    pid_t pid = spawn(args, false);
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One X server serves the whole suite, while each test gets its own back end and platform.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb = findTool("Xvfb");
        xdotool = findTool("xdotool");
        // A missing tool is not reported here: the assertions in SetUp then fail each test with a
        // message that names the package.
        if (xvfb.empty() || xdotool.empty()) return;
        server = testkit::startXvfb(xvfb, display);
        if (server > 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            // Held for the whole run, so that the video libraries stay loaded
            // (and their leak reports keep their names).
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            // SDL counts the initialisations of a subsystem, so this one keeps video alive when a
            // test's back end goes away. DISPLAY and the signal hint must be set before it.
            SDL_InitSubSystem(SDL_INIT_VIDEO);
        }
    }

    static void TearDownTestSuite() { testkit::stopXvfb(server); }

    void SetUp() override {
        ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (package xvfb)";
        ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (package xdotool)";
        ASSERT_GT(server, 0) << "Xvfb did not start";
        auto b = std::make_unique<SdlBackend>(kTitle);
        // The plain pointer is taken before the move, since the platform then owns the back end.
        // It is valid until TearDown resets the platform.
        backend = b.get();
        platform = std::make_unique<Platform>(std::move(b));
    }

    void TearDown() override { platform.reset(); }

    // Keys sent to the window, collected until `count` have arrived.
    std::vector<std::string> typeKeys(const std::vector<std::string>& xdotoolKeys, size_t count) {
        // One xdotool command line chains three steps: wait for a window with the title, give it
        // the focus, then send the keys 30 ms apart.
        std::vector<std::string> args = {xdotool, "search", "--sync", "--name", kTitle, "windowfocus", "--sync",
                                         "key", "--delay", "30"};
        args.insert(args.end(), xdotoolKeys.begin(), xdotoolKeys.end());
        platform->wait(0.1);
        // run blocks until xdotool has finished, so the platform is not polled meanwhile and the
        // key events wait for the loop below.
        EXPECT_EQ(run(args), 0) << "xdotool failed";
        std::vector<std::string> keys;
        // At most 100 rounds of 0.05 s, about five seconds. If keys are missing, the short list is
        // returned and the caller's comparison fails instead of the test hanging.
        for (int i = 0; i < 100 && keys.size() < count; ++i) {
            platform->wait(0.05);
            while (!platform->keyboard.empty()) keys.push_back(platform->inkey());
        }
        return keys;
    }

    static std::string xvfb, xdotool, display;
    static pid_t server;
    SdlBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;
};

std::string WindowTest::xvfb, WindowTest::xdotool, WindowTest::display;
pid_t WindowTest::server = -1;

TEST_F(WindowTest, WindowShowsTheFramebufferAtWholeFactorsCentred) {
    Display& d = platform->display;
    d.setMode(9);
    d.palette(0, 1);
    d.window(-160, -120, 160, 120);
    d.box(-100, -60, 100, 60, 15);
    d.circle(0, 0, 40, 14);
    d.paint(0, 0, 4, 14);
    d.line(-150, -110, 150, 110, 10, 0xCCCC);
    d.locate(1, 1);
    d.print("Welcome");
    platform->wait(0.2);
    EXPECT_GE(backend->presentCount(), 1u);
    // 1280x1000 takes the 640x350 frame at 2x2: 1x2 would fit too, but its
    // shape is further from 4:3.
    ASSERT_EQ(run({xdotool, "search", "--sync", "--name", kTitle, "windowsize", "--sync", "%1", "1280", "1000"}), 0);
    for (int i = 0; i < 10; ++i) platform->wait(0.05);

    std::vector<uint32_t> window;
    int w = 0, h = 0;
    SdlBackend::Rect f{};
    ASSERT_TRUE(backend->readWindowPixels(window, w, h, f));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 1000);
    EXPECT_EQ(f.w, 2 * d.width());
    EXPECT_EQ(f.h, 2 * d.height());
    EXPECT_EQ(f.x, (w - f.w) / 2);
    EXPECT_EQ(f.y, (h - f.h) / 2);
    // Every framebuffer pixel is a whole block of window pixels of its colour,
    // so every line keeps one thickness; the border around is black.
    const int sx = f.w / d.width(), sy = f.h / d.height();
    int mismatches = 0, border = 0;
    for (int wy = 0; wy < h; ++wy) {
        for (int wx = 0; wx < w; ++wx) {
            const uint32_t shown = window[static_cast<size_t>(wy) * w + wx];
            const bool inside = wx >= f.x && wx < f.x + f.w && wy >= f.y && wy < f.y + f.h;
            if (!inside) {
                if (shown != 0) ++border;
                continue;
            }
            const int x = (wx - f.x) / sx, y = (wy - f.y) / sy;
            if (shown != d.rgb(static_cast<uint8_t>(d.pixel(x, y)))) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << f.w * f.h << " window pixels in the picture";
    EXPECT_EQ(border, 0) << "window pixels of the border that are not black";
    // The pointer maps window pixels onto the frame's pixels the same way.
    ASSERT_EQ(run({xdotool, "search", "--sync", "--name", kTitle, "mousemove", "--window", "%1",
                   std::to_string(f.x + 2 * 100 + 1), std::to_string(f.y + 2 * 50 + 1)}),
              0);
    for (int i = 0; i < 10; ++i) platform->wait(0.02);
    const FramePlacement& placed = platform->mouse.frame;
    EXPECT_DOUBLE_EQ(placed.left, f.x);
    EXPECT_DOUBLE_EQ(placed.top, f.y);
    EXPECT_DOUBLE_EQ(placed.scaleX, 2);
    EXPECT_DOUBLE_EQ(placed.scaleY, 2);
    EXPECT_EQ(static_cast<int>(platform->mouse.frameX()), 100);
    EXPECT_EQ(static_cast<int>(platform->mouse.frameY()), 50);
}

TEST_F(WindowTest, UnchangedFramesAreNotPresentedAgain) {
    Display& d = platform->display;
    d.setMode(2);
    d.lineDevice(0, 0, 100, 100, 1);
    platform->wait(0.05);
    const uint64_t shown = backend->presentCount();
    // The cursor blink: draw by exclusive-or, wait, erase, poll.
    Image cursor;
    // A three by three checkerboard: under exclusive-or the zeros leave the screen alone.
    cursor.width = cursor.height = 3;
    cursor.pixels = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    d.putXor(200, 100, cursor);
    platform->wait(0.03);
    const uint64_t withCursor = backend->presentCount();
    EXPECT_EQ(withCursor, shown + 1);
    for (int i = 0; i < 20; ++i) {
        // The first call erases the cursor and the second restores it, so each wait finds the same
        // picture as before. A present during the poll in between would show up in the count.
        d.putXor(200, 100, cursor);
        platform->inkey();
        d.putXor(200, 100, cursor);
        platform->wait(0.03);
    }
    EXPECT_EQ(backend->presentCount(), withCursor) << "an idle blink presents nothing";
}

// Nine keystrokes give seven keys, as the two Num_Lock presses yield none. The second press also
// switches the lock off again, which matters because the server is shared by the suite.
TEST_F(WindowTest, KeysTypedIntoTheWindowArriveAsPcKeys) {
    // NumLock starts off in a fresh server: KP_Up is the keypad 8 key.
    const std::vector<std::string> keys =
        typeKeys({"Up", "F10", "ctrl+c", "KP_Up", "Num_Lock", "KP_8", "Num_Lock", "a", "Return"}, 7);
    const std::vector<std::string> expected = {extendedKey(scan::Up), extendedKey(scan::F10), "\x03",
                                               extendedKey(scan::Up), "8", "a", "\r"};
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowTest, MouseMotionAndButtonsAreCounted) {
    platform->wait(0.1);
    ASSERT_EQ(run({xdotool, "search", "--sync", "--name", kTitle, "mousemove", "--window", "%1", "100", "100"}), 0);
    platform->wait(0.1);
    int dx, dy;
    // Takes up the motion made in reaching the starting point, so that the next reading covers the
    // relative move.
    platform->mouseMotion(dx, dy);
    // The "--" ends the options, so that -30 is read as a distance.
    ASSERT_EQ(run({xdotool, "mousemove_relative", "--", "60", "-30", "click", "1", "click", "3"}), 0);
    for (int i = 0; i < 20; ++i) platform->wait(0.02);
    platform->mouseMotion(dx, dy);
    // The limits are looser than the 60 and 30 sent: direction and rough size count, not the exact
    // distance.
    EXPECT_GT(dx, 40) << "moving right counts positive";
    EXPECT_LT(dy, -20) << "moving up counts negative";
    EXPECT_EQ(platform->mousePresses(0), 1);
    // X numbers the right button 3, and the platform counts it under index 1.
    EXPECT_EQ(platform->mousePresses(1), 1);
    EXPECT_EQ(platform->mousePresses(2), 0);
}

// A quit event pushed into SDL's queue takes the place of a click on the close button. It must
// give Ctrl+C once, and the next poll must find nothing.
TEST_F(WindowTest, CloseButtonAsksToQuitWithCtrlC) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(platform->inkey(), "\x03");
    EXPECT_EQ(platform->inkey(), "");
}

}  // namespace
}  // namespace zeb
