// The platform object: keyboard, mouse, clock and speaker over a back end,
// and the Console functions on the display's text cells.
#include "platform/platform.h"

#include "platform/png.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zeb {

namespace {
constexpr char kEnter = 13, kBackspace = 8;
constexpr size_t kMaxInputLength = 255;
// How long a wait for a key sleeps between pumps when nothing arrives; an
// event ends the sleep at once.
constexpr double kKeyWaitSlice = 0.25;
// A long interactive session prints without end: past this size the oldest
// half of the transcript goes.
constexpr size_t kTranscriptLimit = size_t{4} << 20;
// The mouse driver's motion counters are 16-bit.
constexpr int kMotionMin = -32768, kMotionMax = 32767;
}  // namespace

// The member is tested, not the parameter, which is null once moved from. The other methods use
// backend_ without checking it.
Platform::Platform(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    if (!backend_) throw std::invalid_argument("Platform needs a back end");
}

Platform::~Platform() = default;

void Platform::saveScreenshot(const std::string& path) {
    if (!painted()) {
        savePng(display, path);
        return;
    }
    std::vector<uint32_t> frame(static_cast<size_t>(HeadlessFrameWidth) * HeadlessFrameHeight);
    // The row length is passed in bytes, not pixels, hence the factor sizeof(uint32_t).
    painter_->paintFrame(frame.data(), HeadlessFrameWidth, HeadlessFrameHeight,
                         HeadlessFrameWidth * static_cast<int>(sizeof(uint32_t)), 1.0);
    saveRgbPng(frame, HeadlessFrameWidth, HeadlessFrameHeight, path);
}

// The flag must drop even when pump throws, as the headless back end does at the end of its
// script. Left set, it would make later pumps for mouse or discard calls look like requests for a
// key.
void Platform::pumpForKey(double waitSeconds) {
    keyWanted_ = true;
    try {
        backend_->pump(*this, waitSeconds);
    } catch (...) {
        keyWanted_ = false;
        throw;
    }
    keyWanted_ = false;
}

std::string Platform::inkey() {
    pumpForKey(0);
    return keyboard.take();
}

// A key already in the buffer is returned without pumping. With leave set it stays there, so the
// next call returns the same key.
std::string Platform::waitKey(bool leave) {
    while (keyboard.empty()) pumpForKey(kKeyWaitSlice);
    return leave ? keyboard.peek() : keyboard.take();
}

// Pumps first so that events already waiting can be discarded too, but without keyWanted, so a
// scripted back end does not hand out its next key just to lose it.
void Platform::discardKeys(int n) {
    backend_->pump(*this, 0);
    keyboard.discard(n);
}

// The size is tested before appending and the erase happens once, so a text longer than the limit
// is still stored whole.
void Platform::note(std::string_view text) {
    if (transcript_.size() + text.size() > kTranscriptLimit)
        transcript_.erase(0, transcript_.size() / 2);
    transcript_.append(text);
}

void Platform::noteBreak() {
    if (!transcript_.empty() && transcript_.back() != '\n') note("\n");
}

std::string Platform::input(std::string_view prompt) {
    Platform::print(prompt);   // not the overridable print: the echo belongs to input
    std::string line;
    for (;;) {
        std::string key = waitKey(false);
        if (key.size() != 1) continue;   // extended keys do nothing in line input
        const char c = key[0];
        if (c == kEnter) {
            Platform::newline();
            return line;
        }
        if (c == kBackspace) {
            // Backspace stops at the start of the answer, so it cannot eat into the prompt.
            if (line.empty()) continue;
            line.pop_back();
            if (!transcript_.empty() && transcript_.back() != '\n') transcript_.pop_back();
            const int col = display.column();
            if (col > 1) {
                const int row = display.row();
                // Goes to the display directly: Platform::locate would start a new transcript line
                // and Platform::print would record the blank. The second locate is needed because
                // printing moves the cursor on.
                display.locate(row, col - 1);
                display.print(" ");
                display.locate(row, col - 1);
            }
            continue;
        }
        // Without the cast, characters 128 to 255 would be negative where char is signed and be
        // dropped as control codes. Enter and Backspace are handled earlier, so they still work on
        // a full line.
        if (static_cast<unsigned char>(c) < 32 || line.size() >= kMaxInputLength) continue;
        line += c;
        Platform::print(key);
    }
}

