// Square wires: moves keep the wires at the moved elements horizontal and
// vertical. The cases are small diagrams written into the tables; each wire
// is read back as the path from its source through its corners to its sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "editor/help.h"
#include "editor/square_wires.h"
#include "present/contacts.h"
#include "tests/common/case_names.h"
#include "tests/common/model_rows.h"
#include "tests/editor/session.h"

namespace zeb::test {
namespace {

using testkit::putElement;
using testkit::putLink;
using zeb::testkit::PrintTo;

bool cornerLike(const Model& m, int e) {
    return m.item(e).itemt == KindCorner || m.item(e).itemt == KindJunction;
}

std::string placeText(const Model& m, int e, int pin) {
    const auto at = pinPlace(m.item(e), pin);
    if (!at) return "(no pin)";
    return "(" + std::to_string(std::lround(at->x)) + "," + std::to_string(std::lround(at->y)) + ")";
}

// Every wire as "(x,y) (x,y) ...": from its source through its corners to
// its sink, by the link row that ends at the sink; a leading "-" when every
// piece is sign-inverted, "?" when the pieces disagree.
std::vector<std::string> wirePaths(const Model& m) {
    std::vector<std::string> paths;
    for (int k = 1; k <= m.heldLinks(); ++k) {
        const Link& last = m.link(k);
        if (last.linkfrom == 0 || cornerLike(m, last.linkto)) continue;
        std::string path = placeText(m, last.linkto, last.linktopin);
        const bool inverted = last.linkfrom < 0;
        bool signsAgree = true;
        int piece = k;
        for (int steps = 0; piece != 0 && steps <= m.modsize(); ++steps) {
            const Link& l = m.link(piece);
            const int from = std::abs(int{l.linkfrom});
            signsAgree = signsAgree && (l.linkfrom < 0) == inverted;
            path = placeText(m, from, l.linkfrompin) + " " + path;
            piece = 0;
            if (!cornerLike(m, from)) break;
            for (int j = 1; j <= m.heldLinks(); ++j)
                if (m.link(j).linkfrom != 0 && m.link(j).linkto == from) piece = j;
        }
        paths.push_back((signsAgree ? (inverted ? "-" : "") : "?") + path);
    }
    return paths;
}

int block(Model& m, int e, int x, int y, int d = East) {
    putElement(m, e, KindBlock, x, y, 8, 5, d);
    return e;
}
int corner(Model& m, int e, int x, int y) {
    putElement(m, e, KindCorner, x, y, 0, 0, East);
    return e;
}
int connector(Model& m, int e, int kind, int x, int y) {
    putElement(m, e, kind, x, y, 0, 0, East);
    return e;
}

// A block at (0, 0) wired from its output (8, 0) into a block at (48, 0),
// whose input is at (40, 0).
void straightPair(Model& m) {
    block(m, 1, 0, 0);
    block(m, 2, 48, 0);
    putLink(m, 1, 1, 1, 2, 2);
}

// The block's output runs right to a corner at (40, 0), then down to an
// output at (40, -40).
void elbow(Model& m) {
    block(m, 1, 0, 0);
    corner(m, 2, 40, 0);
    connector(m, 3, KindOutput, 40, -40);
    putLink(m, 1, 1, 1, 2, 1);
    putLink(m, 2, 2, 1, 3, 1);
}

struct MoveCase {
    const char* name;
    std::function<void(Model&)> build;
    std::vector<int> moved;
    int dx, dy;
    std::vector<std::string> paths;  // after the move
};

class SquareWiresCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SquareWiresCases, WiresAfterTheMove) {
    const MoveCase& c = GetParam();
    Model m(100);
    c.build(m);
    for (int e : c.moved) {
        m.item(e).itemx = static_cast<int16_t>(m.item(e).itemx + c.dx);
        m.item(e).itemy = static_cast<int16_t>(m.item(e).itemy + c.dy);
    }
    ASSERT_EQ(squareWires(m, c.moved, c.dx, c.dy), Squaring::Done);
    EXPECT_EQ(wirePaths(m), c.paths);
}

INSTANTIATE_TEST_SUITE_P(
    Move, SquareWiresCases,
    ::testing::Values(
        // A straight wire between two pins steps halfway, so that both pins
        // keep a horizontal wire.
        MoveCase{"HorizontalWireSteps", straightPair, {1}, 0, 8, {"(8,8) (24,8) (24,0) (40,0)"}},
        MoveCase{"MoveAlongTheWireChangesNothing", straightPair, {1}, 8, 0, {"(16,0) (40,0)"}},
        // Blocks facing South: output below, input above, the wire vertical.
        MoveCase{"VerticalWireOfBlocksFacingSouth",
                 [](Model& m) {
                     block(m, 1, 0, 0, South);
                     block(m, 2, 0, -40, South);
                     putLink(m, 1, 1, 1, 2, 2);
                 },
                 {1}, 8, 0, {"(8,-5) (8,-20) (0,-20) (0,-35)"}},
        // Blocks facing West: the moved block's output is on its left.
        MoveCase{"BlocksFacingWest",
                 [](Model& m) {
                     block(m, 1, 48, 0, West);
                     block(m, 2, 0, 0, West);
                     putLink(m, 1, 1, 1, 2, 2);
                 },
                 {1}, 0, -8, {"(40,-8) (24,-8) (24,0) (8,0)"}},
        // The corner slides along the vertical segment beyond it.
        MoveCase{"ElbowCornerSlides", elbow, {1}, 0, 8, {"(8,8) (40,8) (40,-40)"}},
        MoveCase{"ElbowMovedAslant", elbow, {1}, 8, 8, {"(16,8) (40,8) (40,-40)"}},
        // Moving the corner itself sideways steps the vertical segment.
        MoveCase{"MovedCornerStepsTheSegmentBeyond", elbow, {2}, 8, 0,
                 {"(8,0) (48,0) (48,-20) (40,-20) (40,-40)"}},
        // Only the first corner of a chain moves; the second stays.
        MoveCase{"ChainOfCorners",
                 [](Model& m) {
                     elbow(m);
                     corner(m, 3, 40, -40);
                     connector(m, 4, KindOutput, 80, -40);
                     putLink(m, 3, 3, 1, 4, 1);
                 },
                 {1}, 0, 8, {"(8,8) (40,8) (40,-40) (80,-40)"}},
        // A corner in a straight run that ends at a block stays; the step
        // comes between the moved block and it.
        MoveCase{"CornerInAStraightRunStays",
                 [](Model& m) {
                     block(m, 1, 0, 0);
                     corner(m, 2, 24, 0);
                     block(m, 3, 48, 0);
                     putLink(m, 1, 1, 1, 2, 1);
                     putLink(m, 2, 2, 1, 3, 2);
                 },
                 {1}, 0, 8, {"(8,8) (16,8) (16,0) (24,0) (40,0)"}},
        // A summer at (0, 0) with a wire at each pin, moved by (8, 8): the
        // left and right wires step across, the top one steps sideways, the
        // corner of the bottom one slides; the inverted input stays inverted
        // in every piece.
        MoveCase{"SummersFourPins",
                 [](Model& m) {
                     putElement(m, 1, KindSummer, 0, 0, 4, 4, East);
                     connector(m, 2, KindInput, -40, 0);
                     connector(m, 3, KindInput, 0, 40);
                     connector(m, 4, KindInput, -40, -40);
                     corner(m, 5, 0, -40);
                     connector(m, 6, KindOutput, 40, 0);
                     putLink(m, 1, -2, 1, 1, 3);
                     putLink(m, 2, 3, 1, 1, 2);
                     putLink(m, 3, 4, 1, 5, 1);
                     putLink(m, 4, 5, 1, 1, 4);
                     putLink(m, 5, 1, 1, 6, 1);
                 },
                 {1}, 8, 8,
                 {"-(-40,0) (-18,0) (-18,8) (4,8)", "(0,40) (0,26) (8,26) (8,12)",
                  "(-40,-40) (8,-40) (8,4)", "(12,8) (26,8) (26,0) (40,0)"}},
        // Both ends moved: the wire between them translates; the corner
        // after the second block slides with it.
        MoveCase{"TwoMovedElements",
                 [](Model& m) {
                     straightPair(m);
                     corner(m, 3, 96, 0);
                     connector(m, 4, KindOutput, 96, -40);
                     putLink(m, 2, 2, 1, 3, 1);
                     putLink(m, 3, 3, 1, 4, 1);
                 },
                 {1, 2}, 0, 8, {"(8,8) (40,8)", "(56,8) (96,8) (96,-40)"}},
        MoveCase{"SlantedWireLeftAlone",
                 [](Model& m) {
                     block(m, 1, 0, 0);
                     block(m, 2, 48, 16);
                     putLink(m, 1, 1, 1, 2, 2);
                 },
                 {1}, 0, 8, {"(8,8) (40,16)"}}),
    zeb::testkit::CaseName());

// When the corners a move needs do not fit, the tables stay exactly as they
// were. The pair's step needs two element rows, two link rows and two
// contact rows; the fillers take what is left of one table.
struct FullCase {
    const char* name;
    std::function<void(Model&)> fill;
    Squaring result;
};

class SquareWiresFull : public ::testing::TestWithParam<FullCase> {};

TEST_P(SquareWiresFull, RefusesWithoutChangingAnything) {
    const FullCase& c = GetParam();
    Model m(50);
    straightPair(m);
    c.fill(m);
    m.item(1).itemy = 8;
    const Model before = m;
    const Squaring result = squareWires(m, {1}, 0, 8);
    EXPECT_EQ(result, c.result);
    if (result == Squaring::Done) {
        EXPECT_EQ(wirePaths(m).front(), "(8,8) (24,8) (24,0) (40,0)");
    } else {
        EXPECT_EQ(m.items, before.items);
        EXPECT_EQ(m.links, before.links);
    }
}

// Summers from row 3 on: the pair's 4 contacts and 4 per summer; the
// derivation places an element only while at most 45 rows of the 54 are taken.
std::function<void(Model&)> summers(int count) {
    return [count](Model& m) {
        for (int i = 0; i < count; ++i) putElement(m, 3 + i, KindSummer, 100, 20 * i, 4, 4, East);
    };
}

// Link rows 2 to `last` taken by wires to a pin the block lacks (no wire to
// square); the last row of the table is never used.
std::function<void(Model&)> links(int last) {
    return [last](Model& m) {
        for (int k = 2; k <= last; ++k) putLink(m, k, 1, 1, 2, 9);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SquareWiresFull,
    ::testing::Values(
        FullCase{"ElementsFull",
                 [](Model& m) {
                     for (int e = 3; e <= 50; ++e) putElement(m, e, KindLabel, 0, 100);
                 },
                 Squaring::TablesFull},
        FullCase{"OneElementRowLeft",
                 [](Model& m) {
                     for (int e = 3; e <= 49; ++e) putElement(m, e, KindLabel, 0, 100);
                 },
                 Squaring::TablesFull},
        FullCase{"LinksFull", links(48), Squaring::TablesFull},
        FullCase{"TwoLinkRowsLeft", links(47), Squaring::Done},
        FullCase{"ContactsForOneCornerOnly", summers(10), Squaring::TablesFull},
        FullCase{"ContactsForBothCorners", summers(9), Squaring::Done}),
    zeb::testkit::CaseName());

// A summer near the right edge of the plane, its output wired down to a
// corner: the summer fits at its new place, the corner sliding with its output
// pin would not.
TEST(SquareWires, ACornerThatWouldLeaveThePlaneRefuses) {
    Model m(50);
    putElement(m, 1, KindSummer, 32767, 0, 4, 4, East);
    corner(m, 2, 32763, -40);
    connector(m, 3, KindOutput, 0, -40);
    putLink(m, 1, 1, 1, 2, 1);
    putLink(m, 2, 2, 1, 3, 1);
    const Model before = m;
    EXPECT_EQ(squareWires(m, {1}, 8, 0), Squaring::OutOfRange);
    EXPECT_EQ(m.items, before.items);
    EXPECT_EQ(m.links, before.links);
}

// --- in the editor ---------------------------------------------------------------

// Writes a diagram into the session's tables before the editor starts, as a
// load would leave them.
void start(Session& s, const std::function<void(Model&)>& build) {
    build(s.h.model);
    present(s.h.platform, deriveContacts(s.h.model));
    s.h.run();
}

TEST(SquareWiresKey, F6TogglesAndTheHelpSaysSo) {
    Harness h;
    EXPECT_FALSE(h.state().squareWires);  // the classic view's default
    h.key("F6");
    h.run();
    EXPECT_TRUE(h.state().squareWires);
    EXPECT_TRUE(h.shown("Square wires ON"));
    h.key("F6");
    h.run();
    EXPECT_FALSE(h.state().squareWires);
    EXPECT_TRUE(h.shown("Square wires OFF"));

    const std::vector<std::string>& help = pagedHelpText();
    const auto line = std::find_if(help.begin(), help.end(),
                                   [](const std::string& l) { return l.rfind(" F6 ", 0) == 0; });
    ASSERT_NE(line, help.end());
    EXPECT_NE(line->find("SQUARE WIRES"), std::string::npos);
}

// F5 takes square wires to the new view's default (on in the modern view)
// until F6 has chosen; from then on the view leaves it as chosen.
TEST(SquareWiresKey, TheDefaultFollowsTheViewUntilF6Chooses) {
    struct Press {
        const char* key;
        bool modern, square;
    };
    const Press presses[] = {
        {"F5", true, true}, {"F5", false, false}, {"F6", false, true}, {"F5", true, true}, {"F5", false, true},
    };
    Harness h;
    for (const Press& p : presses) {
        h.key(p.key);
        h.run();
        EXPECT_EQ(h.state().modernView, p.modern) << "after " << p.key;
        EXPECT_EQ(h.state().squareWires, p.square) << "after " << p.key;
    }
}

// "m" with square wires on moves the block up by two steps; the file keeps
// the step, undo gives back the file before the move in one step, redo the
// file after it.
TEST(SquareWiresKey, MoveIsOneUndoStepWithItsCorners) {
    Session s("square-move");
    start(s, straightPair);
    const std::string before = s.save();
    s.h.key("F6");
    s.h.at(0, 0).keys({"m", "Up", "Up", "Enter"});
    s.h.run();
    EXPECT_EQ(wirePaths(s.h.model), std::vector<std::string>{"(8,8) (24,8) (24,0) (40,0)"});
    const std::string after = s.save();
    EXPECT_NE(after, before);
    const size_t depth = s.h.editor.history.undoDepth();
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: move"));
    EXPECT_EQ(s.h.editor.history.undoDepth(), depth - 1);
    EXPECT_EQ(s.save(), before);
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.save(), after);
}

TEST(SquareWiresKey, OffTheWireSlantsAsBefore) {
    Session s("square-off");
    start(s, straightPair);
    s.h.at(0, 0).keys({"m", "Up", "Up", "Enter"});
    s.h.run();
    EXPECT_EQ(wirePaths(s.h.model), std::vector<std::string>{"(8,8) (40,0)"});
    EXPECT_EQ(s.h.countKind(KindCorner), 0);
}

// "t" of a rectangle around both blocks of the pair and the corner after
// them, moved right by one grid step: the wire between the blocks and the one
// to the corner translate, the corner's vertical segment down to the output
// outside steps. All of it is one translate step.
TEST(SquareWiresKey, TranslateMovesTheAreaAndStepsTheWiresLeavingIt) {
    Session s("square-translate");
    start(s, [](Model& m) {
        straightPair(m);
        corner(m, 3, 96, 0);
        connector(m, 4, KindOutput, 96, -40);
        putLink(m, 2, 2, 1, 3, 1);
        putLink(m, 3, 3, 1, 4, 1);
    });
    const std::string before = s.save();
    s.h.key("F6");
    // The box from (-16, 16) to (112, -8): 32 right of the start, and 24 more
    // steps of 4.
    s.h.at(-16, 16).type("t");
    for (int i = 0; i < 24; ++i) s.h.key("Right");
    s.h.keys({"Enter", "Right", "Right", "Enter", "Esc"});
    s.h.run();
    EXPECT_EQ(wirePaths(s.h.model),
              (std::vector<std::string>{"(16,0) (48,0)", "(64,0) (104,0) (104,-20) (96,-20) (96,-40)"}));
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: translate"));
    EXPECT_EQ(s.save(), before);
}

// Every wire piece of the model runs horizontally or vertically.
bool allSquare(const Model& m) {
    for (int k = 1; k <= m.heldLinks(); ++k) {
        const Link& l = m.link(k);
        if (l.linkfrom == 0) continue;
        const auto a = pinPlace(m.item(std::abs(int{l.linkfrom})), l.linkfrompin);
        const auto b = pinPlace(m.item(l.linkto), l.linktopin);
        if (!a || !b || (a->x != b->x && a->y != b->y)) return false;
    }
    return true;
}

// The mouse drag moves as "m" does: the example loop's block carried 24 up by
// a drag keeps the loop square, its input and output wires stepping halfway
// (the junction after it stays, on the straight run to the output).
TEST(SquareWiresKey, ADraggedBlockKeepsTheLoopSquare) {
    Session s("square-drag", "-cg", true);
    drawLoop(s.h);
    ASSERT_TRUE(allSquare(s.h.model));
    const int corners = s.h.countKind(KindCorner);
    s.h.key("F6");
    s.h.pointerAt(2, 3).press(MouseButton::Left);
    s.h.pointerAt(2, 15).pointerAt(2, 27).release(MouseButton::Left);
    s.h.run();
    EXPECT_EQ(s.h.item(firstOfKind(s.h, KindBlock)).itemy, 24);
    EXPECT_TRUE(allSquare(s.h.model));
    EXPECT_EQ(s.h.countKind(KindCorner), corners + 4);
    const std::vector<std::string> paths = wirePaths(s.h.model);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "(-28,0) (-14,0) (-14,24) (0,24)"), paths.end());
    // The inverted feedback path from the block through the junction and its
    // two corners into the summer's bottom input stays inverted.
    EXPECT_NE(std::find(paths.begin(), paths.end(),
                        "-(16,24) (24,24) (24,0) (32,0) (32,-32) (-32,-32) (-32,-4)"),
              paths.end());
}

TEST(SquareWiresKey, AMoveThatNeedsCornersTheTablesLackIsRefused) {
    Session s("square-full", "-cg -#50");
    start(s, [](Model& m) {
        straightPair(m);
        for (int e = 3; e <= 50; ++e) putElement(m, e, KindLabel, 0, 100);
    });
    const std::string before = s.save();
    s.h.key("F6");
    s.h.at(0, 0).keys({"m", "Up", "Up", "Enter"});
    s.h.run();
    EXPECT_TRUE(s.h.printed("Storage full."));
    EXPECT_EQ(s.h.item(1).itemy, 0);
    EXPECT_EQ(s.save(), before);
}

}  // namespace
}  // namespace zeb::test
