// The PC platform as the programs see it: display, keyboard, mouse, clock and
// speaker behind one object, with a back end that is either a real window
// (SDL) or headless (a script of keys, a virtual clock).
//
// Blocking style: every key poll and every wait pumps the back end's events
// and presents the frame when it changed, so the command loops can poll and
// wait as on the PC.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/frame_painter.h"
#include "platform/keyboard.h"

namespace zeb {

// Where the classic frame lies in the window: window device pixel =
// left + scaleX * frame pixel (headless: the window is the frame).
struct MouseState {
    bool present = false;
    int buttons = 0;
    int presses[3] = {0, 0, 0};   // since the last query, button 0 left, 1 right, 2 middle
    int motionX = 0, motionY = 0; // mickeys since the last read
    // Adds motion; the counters stop at the ends of the driver's 16-bit range
    // instead of wrapping round to the other direction.
    void addMotion(int dx, int dy);

    // The absolute pointer, where the back end has one (a window, a script's
    // "pointer" items): device pixels in the window, y down. `pointerMoved`
    // says the user moved it since the program last took it; a warp (the
    // program putting it somewhere) does not count as a move.
    bool pointerKnown = false;
    double pointerX = 0, pointerY = 0;
    bool pointerMoved = false;
    FramePlacement frame;
    // Wheel steps since the last read (x right, y away from the user), with
    // the modifiers held at the latest of them.
    int wheelX = 0, wheelY = 0;
    bool ctrl = false, shift = false;
    bool held[3] = {false, false, false};  // buttons down now
    double downX[3] = {0, 0, 0}, downY[3] = {0, 0, 0};  // where the pointer was at each button's last press
    void movePointer(double x, double y);
    // A press of `button` (0..2) with the pointer where it is now.
    void pressButton(int button);
    // The frame pixel under the pointer, and the window pixel of a frame pixel.
    double frameX() const { return (pointerX - frame.left) / frame.scaleX; }
    double frameY() const { return (pointerY - frame.top) / frame.scaleY; }
};

class Platform;

// What a back end must offer its host.
class Backend {
public:
    virtual ~Backend() = default;
    // Take pending input events into the keyboard buffer and mouse state; show
    // the display if it changed since the last present. When `waitSeconds` > 0
    // and nothing arrives, sleep up to that long. platform.keyWanted() says
    // whether the program is polling or waiting for a key right now (a scripted
    // back end hands out its next key only then).
    virtual void pump(Platform& platform, double waitSeconds) = 0;
    // Seconds since midnight (real clock in a window, virtual headless).
    virtual double now() = 0;
    // A timed wait (virtual headless: advances the clock at once).
    virtual void sleep(Platform& platform, double seconds) = 0;
    virtual void tone(int hz, double ticks) = 0;
    virtual bool hasMouse() const = 0;
    virtual int mouseButtons() const = 0;
    // True when the pointer's place is known, not only its motion (a window).
    virtual bool hasPointer() const { return false; }
    // Puts the pointer at a window device pixel; the platform's mouse state
    // already holds the new place.
    virtual void warpPointer(double /*x*/, double /*y*/) {}
    // The window's title; a back end without a window has nothing to show.
    virtual void setTitle(const std::string& /*title*/) {}
};

// A tone that was played (recorded by every back end for tests).
struct ToneRecord {
    int hz;
    double ticks;
    double at;  // clock reading when it started
};

class Platform : public Console {
public:
    explicit Platform(std::unique_ptr<Backend> backend);
    ~Platform() override;

    Display display;
    Keyboard keyboard;
    MouseState mouse;
    std::vector<ToneRecord> tones;

    Backend& backend() { return *backend_; }

    // True while inkey, waitKey or input asks the back end for a key.
    bool keyWanted() const { return keyWanted_; }

    // Keyboard: key without waiting ("" when none).
    std::string inkey();

    // Mouse driver functions: reset (presence, buttons), press count of one
    // button since the last query, motion counts since the last read.
    bool mouseReset(int& buttons);
    int mousePresses(int button);
    void mouseMotion(int& dx, int& dy);
    // The absolute pointer: whether the back end has one, and putting it at a
    // window device pixel (the keyboard moved the cursor). Wheel steps since
    // the last read, with the modifiers of the latest.
    bool hasPointer() const { return backend_->hasPointer(); }
    void warpPointer(double x, double y);
    struct Wheel {
        int x = 0, y = 0;
        bool ctrl = false, shift = false;
    };
    Wheel takeWheel();

    // Console on the display's text cells.
    void print(std::string_view text) override;
    void newline() override;
    void zone() override;
    void locate(int row, int col) override;
    int column() const override;
    void clearScreen() override;
    std::string input(std::string_view prompt) override;
    std::string waitKey(bool leave) override;
    void discardKeys(int n) override;
    void wait(double seconds) override;
    void tone(int hz, double ticks) override;
    double timer() override;

    // The window title (the back end shows it; every back end keeps it here,
    // so tests read it back headless).
    void setWindowTitle(const std::string& title);
    const std::string& windowTitle() const { return title_; }

    // Everything printed through this platform, as one text: prints, line
    // ends, print zones as the blanks they skip, input prompts and the echo of
    // the answer (a backspace takes its character back out). A cursor move or
    // a cleared screen starts a new transcript line, so texts printed in
    // different places never run together. Tests read it to see what a user
    // was shown; only the newest part is kept once it grows very long.
    const std::string& transcript() const { return transcript_; }
    void clearTranscript() { transcript_.clear(); }

    // The presentation hook (none: the framebuffer is the frame). The painter
    // must outlive its use here; setPainter(nullptr) takes it away.
    void setPainter(FramePainter* painter) { painter_ = painter; }
    FramePainter* painter() const { return painter_; }
    // True while the painter's frame is the one to show.
    bool painted() const { return painter_ && painter_->paintsFrame(); }

    // Saves what the screen shows as PNG: the painter's frame at the headless
    // size while it paints, else the framebuffer. Throws ZebError on a file failure.
    void saveScreenshot(const std::string& path);

private:
    // Pumps the back end asking for a key (inkey, waitKey).
    void pumpForKey(double waitSeconds);
    // Adds printed text to the transcript.
    void note(std::string_view text);
    void noteBreak();   // starts a new transcript line unless one just started

    std::unique_ptr<Backend> backend_;
    bool keyWanted_ = false;
    std::string transcript_;
    std::string title_;
    FramePainter* painter_ = nullptr;
};

// Back ends.
// Headless: keys and mouse events from a script (see platform/headless/script.h).
std::unique_ptr<Backend> makeHeadlessBackend(const std::string& scriptText = {});
// A real window; throws ZebError when no display can be opened. With
// `verbose` a speaker without a sound device says so in one line on standard
// error (the tones are silent either way).
std::unique_ptr<Backend> makeSdlBackend(const std::string& title, bool verbose = false);
// True when a window can be opened (DISPLAY or WAYLAND_DISPLAY set, not forced headless).
bool displayAvailable();

}  // namespace zeb
