// The presentation hook: a program that draws its own frame at the window's
// native resolution (the editor's modern view) instead of the display's
// framebuffer. The window back end asks it for the frame whenever the frame
// may have changed; headless screenshots go through the same painting.
#pragma once

#include <cstdint>

namespace zeb {

// Where the framebuffer's pixels lie in the window: device pixels of its
// top left corner, and device pixels per framebuffer pixel.
struct FramePlacement {
    double left = 0, top = 0, scaleX = 1, scaleY = 1;
};

class FramePainter {
public:
    virtual ~FramePainter() = default;
    // True while the frame to show is the painter's; false: the framebuffer.
    virtual bool paintsFrame() = 0;
    // A summary of everything the frame shows: while it and the size stay the
    // same, the frame on the screen is still right and nothing is painted.
    virtual uint64_t frameKey() = 0;
    // Paints `width` x `height` device pixels, 0x00RRGGBB, rows `stride`
    // bytes apart; `deviceScale` is device pixels per window point (2 on a
    // HiDPI screen).
    virtual void paintFrame(uint32_t* pixels, int width, int height, int stride, double deviceScale) = 0;
    // Where the framebuffer's pixels lie in the painted frame of this size,
    // so that the pointer stands on the model point the painted frame shows.
    virtual FramePlacement framePlacement(int width, int height) = 0;
};

// The size a painted frame has where there is no window (headless screenshots).
inline constexpr int HeadlessFrameWidth = 1280;
inline constexpr int HeadlessFrameHeight = 960;

}  // namespace zeb
