// The editor's modern view: the presentation hook that paints the drawing
// with the canvas renderer (the figure zebfig prints, at the window's native
// resolution), the text screens and the message line in crisp type, and the
// overlays from the editor's state on top. The classic view is the display's
// framebuffer, which the editor keeps drawing in either view; F5 switches.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/canvas_renderer.h"
#include "canvas/overlays.h"
#include "core/model.h"
#include "platform/frame_painter.h"

namespace zeb {

class Editor;

// What the modern view draws on top of the drawing: the cursor, the wire
// being drawn, the translate and copy box.
Overlays editorOverlays(const Editor& ed);

class ModernView : public FramePainter {
public:
    explicit ModernView(Editor& ed) : ed_(ed) {}

    // The modern view paints while it is on and the screen shows the drawing
    // or a text screen; other graphics screens (V's plots) stay the framebuffer's.
    bool paintsFrame() override;
    uint64_t frameKey() override;
    void paintFrame(uint32_t* pixels, int width, int height, int stride, double deviceScale) override;
    // The classic frame's mapping expressed in the canvas: the pointer then
    // finds, through the framebuffer's pixels, the model point under it here.
    FramePlacement framePlacement(int width, int height) override;

    const CanvasRenderer& renderer() const { return renderer_; }

private:
    // Builds the figure again when the model changed since it was built.
    void refreshFigure();
    // The canvas view for a frame of this size: the editor's view fitted when
    // M or C changed it (or at the first frame), else the same scale and centre.
    void fitCanvas(int width, int height);

    Editor& ed_;
    CanvasRenderer renderer_;
    bool built_ = false;
    std::vector<Element> figureItems_;
    std::vector<Link> figureLinks_;
    bool figureBlockTexts_ = true;
    uint64_t checkedGeneration_ = ~0ull;
    uint64_t figureVersion_ = 0;
    float fittedM_ = 0;
    int fittedCx_ = 0, fittedCy_ = 0;
};

}  // namespace zeb
