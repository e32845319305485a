// The mouse where the pointer is: the cursor on the model point under the
// pointer, the pointer following key moves, clicks at the pointer, a drag
// that moves an element, a dragged selection for D, Del, Y and t, Esc, and
// the wheel's pan and zoom. Driven by the key scripts' pointer, press,
// release and wheel items on the headless back end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas_view.h"
#include "core/contacts.h"
#include "editor/commands.h"
#include "editor/modern_view.h"
#include "platform/headless/script.h"
#include "tests/editor/harness.h"
#include "tests/editor/session.h"

namespace zeb::test {
namespace {

// The frame pixel of a model point in the view the editor shows now.
std::pair<int, int> pixelOf(Harness& h, double x, double y) {
    int px = 0, py = 0;
    h.platform.display.toDevice(x, y, px, py);
    return {px, py};
}

std::pair<float, float> cursor(Harness& h) { return {h.state().cursorX, h.state().cursorY}; }

// A press at model point `from`, the pointer carried to `to` and let go there.
void drag(Harness& h, double fromX, double fromY, double toX, double toY) {
    h.pointerAt(fromX, fromY).press(MouseButton::Left);
    h.pointerAt((fromX + toX) / 2, (fromY + toY) / 2).pointerAt(toX, toY).release(MouseButton::Left);
}

TEST(PointerCursor, TheCursorGoesToTheSnappedModelPointUnderThePointer) {
    Harness h("-cg", true);
    h.run();
    // At the start view a frame pixel is about half a model unit: pixels
    // near a point of the half grid snap onto it, with the grid hidden onto
    // the quarter grid.
    struct Case {
        double x, y;           // model point under the pointer
        bool gridShown;
        float expectX, expectY;
    };
    const std::vector<Case> cases = {
        {40, 16, true, 40, 16},   {41.2, -6.8, true, 40, -8}, {42.2, 1.9, true, 44, 0},
        {41.2, -5.6, false, 42, -6}, {-100.6, 50.2, true, -100, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        if (h.editor.view.gridShown != c.gridShown) h.type("g").run();
        h.pointerAt(c.x, c.y).run();
        EXPECT_EQ(cursor(h), std::make_pair(c.expectX, c.expectY));
    }
}

TEST(PointerCursor, APointerBesideTheViewLeavesTheCursorOnItsEdge) {
    Harness h("-cg", true);
    h.run();
    h.pointer(0, 349).run();   // the frame's corner lies in the margin round the view
    EXPECT_EQ(cursor(h), std::make_pair(static_cast<float>(h.editor.view.left),
                                        static_cast<float>(h.editor.view.bottom)));
    EXPECT_EQ(h.editor.view.cx, 0) << "the view stays where it was";
}

TEST(PointerCursor, AKeyMoveTakesThePointerAlongAndAClickThenActsThere) {
    // The loop's block output at (16, 0): once the keys moved the cursor far
    // away, a double click at the pixel of that contact starts the wire there.
    Harness h("-cg", true);
    drawLoop(h);
    h.pointerAt(-100, 40).run();
    h.keys({"6", "6", "Up"}).run();
    EXPECT_EQ(cursor(h), std::make_pair(28.0f, 44.0f));
    const auto [px, py] = pixelOf(h, 28, 44);
    EXPECT_NEAR(h.platform.mouse.pointerX, px + 0.5, 1e-9) << "the pointer went with the cursor";
    EXPECT_NEAR(h.platform.mouse.pointerY, py + 0.5, 1e-9);
    h.pointerAt(16, 0).doubleClick(MouseButton::Left).run();
    ASSERT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.state().wireFrom, firstOfKind(h, KindBlock));
    EXPECT_EQ(std::make_pair(h.state().anchorX, h.state().anchorY), std::make_pair(16.0f, 0.0f));
}

// A press let go where it went down is the click the buttons always were:
// the same tables, tones and wire state as a click item.
// Moving the mouse while typing is what people do with a pointer: a key read
// in the pass that carries the cursor to the pointer (a window's events all
// come in one pump) still acts, at the pointer.
TEST(PointerCursor, AKeyTypedWhileThePointerMovesActsAtThePointer) {
    Harness h("-cg", true);
    h.pointerAt(0, 0).run();
    auto moveAndType = [&](double x, double y, const std::string& key) {
        const auto [px, py] = pixelOf(h, x, y);
        h.platform.mouse.movePointer(px + 0.5, py + 0.5);
        h.platform.keyboard.push(key);
        loopPass(h.editor);
        while (!h.platform.keyboard.empty()) loopPass(h.editor);
    };
    moveAndType(40, 16, "i");
    EXPECT_EQ(cursor(h), std::make_pair(40.0f, 16.0f));
    EXPECT_EQ(h.countKind(KindInput), 1) << "the key was dropped";
    moveAndType(-40, 0, extendedKey(scan::Right));
    EXPECT_EQ(cursor(h).second, 0.0f);
    EXPECT_GT(cursor(h).first, -40.0f) << "the arrow key after the pointer moved was dropped";
}

TEST(PointerCursor, APressWithoutMotionIsTheClick) {
    struct Case {
        const char* name;
        std::vector<std::string> before;   // keys first
    };
    const std::vector<Case> cases = {{"corner while routing", {"i"}}, {"beep outside a wire", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = [&](bool pressAndRelease) {
            Harness h("-cg", true);
            h.run();
            h.pointerAt(-40, 0);
            for (const std::string& k : c.before) h.key(k);
            h.pointerAt(0, 16);
            if (pressAndRelease)
                h.press(MouseButton::Left).release(MouseButton::Left);
            else
                h.click(MouseButton::Left);
            h.run();
            return std::make_tuple(h.countKind(KindCorner), h.countLinks(), h.toneCount(2000), h.state().wireInProgress,
                                   h.state().selection.active);
        };
        EXPECT_EQ(session(true), session(false));
    }
}

TEST(PointerDrag, DraggingABlockMovesItAsMDoesInOneUndoStep) {
    Session s("pointer_drag_block", "-cg", true);
    Harness& h = s.h;
    drawLoop(h);
    const std::string before = s.save();
    const int block = firstOfKind(h, KindBlock);
    // Taken by its box's corner, not its centre; carried 24 up.
    drag(h, 2, 3, 2, 27);
    h.run();
    EXPECT_EQ(h.item(block).itemx, 8);
    EXPECT_EQ(h.item(block).itemy, 24);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
    EXPECT_FALSE(h.state().selection.active);
    const std::string moved = s.save();
    EXPECT_NE(moved, before);
    h.key("\x1a").run();
    EXPECT_EQ(s.save(), before) << "one Ctrl-Z takes the whole drag back";
    h.key("\x19").run();
    EXPECT_EQ(s.save(), moved);
}

TEST(PointerDrag, ADragOntoOtherContactsIsRefusedAsMRefusesIt) {
    Harness h("-cg", true);
    drawLoop(h);
    const int block = firstOfKind(h, KindBlock);
    // The block's output would lie on the junction at (32, 0).
    drag(h, 8, 0, 24, 0);
    h.run();
    EXPECT_TRUE(h.shown("Cancelled. Contacts will overlap"));
    EXPECT_EQ(h.item(block).itemx, 8);
    EXPECT_EQ(h.item(block).itemy, 0);
}

TEST(PointerDrag, EscDuringADragLetsGo) {
    Harness h("-cg", true);
    drawLoop(h);
    const int block = firstOfKind(h, KindBlock);
    h.pointerAt(8, 0).press(MouseButton::Left).pointerAt(8, 40).key("Esc").release(MouseButton::Left).run();
    EXPECT_EQ(h.item(block).itemy, 0);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
    EXPECT_FALSE(h.state().selection.active);
}

TEST(PointerSelection, ADragOnEmptySpaceSelectsAndDDeletesWhatItHoldsUndoneByteForByte) {
    for (const char* deleteKey : {"D", "Del"}) {
        SCOPED_TRACE(deleteKey);
        Session s(std::string("pointer_select_") + deleteKey, "-cg", true);
        Harness& h = s.h;
        drawLoop(h);
        const std::string before = s.save();
        const int elements = h.countKind(KindBlock) + h.countKind(KindSummer);
        drag(h, -4, 12, 20, -12);   // round the block alone
        h.run();
        ASSERT_TRUE(h.state().selection.active);
        EXPECT_EQ(h.state().selection.x1, -4.0f);
        EXPECT_EQ(h.state().selection.y2, 12.0f);
        h.key(keyNamed(deleteKey)).run();
        EXPECT_EQ(h.countKind(KindBlock), 0);
        EXPECT_EQ(h.countKind(KindBlock) + h.countKind(KindSummer), elements - 1) << "the summer outside stays";
        EXPECT_FALSE(h.state().selection.active);
        h.key("\x1a").run();
        EXPECT_EQ(s.save(), before);
    }
}

// The modern view draws the selection and a box round each element that D,
// Y and t would take.
TEST(PointerSelection, TheOverlaysShowTheRectangleAndWhatItHolds) {
    Harness h("-cg", true);
    drawLoop(h);
    drag(h, -44, 12, 20, -12);   // summer and block
    h.run();
    const Overlays o = editorOverlays(h.editor);
    ASSERT_TRUE(o.selection.has_value());
    EXPECT_EQ(std::make_tuple(o.selection->x1, o.selection->y1, o.selection->x2, o.selection->y2),
              std::make_tuple(-44.0, -12.0, 20.0, 12.0));
    ASSERT_EQ(o.selected.size(), 2u);
    EXPECT_EQ(std::make_tuple(o.selected[0].x1, o.selected[0].y1, o.selected[0].x2, o.selected[0].y2),
              std::make_tuple(-36.0, -4.0, -28.0, 4.0)) << "the summer";
    EXPECT_EQ(std::make_tuple(o.selected[1].x1, o.selected[1].y1, o.selected[1].x2, o.selected[1].y2),
              std::make_tuple(0.0, -5.0, 16.0, 5.0)) << "the block";
    h.key("Esc").run();
    EXPECT_FALSE(editorOverlays(h.editor).selection.has_value());
    EXPECT_TRUE(editorOverlays(h.editor).selected.empty());
}

TEST(PointerSelection, EscClearsTheSelectionAndDThenActsAtTheCursorAgain) {
    Harness h("-cg", true);
    drawLoop(h);
    drag(h, -44, 12, 20, -12);   // summer and block
    h.run();
    ASSERT_TRUE(h.state().selection.active);
    h.key("Esc").run();
    EXPECT_FALSE(h.state().selection.active);
    EXPECT_FALSE(h.shown("Cancelled")) << "Esc only let go of the selection";
    h.pointerAt(-32, 0).key("D").run();
    EXPECT_EQ(h.countKind(KindSummer), 0);
    EXPECT_EQ(h.countKind(KindBlock), 1);
}

// A selection belongs to the model it was dragged over: a model loaded (L)
// or cleared (K) in its place drops it, so a later D deletes at the cursor,
// not every element of the new model that lies where the old rectangle was.
TEST(PointerSelection, LoadingOrClearingTheModelDropsTheSelection) {
    for (const char* command : {"L", "K"}) {
        SCOPED_TRACE(command);
        Session s(std::string("pointer_select_replaced_") + command, "-cg", true);
        Harness& h = s.h;
        drawLoop(h);
        s.save();
        drag(h, -60, 20, 60, -20);   // round the whole loop
        h.run();
        ASSERT_TRUE(h.state().selection.active);
        if (std::string(command) == "L") {
            h.type("L").type("s1\r").type("y");
        } else {
            h.type("K").type("y");
        }
        h.run();
        EXPECT_FALSE(h.state().selection.active);
        EXPECT_FALSE(editorOverlays(h.editor).selection.has_value());
        const int elements = h.countKind(KindBlock) + h.countKind(KindSummer);
        if (std::string(command) == "L") {
            ASSERT_EQ(elements, 2) << "the loop is loaded again";
        }
        h.pointerAt(60, 60).key("D").run();   // nothing there
        EXPECT_EQ(h.countKind(KindBlock) + h.countKind(KindSummer), elements);
    }
}

TEST(PointerSelection, TMovesAndYCopiesTheSelection) {
    struct Case {
        const char* key;
        int blocks;      // afterwards
        int movedBlockY; // the first block's centre
    };
    // "t" puts the area's corner on the grid point nearest the cursor (16,
    // -64): 52 down. "Y" moves its copy by whole grid steps: 48 down.
    for (const Case& c : {Case{"t", 1, -52}, Case{"Y", 2, 0}}) {
        SCOPED_TRACE(c.key);
        Harness h("-cg", true);
        drawLoop(h);
        drag(h, -4, 12, 20, -12);
        h.run();
        // The cursor goes to the selection's lower right corner (20, -12);
        // the area follows the pointer from there, a left click places it.
        h.type(c.key).pointerAt(20, -60).click(MouseButton::Left);
        if (std::string(c.key) == "t") h.key("Esc");
        h.run();
        EXPECT_EQ(h.countKind(KindBlock), c.blocks);
        EXPECT_EQ(h.item(firstOfKind(h, KindBlock)).itemy, c.movedBlockY);
        if (c.blocks == 2) {
            int copy = 0;
            for (int i = firstOfKind(h, KindBlock) + 1; i <= h.model.modsize(); ++i)
                if (h.item(i).itemt == KindBlock) copy = i;
            ASSERT_NE(copy, 0);
            EXPECT_EQ(h.item(copy).itemy, -48);
        }
        EXPECT_FALSE(h.state().selection.active);
    }
}

TEST(PointerWheel, CtrlWheelZoomsAboutThePointerAndTheWheelPans) {
    Harness h("-cg", true);
    h.run();
    h.pointerAt(64, 40).wheel(0, 1, WheelCtrl).run();
    EXPECT_EQ(h.editor.view.m, 2.0f);
    // The point under the pointer stays there, to the grid the centre keeps.
    double x = 0, y = 0;
    const auto [px, py] = std::make_pair(h.platform.mouse.frameX(), h.platform.mouse.frameY());
    h.platform.display.toLogical(static_cast<int>(px), static_cast<int>(py), x, y);
    EXPECT_NEAR(x, 64, 4.5);
    EXPECT_NEAR(y, 40, 4.5);
    EXPECT_EQ(std::make_pair(h.editor.view.cx, h.editor.view.cy), std::make_pair(32, 16));
    EXPECT_EQ(cursor(h), std::make_pair(static_cast<float>(4 * std::ceil(x / 4 - 0.5)),
                                        static_cast<float>(4 * std::ceil(y / 4 - 0.5))))
        << "the cursor stays under the pointer";

    h.wheel(0, -1, WheelCtrl).run();
    EXPECT_EQ(h.editor.view.m, 1.0f);

    const View start = h.editor.view;
    const int step = 3 * start.g;   // an eighth of the view's 208 units, to the grid
    struct Pan {
        int dx, dy, modifier;
        int expectCx, expectCy;
    };
    for (const Pan& p : {Pan{0, 1, 0, start.cx, start.cy + step}, Pan{0, -2, 0, start.cx, start.cy - step},
                         Pan{0, 1, WheelShift, start.cx - step, start.cy - step}, Pan{1, 0, 0, start.cx, start.cy - step}}) {
        h.wheel(p.dx, p.dy, p.modifier).run();
        EXPECT_EQ(std::make_pair(h.editor.view.cx, h.editor.view.cy), std::make_pair(p.expectCx, p.expectCy));
    }
}

TEST(PointerScript, TheNewItemsParseAndBadOnesNameTheirLine) {
    const std::vector<ScriptItem> items = parseKeyScript("pointer 10 -3\nwheel 0 2 ctrl\nwheel 1 0\npress left\nrelease left\n");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, ScriptItem::Kind::Pointer);
    EXPECT_EQ(std::make_pair(items[0].dx, items[0].dy), std::make_pair(10, -3));
    EXPECT_EQ(items[1].kind, ScriptItem::Kind::Wheel);
    EXPECT_EQ(items[1].value, WheelCtrl);
    EXPECT_EQ(items[2].value, 0);
    EXPECT_EQ(items[3].kind, ScriptItem::Kind::Hold);
    EXPECT_EQ(items[4].kind, ScriptItem::Kind::Release);
    for (const char* bad : {"pointer 1", "pointer 1 2 3", "pointer a b", "pointer 200000 0", "wheel 1", "wheel 0 1 alt",
                            "wheel 0 5000", "press", "release both"}) {
        SCOPED_TRACE(bad);
        try {
            parseKeyScript(std::string("type a\n") + bad + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace zeb::test

namespace zeb::test {
namespace {

// The modern view: the pointer's device pixel is read through the canvas, so
// it reaches all the canvas shows, beyond the classic view's rectangle too.
TEST(PointerModernView, ThePointerReadsTheCanvasAndReachesAllItShows) {
    Harness h("-cg", true);
    h.run();
    ModernView painter(h.editor);
    h.platform.setPainter(&painter);
    h.state().modernView = true;
    (void)painter.framePlacement(HeadlessFrameWidth, HeadlessFrameHeight);
    auto pixel = [&](double x, double y) {
        const Point p = toDevice(h.state().canvas, {x, y});
        return std::make_pair(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    const auto [ax, ay] = pixel(41.3, -22.6);
    h.pointer(ax, ay).run();
    EXPECT_EQ(cursor(h), std::make_pair(40.0f, -24.0f));

    // Keys take the pointer along, to the cursor's device pixel.
    h.key("Right").run();
    const Point warped = toDevice(h.state().canvas, {44, -24});
    EXPECT_NEAR(h.platform.mouse.pointerX, warped.x, 1e-9);
    EXPECT_NEAR(h.platform.mouse.pointerY, warped.y, 1e-9);

    // The canvas shows more than the view rectangle (the window is taller
    // than the rectangle with its margins): the pointer reaches it, and the
    // cursor there is in sight, so the view stays.
    const Point corner = toModel(h.state().canvas, {0, 0});
    const double above = h.editor.view.top + 8;
    ASSERT_GT(corner.y, above);
    const auto [bx, by] = pixel(0, above);
    h.pointer(bx, by).run();
    EXPECT_EQ(cursor(h), std::make_pair(0.0f, static_cast<float>(above)));
    EXPECT_EQ(h.editor.view.cy, 0);
    h.platform.setPainter(nullptr);
}

}  // namespace
}  // namespace zeb::test
