// The window back end: the framebuffer shown in a resizable SDL window at
// whole factors per axis (platform/frame_fit.h), keys and mouse from SDL
// events, tones from SDL audio.
//
// Presenting is the expensive part, so a frame is presented only when its
// pixels differ from the frame last presented: at once when the program
// waits (a timed wait, or a wait for a key), and during bare key polls only
// when the difference has lasted 0.1 s. The editor's cursor blink (draw by
// exclusive-or, wait, erase, poll) then presents nothing while the user is
// idle: the frame seen in each wait is the one already on the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "platform/frame_fit.h"
#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zeb {

class SdlBackend : public Backend {
public:
    // Opens the window; throws ZebError (device fault) when it cannot.
    explicit SdlBackend(const std::string& title, bool verbose = false);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void pump(Platform& platform, double waitSeconds) override;
    double now() override;
    void sleep(Platform& platform, double seconds) override;
    void tone(int hz, double ticks) override;
    bool hasMouse() const override { return true; }
    int mouseButtons() const override { return 3; }
    bool hasPointer() const override { return true; }
    void warpPointer(double x, double y) override;
    void setTitle(const std::string& title) override;

    // Renders the last presented frame again and reads the window's pixels
    // (0xRRGGBB, row-major); `frame` receives the framebuffer picture's place.
    using Rect = FrameRect;
    bool readWindowPixels(std::vector<uint32_t>& pixels, int& width, int& height, Rect& frame);
    // Frames presented so far.
    uint64_t presentCount() const { return presents_; }

private:
    void handle(Platform& platform, const SDL_Event& event);
    void takeEvents(Platform& platform, double waitSeconds);
    void presentIfChanged(Platform& platform, bool atOnce);
    void present(const Display& display);
    // The painter's frame at the window's native resolution.
    void presentPainted(FramePainter& painter);
    void finishPresent();
    void render();
    // The place of a frame of this many pixels in the window.
    Rect frameRect(int frameW, int frameH) const;
    void openAudio();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;

    std::vector<uint8_t> shownPixels_;   // the frame on the screen, as indices
    std::vector<uint32_t> shownColours_;
    uint64_t comparedGeneration_ = ~0ull;
    bool differs_ = true;
    bool forcePresent_ = true;
    double differentSince_ = -1;
    uint64_t presents_ = 0;
    // The painted frame (the modern view): its texture of the renderer's
    // output size and the key of the frame it holds.
    SDL_Texture* paintedTexture_ = nullptr;
    int paintedW_ = 0, paintedH_ = 0;
    uint64_t shownKey_ = 0;
    bool paintedShown_ = false;

    void flushKeypad(Platform& platform);

    bool keyDownGaveKey_ = false;        // drop the text input that follows
    std::string keypadKey_;              // a keypad key waiting to see if text follows
    char keypadDigit_ = 0;
    // The pointer in device pixels, and where the classic frame lies.
    void pointerAt(Platform& platform, int xPoints, int yPoints);
    void placeFrame(Platform& platform);
    void countMotion(Platform& platform, int dx, int dy);   // the driver's motion counts
    double mickeyX_ = 0, mickeyY_ = 0;   // fractions of mouse counts
    double pixelsPerPoint() const;
    // The window reports each warp as a motion too; those are not the user's.
    bool isOwnWarp(int xPoints, int yPoints);
    static constexpr size_t kWarpsRemembered = 16;
    std::deque<std::pair<int, int>> warps_;   // warps whose motion is still to come, window points

    unsigned audioDevice_ = 0;
    bool audioTried_ = false;
    bool verbose_ = false;
    std::string program_;  // the title in lower case, for the sound line
};

}  // namespace zeb
