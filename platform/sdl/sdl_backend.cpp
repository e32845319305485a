/*
 * Runs the SDL window, the input and the speaker for a Platform. Events go through handle() into
 * the platform's keyboard queue and mouse state. In the other direction, presentIfChanged compares
 * the display or the painter's key with what was last shown, then uploads a texture and draws it.
 * pump and sleep join the two: they present first, take events, and present again if the window
 * needs it. The sound device is opened at the first tone. Mouse events count in window points
 * while drawing counts in device pixels, so positions are scaled on the way in and out.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/locations.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_library.h"

namespace zeb {

namespace {

// A difference seen only by key polls is presented after this long.
constexpr double kPollPresentDelay = 0.1;
// Mouse counts per window pixel are this over the picture's width: with the
// editor's divisor of 4 and its view of about 302 model units across, the
// cursor then keeps pace with the pointer at magnification 1. (The editor
// follows the pointer itself in a window; the counts are the driver's.)
constexpr double kMickeysAcrossPicture = 4 * 302.4;
constexpr int kAudioRate = 44100;
constexpr double kTicksPerSecond = 18.2;

// A steady counter for measuring intervals. now() instead gives the time since midnight, which
// starts again each day.
double seconds() { return sdl().GetPerformanceCounter() / static_cast<double>(sdl().GetPerformanceFrequency()); }

// Standard error goes to /dev/null while it lives. The sound libraries
// report a machine without a sound card in many lines of their own while the
// audio device opens; the speaker then is silent, which needs no words.
class HushedStandardError {
public:
    HushedStandardError() {
        // Text still buffered is written out before the switch, so that it reaches the real
        // standard error. If the descriptor cannot be saved, nothing is redirected, because it
        // could not be put back.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~HushedStandardError() {
        // Anything buffered meanwhile must leave for /dev/null before the real descriptor returns,
        // or it would appear after all.
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    HushedStandardError(const HushedStandardError&) = delete;
    HushedStandardError& operator=(const HushedStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

SdlBackend::SdlBackend(const std::string& title, bool verbose) : verbose_(verbose) {
    // The title in lower case names the program in the message about a missing sound device. The
    // cast to unsigned char is needed because tolower is undefined for other negative values.
    for (const char c : title) program_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The programs handle their own signals (a crash save on SIGTERM).
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL 2 holds the screen saver back by default; this lets it run.
    sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw ZebError(err::DeviceFault, loc::OpenWindow, std::string("cannot open a window: ") + sdl().GetError());
    }
    int h = 720;
    SDL_DisplayMode desktop;
    if (sdl().GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0) {
        // The window takes three quarters of the desktop's height in a 4:3 shape: 1920 x 1080
        // gives 1080 x 810. On an upright 1080 x 1920 desktop, the height 1440 would need a width
        // of 1920, so the height becomes 810 and the width 1080.
        h = std::max(300, desktop.h * 3 / 4);
        if (h * 4 / 3 > desktop.w) h = desktop.w * 3 / 4;
    }
    const int w = h * 4 / 3;
    window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = sdl().CreateRenderer(window_, -1, 0);
    // The second attempt asks for software drawing, so a machine without usable accelerated
    // graphics can still get a window.
    if (!renderer_ && window_) renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the window and the subsystems
        // are released here. The error text is copied first, since those calls may replace it.
        std::string why = sdl().GetError();
        if (window_) sdl().DestroyWindow(window_);
        sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw ZebError(err::DeviceFault, loc::OpenWindow, "cannot open a window: " + why);
    }
    // Nearest-pixel scaling keeps the one-pixel lines of the drawing crisp.
    sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The programs' cursor follows the pointer (snapped to their grid), so
    // the system pointer stays visible and shows where the mouse is exactly.
    sdl().StartTextInput();
}

SdlBackend::~SdlBackend() {
    if (audioDevice_) sdl().CloseAudioDevice(audioDevice_);
    if (audioTried_) sdl().QuitSubSystem(SDL_INIT_AUDIO);
    // Textures belong to the renderer and the renderer to the window, so they go in that order,
    // before the video subsystem closes.
    if (texture_) sdl().DestroyTexture(texture_);
    if (paintedTexture_) sdl().DestroyTexture(paintedTexture_);
    sdl().DestroyRenderer(renderer_);
    sdl().DestroyWindow(window_);
    sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// --- events ----------------------------------------------------------------

void SdlBackend::flushKeypad(Platform& platform) {
    // A keypad key waits here until it is known whether a digit follows as text. Without one, it
    // is delivered as the extended key it first seemed to be.
    if (keypadKey_.empty()) return;
    platform.keyboard.push(keypadKey_);
    keypadKey_.clear();
}

void SdlBackend::handle(Platform& platform, const SDL_Event& e) {
    // This test must come before flushKeypad, which would deliver the waiting scan code as well as
    // the digit. Only a text event holding exactly the expected character counts.
    if (!keypadKey_.empty() && e.type == SDL_TEXTINPUT && e.text.text[0] == keypadDigit_ && e.text.text[1] == 0) {
        // The keypad key typed its digit: NumLock is on.
        keypadKey_.clear();
        keyDownGaveKey_ = false;
        platform.keyboard.push(std::string(1, keypadDigit_));
        return;
    }
    flushKeypad(platform);
    switch (e.type) {
    case SDL_QUIT:
        // The close button asks the way the quit command does; the program's
        // own confirmation decides, so no work is lost.
        platform.keyboard.push("\x03");
        break;
    case SDL_KEYDOWN: {
        std::string key = translateKeyDown(e.key.keysym.sym, e.key.keysym.mod);
        // Remembered for the text event that may follow: a key already delivered must not come a
        // second time as text.
        keyDownGaveKey_ = !key.empty();
        // An extended code from the keypad is held back and not queued, because the window system
        // may still turn it into a digit. Other keys go straight to the queue.
        if (isExtended(key) && keypadDigit(e.key.keysym.sym)) {
            keypadKey_ = key;
            keypadDigit_ = keypadDigit(e.key.keysym.sym);
        } else if (!key.empty()) {
            platform.keyboard.push(key);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (keyDownGaveKey_) {
            // The flag covers one text event; the next one is taken as typing unless another key
            // press sets it again.
            keyDownGaveKey_ = false;
            break;
        }
        for (std::string& key : translateTextInput(e.text.text)) platform.keyboard.push(key);
        break;
    case SDL_MOUSEMOTION:
        // The window reports its own warp as a motion too: that one is not
        // the user's.
        if (isOwnWarp(e.motion.x, e.motion.y)) break;
        // The position and the movement are kept separately: pointerAt sets where the pointer is,
        // countMotion adds driver counts for relative movement.
        pointerAt(platform, e.motion.x, e.motion.y);
        countMotion(platform, e.motion.xrel, e.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        // Further buttons, such as the side buttons of some mice, are ignored, so the index into
        // `held` stays from 0 to 2.
        if (button < 0) break;
        pointerAt(platform, e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            platform.mouse.pressButton(button);
        else
            platform.mouse.held[button] = false;
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its steps with the opposite sign, so they are turned back. Steps
        // add up until the reader takes them, while the modifier state is that of the latest wheel
        // event.
        const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        const SDL_Keymod mod = sdl().GetModState();
        platform.mouse.wheelX += flip * e.wheel.x;
        platform.mouse.wheelY += flip * e.wheel.y;
        platform.mouse.ctrl = (mod & KMOD_CTRL) != 0;
        platform.mouse.shift = (mod & KMOD_SHIFT) != 0;
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED) {
            // The window's contents may be lost though the frame has not changed, so the next
            // present must not be skipped.
            forcePresent_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) placeFrame(platform);
        break;
    default:
        break;
    }
}

// Window points (what SDL's mouse events give) to device pixels: more than
// one on a HiDPI screen.
double SdlBackend::pixelsPerPoint() const {
    // A window 1440 points wide with 2880 pixels of output gives 2. A size of zero gives 1, which
    // avoids a division by zero.
    int points = 0, pixels = 0, h = 0;
    sdl().GetWindowSize(window_, &points, &h);
    sdl().GetRendererOutputSize(renderer_, &pixels, &h);
    return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1.0;
}

void SdlBackend::countMotion(Platform& platform, int dx, int dy) {
    const Rect f = frameRect(textureW_, textureH_);
    // A narrower picture gives more counts per pixel, so crossing it yields about the same total
    // at any window size.
    const double perPixel = kMickeysAcrossPicture / std::max(1, f.w);
    mickeyX_ += dx * perPixel;
    mickeyY_ += dy * perPixel;
    // Only whole counts are passed on and the fraction is kept, so slow movement is not lost. With
    // a picture 800 pixels wide a pixel is worth 1.512 counts: the first step gives 1 and leaves
    // 0.512, the second makes 2.024 and gives 2. Truncation toward zero treats both directions
    // alike.
    const int counted[2] = {static_cast<int>(std::trunc(mickeyX_)), static_cast<int>(std::trunc(mickeyY_))};
    mickeyX_ -= counted[0];
    mickeyY_ -= counted[1];
    platform.mouse.addMotion(counted[0], counted[1]);
}

void SdlBackend::placeFrame(Platform& platform) {
    // A painter decides its own placement within the output, so the fitted rectangle below is used
    // only for the framebuffer.
    if (platform.painted()) {
        int w = 0, h = 0;
        sdl().GetRendererOutputSize(renderer_, &w, &h);
        platform.mouse.frame = platform.painter()->framePlacement(w, h);
        return;
    }
    const Display& d = platform.display;
    const Rect f = frameRect(d.width(), d.height());
    // The last two values are output pixels per framebuffer pixel. They can differ: 640 x 200
    // shown at 1280 x 960 gives 2 across and 4.8 down.
    platform.mouse.frame = {static_cast<double>(f.x), static_cast<double>(f.y),
                            static_cast<double>(f.w) / std::max(1, d.width()),
                            static_cast<double>(f.h) / std::max(1, d.height())};
}

void SdlBackend::pointerAt(Platform& platform, int xPoints, int yPoints) {
    // The placement is refreshed before the position is stored, so both describe the same window
    // size and kind of frame.
    placeFrame(platform);
    const double scale = pixelsPerPoint();
    MouseState& mouse = platform.mouse;
    if (!mouse.pointerKnown) {
        // The first report says where the pointer already stood when the
        // window opened under it (or it came in): no move of the user's, so
        // the cursor stays until the mouse really moves.
        mouse.pointerKnown = true;
        mouse.pointerX = xPoints * scale;
        mouse.pointerY = yPoints * scale;
        return;
    }
    mouse.movePointer(xPoints * scale, yPoints * scale);
}

void SdlBackend::warpPointer(double x, double y) {
    const double scale = pixelsPerPoint();
    // Rounded to whole window points, the unit of SDL's motion events, so that isOwnWarp can
    // compare the coordinates exactly.
    const std::pair<int, int> to{static_cast<int>(std::lround(x / scale)), static_cast<int>(std::lround(y / scale))};
    // Keys typed quickly warp again before the first warp's motion arrives.
    if (warps_.size() == kWarpsRemembered) warps_.pop_front();
    // Remembered before the warp itself, so the entry exists when the resulting motion event is
    // handled. The oldest entry makes room when the list is full.
    warps_.push_back(to);
    sdl().WarpMouseInWindow(window_, to.first, to.second);
}

bool SdlBackend::isOwnWarp(int x, int y) {
    for (auto it = warps_.begin(); it != warps_.end(); ++it) {
        if (it->first != x || it->second != y) continue;
        // Each remembered warp excuses one motion event. A later move by the user to the same
        // point therefore counts, unless another warp to it is still waiting.
        warps_.erase(warps_.begin(), it + 1);   // the warps before it have arrived, or never will
        return true;
    }
    return false;
}

void SdlBackend::takeEvents(Platform& platform, double waitSeconds) {
    SDL_Event e;
    bool any = false;
    // Events already queued are handled without waiting. The wait below happens only when there
    // were none, so input is never held up by it.
    while (sdl().PollEvent(&e)) {
        handle(platform, e);
        any = true;
    }
    if (!any && waitSeconds > 0) {
        // Rounded up, because a wait of 0.4 ms would otherwise become 0 and turn the caller's loop
        // into a busy one.
        if (sdl().WaitEventTimeout(&e, static_cast<int>(std::ceil(waitSeconds * 1000)))) {
            handle(platform, e);
            while (sdl().PollEvent(&e)) handle(platform, e);
        }
    }
    // The queue is empty now, so a keypad key still waiting has no digit behind it and is
    // delivered.
    flushKeypad(platform);
}

void SdlBackend::pump(Platform& platform, double waitSeconds) {
    // A caller that is ready to wait sees the frame at once. A mere poll may leave a change for a
    // while, so a program that polls while drawing does not present at each call.
    presentIfChanged(platform, waitSeconds > 0);
    takeEvents(platform, waitSeconds);
    // An event just handled may have uncovered or resized the window, which must be redrawn before
    // returning.
    if (forcePresent_) presentIfChanged(platform, true);
}

void SdlBackend::sleep(Platform& platform, double secondsToWait) {
    presentIfChanged(platform, true);
    // The deadline is fixed once, so handling events does not lengthen the sleep, and an event
    // does not end it early. A negative time counts as zero.
    const double deadline = seconds() + std::max(0.0, secondsToWait);
    SDL_Event e;
    for (;;) {
        while (sdl().PollEvent(&e)) handle(platform, e);
        flushKeypad(platform);
        if (forcePresent_) presentIfChanged(platform, true);
        const double left = deadline - seconds();
        if (left <= 0) break;
        // At least 1 ms is asked for, so a tiny remainder does not spin. Only one event is taken
        // here; the loop then drains the rest.
        if (sdl().WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(left * 1000))))) handle(platform, e);
    }
}

double SdlBackend::now() { return secondsSinceMidnight(); }

// --- presenting ---------------------------------------------------------------

void SdlBackend::presentIfChanged(Platform& platform, bool atOnce) {
    // `atOnce` skips only the delay for polls. An unchanged frame is still not presented unless
    // forcePresent_ is set.
    const Display& display = platform.display;
    const bool painted = platform.painted();
    if (painted != paintedShown_) {
        // The other kind of frame is on the screen: whatever this one holds differs.
        differs_ = true;
        // The generation is set to a value the display is not expected to have and the pixel copy
        // is emptied, so a return to the framebuffer compares afresh.
        comparedGeneration_ = ~0ull;
        shownPixels_.clear();
    } else if (painted) {
        int w = 0, h = 0;
        sdl().GetRendererOutputSize(renderer_, &w, &h);
        const uint64_t key = platform.painter()->frameKey();
        // A painted frame is compared by its key and output size alone, without painting it. A
        // resize counts because the frame is painted at the output's exact size.
        if (key != shownKey_ || w != paintedW_ || h != paintedH_) differs_ = true;
    } else if (display.generation() != comparedGeneration_) {
        // An unchanged generation spares the comparison of all pixels. A changed one proves
        // nothing by itself: drawing that restores the old picture makes differs_ false again.
        comparedGeneration_ = display.generation();
        differs_ = display.pixels() != shownPixels_;
        // The pixels are colour indices, so a palette change alters the picture without touching
        // them and the colours are compared too.
        for (int i = 0; !differs_ && i < display.colourCount(); ++i) {
            differs_ = i >= static_cast<int>(shownColours_.size()) || shownColours_[i] != display.rgb(static_cast<uint8_t>(i));
        }
    }
    if (!differs_ && !forcePresent_) {
        differentSince_ = -1;
        return;
    }
    if (!atOnce && !forcePresent_) {
        const double t = seconds();
        // The clock starts at the first poll that sees a difference. If that is at 5.00 s, polls
        // before 5.10 s return and the next one presents, even if drawing goes on.
        if (differentSince_ < 0) differentSince_ = t;
        if (t - differentSince_ < kPollPresentDelay) return;
    }
    if (painted) presentPainted(*platform.painter());
    else present(display);
}

SdlBackend::Rect SdlBackend::frameRect(int frameW, int frameH) const {
    int w = 0, h = 0;
    sdl().GetRendererOutputSize(renderer_, &w, &h);
    return fitFrame(w, h, frameW, frameH);
}

void SdlBackend::render() {
    // Clearing to black first fills the borders around a framebuffer picture that does not cover
    // the window.
    sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl().RenderClear(renderer_);
    if (paintedShown_) {
        // The painted texture has the size of the output and is drawn without a target rectangle;
        // the framebuffer is scaled into its fitted one.
        if (paintedTexture_) sdl().RenderCopy(renderer_, paintedTexture_, nullptr, nullptr);
    } else if (texture_) {
        const Rect f = frameRect(textureW_, textureH_);
        SDL_Rect dst{f.x, f.y, f.w, f.h};
        sdl().RenderCopy(renderer_, texture_, nullptr, &dst);
    }
}

void SdlBackend::present(const Display& display) {
    // The texture is kept between frames and made again only when a screen mode changes the size.
    if (!texture_ || textureW_ != display.width() || textureH_ != display.height()) {
        if (texture_) sdl().DestroyTexture(texture_);
        texture_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     display.width(), display.height());
        textureW_ = display.width();
        textureH_ = display.height();
    }
    shownColours_.assign(display.colourCount(), 0);
    for (int i = 0; i < display.colourCount(); ++i) shownColours_[i] = display.rgb(static_cast<uint8_t>(i));
    // These copies are what the next presentIfChanged compares with. They are taken even when no
    // texture could be made, so the same frame is not tried again at each poll.
    shownPixels_ = display.pixels();
    if (texture_) {
        void* target = nullptr;
        int pitch = 0;
        if (sdl().LockTexture(texture_, nullptr, &target, &pitch) == 0) {
            // The mask keeps an index inside the colour table, which relies on the number of
            // colours being a power of two: 16 colours give the mask 15.
            const int mask = display.colourCount() - 1;
            for (int y = 0; y < textureH_; ++y) {
                // Rows are found through the pitch, which counts bytes and may exceed four times
                // the width.
                uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch);
                const uint8_t* src = shownPixels_.data() + static_cast<size_t>(y) * textureW_;
                for (int x = 0; x < textureW_; ++x) row[x] = 0xFF000000u | shownColours_[src[x] & mask];
            }
            sdl().UnlockTexture(texture_);
        }
    }
    paintedShown_ = false;
    finishPresent();
}

void SdlBackend::presentPainted(FramePainter& painter) {
    int w = 0, h = 0, windowW = 0, windowH = 0;
    sdl().GetRendererOutputSize(renderer_, &w, &h);
    sdl().GetWindowSize(window_, &windowW, &windowH);
    if (!paintedTexture_ || w != paintedW_ || h != paintedH_) {
        if (paintedTexture_) sdl().DestroyTexture(paintedTexture_);
        // An output of zero size, as a hidden window may have, gets no texture; the bookkeeping
        // below still runs, so the frame counts as shown.
        paintedTexture_ = w > 0 && h > 0 ? sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                                              SDL_TEXTUREACCESS_STREAMING, w, h)
                                         : nullptr;
        paintedW_ = w;
        paintedH_ = h;
    }
    // The key first: a change while painting shows in the next frame.
    shownKey_ = painter.frameKey();
    if (paintedTexture_) {
        void* target = nullptr;
        int pitch = 0;
        if (sdl().LockTexture(paintedTexture_, nullptr, &target, &pitch) == 0) {
            // Device pixels per window point, so the painter can keep its lines and text at a
            // readable size on a dense screen.
            const double deviceScale = windowW > 0 ? double(w) / windowW : 1.0;
            painter.paintFrame(static_cast<uint32_t*>(target), w, h, pitch, deviceScale);
            sdl().UnlockTexture(paintedTexture_);
        }
    }
    paintedShown_ = true;
    finishPresent();
}

void SdlBackend::finishPresent() {
    // Both kinds of frame end here, with paintedShown_ already set, because render() chooses the
    // texture by it. Afterwards no difference is pending and the delay for polls starts over.
    render();
    sdl().RenderPresent(renderer_);
    ++presents_;
    differs_ = false;
    forcePresent_ = false;
    differentSince_ = -1;
}

bool SdlBackend::readWindowPixels(std::vector<uint32_t>& pixels, int& width, int& height, Rect& frame) {
    // After a present the back buffer's contents are undefined, so the frame is drawn again from
    // its texture and read before the next present.
    render();
    sdl().GetRendererOutputSize(renderer_, &width, &height);
    frame = frameRect(textureW_, textureH_);
    pixels.assign(static_cast<size_t>(width) * height, 0);
    const bool ok = sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                         width * static_cast<int>(sizeof(uint32_t))) == 0;
    sdl().RenderPresent(renderer_);
    // The alpha byte is removed, which leaves 0xRRGGBB. This also runs when the read failed; the
    // result then tells the caller not to use the pixels.
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return ok;
}

// --- speaker ------------------------------------------------------------------

void SdlBackend::openAudio() {
    // Set before the attempt, so a machine without sound is asked once and not at each tone.
    audioTried_ = true;
    std::string why;
    {
        // The block ends the hush before the message below, which would otherwise go to /dev/null
        // too.
        const HushedStandardError hushed;
        if (sdl().InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = kAudioRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            audioDevice_ = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (!audioDevice_) why = sdl().GetError();
    }
    if (audioDevice_) {
        // SDL opens a device paused; queued samples would stay silent without this.
        sdl().PauseAudioDevice(audioDevice_, 0);
    } else if (verbose_) {
        std::fprintf(stderr, "%s: no sound device (%s); the tones are silent\n", program_.c_str(), why.c_str());
    }
}

void SdlBackend::tone(int hz, double ticks) {
    if (!audioTried_) openAudio();
    // Written as !(ticks > 0) so that a NaN is turned away as well as zero and negative lengths.
    if (!audioDevice_ || hz <= 0 || !(ticks > 0)) return;
    // A square wave, as the PC speaker makes; without a sound device the
    // tone is only recorded by the platform.
    const int count = static_cast<int>(std::min(10.0, ticks / kTicksPerSecond) * kAudioRate);
    // 18.2 ticks are one second, or 44100 samples. The limit of ten seconds bounds the memory for
    // a very long tone.
    std::vector<int16_t> samples(static_cast<size_t>(count));
    const double halfPeriod = kAudioRate / (2.0 * hz);
    // At 441 Hz half a period is 50 samples: 0 to 49 are high, 50 to 99 low. Dividing each index
    // by the exact half period keeps rounding errors from adding up.
    for (int i = 0; i < count; ++i) samples[i] = (static_cast<long>(i / halfPeriod) % 2) ? -6000 : 6000;
    // SDL copies the samples and returns at once, so a tone plays after those already queued while
    // the program goes on.
    sdl().QueueAudio(audioDevice_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

void SdlBackend::setTitle(const std::string& title) {
    if (window_) sdl().SetWindowTitle(window_, title.c_str());
}

std::unique_ptr<Backend> makeSdlBackend(const std::string& title, bool verbose) {
    return std::make_unique<SdlBackend>(title, verbose);
}

}  // namespace zeb
