// Where the framebuffer is shown in a window. Every framebuffer pixel becomes
// a block of whole device pixels, sx across and sy down, so that every line
// of the drawing keeps one thickness. The factors are the largest that fit
// the window with the picture's shape nearest to the 4:3 of the monitor the
// frame was made for.
#pragma once

namespace zeb {

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The picture's place in a window of `windowW` x `windowH` device pixels,
// centred. A window too small for the frame at 1x1 gets the frame shrunk
// to the largest 4:3 picture that fits instead.
FrameRect fitFrame(int windowW, int windowH, int frameW, int frameH);

}  // namespace zeb
