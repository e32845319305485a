// The editor's modern view as the window back end sees it: when it paints,
// when its frame changes (and when it does not, so an idle editor presents
// nothing), the figure following the model, and the pointer's mapping
// through the painted frame.
#include "editor/modern_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/editor/harness.h"

namespace zeb::test {
namespace {

TEST(ModernView, PaintsTheDrawingAndTextScreensButNotTheCommandsOwnGraphics) {
    Harness h;
    h.run();
    ModernView view(h.editor);
    EXPECT_FALSE(view.paintsFrame()) << "off unless asked for";
    h.state().modernView = true;
    EXPECT_TRUE(view.paintsFrame());
    // A graphics screen of a command's own (V's plots) is the framebuffer's.
    h.editor.graphicsScreen();
    EXPECT_FALSE(view.paintsFrame());
    h.editor.textScreen();
    EXPECT_TRUE(view.paintsFrame());
    h.editor.backToGraphics();
    EXPECT_TRUE(view.paintsFrame());
}

// The element numbers and contacts ("e", "n", "?") are drawn over the
// classic frame: the window shows it until the next redraw ("r").
TEST(ModernView, TheNumberOverlaysShowTheClassicFrameUntilTheNextRedraw) {
    for (const char* key : {"e", "n", "N", "?"}) {
        SCOPED_TRACE(key);
        Harness h;
        h.at(0, 0).type("b");
        h.run();
        h.state().modernView = true;
        ModernView view(h.editor);
        ASSERT_TRUE(view.paintsFrame());
        h.type(key);
        h.run();
        EXPECT_FALSE(view.paintsFrame());
        h.type("r");
        h.run();
        EXPECT_TRUE(view.paintsFrame());
    }
}

TEST(ModernView, TheFrameKeyChangesWithWhatTheFrameShowsAndOnlyThen) {
    Harness h;
    h.run();
    h.state().modernView = true;
    ModernView view(h.editor);
    const uint64_t idle = view.frameKey();
    // The classic cursor's blink changes the framebuffer, not the frame.
    h.editor.drawCursor();
    h.editor.drawCursor();
    EXPECT_EQ(view.frameKey(), idle);

    h.state().cursorX += 8;
    const uint64_t moved = view.frameKey();
    EXPECT_NE(moved, idle) << "the cursor moved";

    h.at(h.state().cursorX, h.state().cursorY).type("I");
    h.run();
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_NE(view.frameKey(), moved) << "an input was placed";

    const uint64_t placed = view.frameKey();
    h.platform.locate(1, 1);
    h.platform.print("a message");
    EXPECT_NE(view.frameKey(), placed) << "the message line changed";
}

TEST(ModernView, TheFigureFollowsTheModel) {
    Harness h;
    h.at(0, 0).type("I");
    h.run();
    h.state().modernView = true;
    ModernView view(h.editor);
    (void)view.frameKey();
    EXPECT_EQ(view.renderer().figure().connectors.size(), 1u);
    h.at(40, 0).type("o");
    h.run();
    (void)view.frameKey();
    EXPECT_EQ(view.renderer().figure().connectors.size(), 2u);
}

TEST(ModernView, OTurnsTheBlocksTextsOffAndOnAgain) {
    Harness h;
    h.at(0, 0).type("b");
    h.run();
    h.item(1).itemtxt = "G";
    h.state().modernView = true;
    ModernView view(h.editor);
    auto blockTexts = [&] {
        (void)view.frameKey();
        size_t n = 0;
        for (const FigureText& t : view.renderer().figure().texts)
            n += t.role == TextRole::BlockTitle || t.role == TextRole::BlockFraction;
        return n;
    };
    ASSERT_EQ(blockTexts(), 1u);
    h.type("O");
    h.run();
    EXPECT_EQ(blockTexts(), 0u);
    h.type("O");
    h.run();
    EXPECT_EQ(blockTexts(), 1u);
}

// The pointer over the painted frame: the framebuffer pixel the placement
// finds under a device pixel is the pixel of the model point the canvas
// shows there, whatever the window's shape.
TEST(ModernView, ThePointerFindsTheModelPointThePaintedFrameShows) {
    Harness h;
    h.run();
    h.state().modernView = true;
    ModernView view(h.editor);
    const Display& d = h.platform.display;
    double unitX = 0, unitY = 0, x0 = 0, y0 = 0;
    d.toLogical(0, 0, x0, y0);
    d.toLogical(1, 1, unitX, unitY);
    const double pixelX = std::abs(unitX - x0), pixelY = std::abs(unitY - y0);  // model units a pixel
    for (const auto& [w, hgt] : {std::pair{1280, 960}, std::pair{1600, 500}, std::pair{600, 1400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        const FramePlacement f = view.framePlacement(w, hgt);
        MouseState& m = h.platform.mouse;
        m.frame = f;
        for (const Point p : {Point{0, 0}, Point{-64, 0}, Point{48, -32}, Point{100, 70}}) {
            const Point device = toDevice(h.state().canvas, p);
            m.movePointer(device.x, device.y);
            double x = 0, y = 0;
            d.toLogical(int(std::floor(m.frameX())), int(std::floor(m.frameY())), x, y);
            EXPECT_NEAR(x, p.x, pixelX + 1e-9) << p.x << "," << p.y;
            EXPECT_NEAR(y, p.y, pixelY + 1e-9) << p.x << "," << p.y;
        }
    }
}

TEST(ModernView, MagnifyingRefitsTheCanvasAndAResizeKeepsItsScale) {
    Harness h;
    h.run();
    h.state().modernView = true;
    ModernView view(h.editor);
    (void)view.framePlacement(1280, 960);
    const CanvasView fitted = h.state().canvas;
    (void)view.framePlacement(1600, 960);
    EXPECT_EQ(h.state().canvas.pixelsPerUnit, fitted.pixelsPerUnit) << "a resize shows more, not larger";
    EXPECT_EQ(h.state().canvas.width, 1600);
    h.editor.view.m *= 2;
    setView(h.editor.view, h.platform.display);
    (void)view.framePlacement(1600, 960);
    EXPECT_NEAR(h.state().canvas.pixelsPerUnit, 2 * fitted.pixelsPerUnit, 0.25 * fitted.pixelsPerUnit)
        << "M's magnification";
}

}  // namespace
}  // namespace zeb::test