void Platform::wait(double seconds) { backend_->sleep(*this, seconds); }

void Platform::tone(int hz, double ticks) {
    // Recorded before playing, so the clock reading is that of the start.
    tones.push_back({hz, ticks, backend_->now()});
    backend_->tone(hz, ticks);
}

double Platform::timer() { return backend_->now(); }

void Platform::setWindowTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    backend_->setTitle(title);
}

// For example, 32000 plus 1000 stops at 32767.
void MouseState::addMotion(int dx, int dy) {
    auto add = [](int counter, int delta) {
        const long sum = static_cast<long>(counter) + delta;
        return static_cast<int>(std::clamp(sum, long{kMotionMin}, long{kMotionMax}));
    };
    motionX = add(motionX, dx);
    motionY = add(motionY, dy);
}

void MouseState::movePointer(double x, double y) {
    pointerKnown = true;
    // Sticky: a later report of the same place does not clear it. A first report at 0, 0 makes the
    // pointer known but not moved.
    pointerMoved = pointerMoved || x != pointerX || y != pointerY;
    pointerX = x;
    pointerY = y;
}

// The index is not checked, so button must be 0..2. A move belonging to the press has to be
// applied first, or the old place is stored.
void MouseState::pressButton(int button) {
    ++presses[button];
    held[button] = true;
    downX[button] = pointerX;
    downY[button] = pointerY;
}

// Sets the place without movePointer, which would mark it as a move by the user. The state is
// updated before the back end is told, as Backend::warpPointer expects.
void Platform::warpPointer(double x, double y) {
    mouse.pointerX = x;
    mouse.pointerY = y;
    backend_->warpPointer(x, y);
}

Platform::Wheel Platform::takeWheel() {
    backend_->pump(*this, 0);
    const Wheel wheel{mouse.wheelX, mouse.wheelY, mouse.ctrl, mouse.shift};
    // Only the steps are cleared; the modifiers keep their last values.
    mouse.wheelX = mouse.wheelY = 0;
    return wheel;
}

// Presence and button count are asked of the back end again at each reset. Wheel steps and held
// buttons are left alone.
bool Platform::mouseReset(int& buttons) {
    // The driver's counters start again; the pointer stays where it is.
    for (int& n : mouse.presses) n = 0;
    mouse.motionX = mouse.motionY = 0;
    mouse.present = backend_->hasMouse();
    mouse.buttons = mouse.present ? backend_->mouseButtons() : 0;
    buttons = mouse.buttons;
    return mouse.present;
}

int Platform::mousePresses(int button) {
    if (button < 0 || button > 2) return 0;
    backend_->pump(*this, 0);
    int n = mouse.presses[button];
    mouse.presses[button] = 0;
    return n;
}

void Platform::mouseMotion(int& dx, int& dy) {
    backend_->pump(*this, 0);
    dx = mouse.motionX;
    dy = mouse.motionY;
    mouse.motionX = mouse.motionY = 0;
}

void Platform::print(std::string_view text) {
    note(text);
    display.print(text);
}

void Platform::newline() {
    note("\n");
    display.newline();
}

// The transcript is derived from the cursor: moving from column 3 to 15 notes 12 blanks, while a
// column that did not grow means the zone went on to a new line.
void Platform::zone() {
    const int before = display.column();
    display.zone();
    const int after = display.column();
    if (after > before) note(std::string(static_cast<size_t>(after - before), ' '));
    else note("\n");
}

void Platform::locate(int row, int col) {
    noteBreak();
    display.locate(row, col);
}

int Platform::column() const { return display.column(); }

void Platform::clearScreen() {
    noteBreak();
    display.clear();
}

// Reads the environment only and opens nothing, so makeSdlBackend can still throw after a true
// result. Just the exact value "1" forces headless, and an empty display variable counts as unset.
bool displayAvailable() {
    const char* headless = std::getenv("ZEB_HEADLESS");
    if (headless && std::string(headless) == "1") return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace zeb
