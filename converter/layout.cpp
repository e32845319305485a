// Picture layout.
//
// Implementation notes. The record holds 16-bit values; every product and
// quotient is formed in double and brought back with roundToInt16, so a large
// picture (a diagram taller than 218 units at 150 mm) lays out instead of
// overflowing, while every result that fits 16 bits is what the 16-bit
// arithmetic would give. A result that does not fit is an overflow for the
// error trap.
#include "converter/layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/error.h"
#include "converter/answers.h"
#include "converter/converter_start.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "platform/console.h"
#include "scene/numforms.h"

namespace zeb {
namespace {

constexpr int kOverflowLocation = 3201;
constexpr float kStartExtreme = 10000;

// The four tests are independent because the first point has to replace both ends of the reversed
// start values: x = 5 turns 10000 and -10000 into 5 and 5.
void widen(PictureLayout& layout, int16_t x, int16_t y) {
    if (layout.xmin > x) layout.xmin = x;
    if (layout.xmax < x) layout.xmax = x;
    if (layout.ymin > y) layout.ymin = y;
    if (layout.ymax < y) layout.ymax = y;
}

// Only the single letter counts; "yes" or a letter with a blank is taken as no.
bool isYes(const std::string& answer) { return answer == "y" || answer == "Y"; }

void printZoned(Console& console, const char* caption, int a, int b, int c, int d) {
    console.print(caption);
    for (int v : {a, b, c, d}) {
        console.zone();
        console.print(printForm(static_cast<double>(v)));
    }
    console.newline();
}

void printEdgeTable(Console& console) {
    console.newline();
    console.zone();
    console.print("   Coordinates at Picture Edge.");
    console.newline();
    console.newline();
    for (const char* caption : {" Left", " Right", " Bot", " Top"}) {
        console.zone();
        console.print(caption);
    }
    console.newline();
}

// Reads four values into zones 2 to 5 of one line, under a caption. Values
// left over from a line that held several are taken without a new zone.
void readFour(Console& console, const char* caption, int16_t& a, int16_t& b, int16_t& c,
              int16_t& d) {
    console.print(caption);
    NumberRow row(console);
    int16_t* fields[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        if (row.needsLine()) {
            console.zone();
            if (i == 1 || i == 3) console.print(" ");
        }
        *fields[i] = row.next("");
    }
    // Ends the line only if something stands on it, so that no blank line appears.
    if (console.column() != 1) console.newline();
}

}  // namespace

int16_t roundToInt16(double v) {
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The test is written as a negated range so that NaN, which fails every comparison, also
    // throws instead of reaching the cast.
    if (!(r >= -32768.0 && r <= 32767.0)) {
        throw ZebError(err::Overflow, kOverflowLocation, "Overflow in the picture layout: a value beyond -32768..32767");
    }
    return static_cast<int16_t>(r);
}

void resetLayout(PictureLayout& layout) {
    // Minimum above maximum marks an extent that no point has touched yet; startFromPreviewIfEmpty
    // relies on this order.
    layout.xmin = layout.ymin = static_cast<int16_t>(kStartExtreme);
    layout.xmax = layout.ymax = static_cast<int16_t>(-kStartExtreme);
    layout.clipleft = layout.clipbot = -10000;
    layout.clipright = layout.cliptop = 10000;
    layout.clipflag = false;
}

void findExtremes(const Model& model, PictureLayout& layout) {
    for (int i = 1; i <= model.heldElements(); ++i) {
        const Element& item = model.item(i);
        // Entries with a type of zero or below do not widen the picture; clipModel skips the same
        // ones.
        if (item.itemt > 0) widen(layout, item.itemx, item.itemy);
    }
    // The index stays within both the model's size and the number of contacts held.
    for (int c = 1; c <= std::min(model.modsize(), model.heldContacts()); ++c) {
        const Contact& contact = model.contact(c);
        // A free contact has no position, and its marker value would otherwise count as an x
        // extreme.
        if (contact.x == FreeContactX) continue;
        widen(layout, roundToInt16(contact.x), roundToInt16(contact.y));
    }
}

Margins addMargins(PictureLayout& layout) {
    Margins m;
    const double margin = layout.margin;
    // With edges 0..200 by 0..100 and a margin of 10, mx is 20 and x becomes -20..220. The
    // vertical share is 10, its mean with mx is 15, and y becomes -15..115. Each margin is worked
    // out before its own edges move, so both sides get the same amount.
    m.mx = roundToInt16((double(layout.xmax) - layout.xmin) * margin / 100.0);
    layout.xmin = roundToInt16(double(layout.xmin) - m.mx);
    layout.xmax = roundToInt16(double(layout.xmax) + m.mx);
    const int16_t my = roundToInt16((double(layout.ymax) - layout.ymin) * margin / 100.0);
    m.my = roundToInt16((double(m.mx) + my) / 2.0);
    layout.ymin = roundToInt16(double(layout.ymin) - m.my);
    layout.ymax = roundToInt16(double(layout.ymax) + m.my);
    return m;
}

bool computeScale(PictureLayout& layout) {
    const double width = double(layout.xmax) - layout.xmin;
    // The edges are whole numbers held in double, so the comparison with zero is exact; it also
    // guards the two divisions below.
    if (width == 0) return false;
    // Edges 240 wide and 130 high at 150 mm give 130 * 150 / 240 = 81.25, kept as 81, and a unit
    // of 150 / 240 = 0.625.
    layout.picheight = roundToInt16((double(layout.ymax) - layout.ymin) * layout.picwidth / width);
    const float unit = static_cast<float>(layout.picwidth) / static_cast<float>(width);
    layout.unittext = formF5(unit);
    return true;
}

void computeTexts(PictureLayout& layout) {
    // The difference is taken in double because two 16-bit edges can lie up to 65535 apart.
    layout.wtext = formF5(double(layout.xmax) - layout.xmin);
    layout.htext = formF5(double(layout.ymax) - layout.ymin);
    layout.x0text = formF5(layout.xmin);
    layout.y0text = formF5(layout.ymin);
}

ClipCounts clipModel(Model& model, const PictureLayout& layout) {
    ClipCounts counts;
    for (int i = 1; i <= model.heldElements(); ++i) {
        Element& item = model.item(i);
        if (item.itemt <= 0) continue;
        // The rectangle includes its edges: a centre exactly on one of them stays.
        if (item.itemx < layout.clipleft || item.itemx > layout.clipright ||
            item.itemy < layout.clipbot || item.itemy > layout.cliptop) {
            // The element keeps its slot and only its type is cleared, so the numbers that links
            // hold still point at the right elements.
            item.itemt = 0;
            ++counts.elements;
        }
    }
    auto removed = [&](int e) {
        // An element number outside 1..modsize counts as removed, which also keeps the lookup in
        // range. This has to run after the loop above has cleared the clipped types.
        return e < 1 || e > model.modsize() || std::as_const(model).item(e).itemt == 0;
    };
    for (int k = 1; k <= model.heldLinks(); ++k) {
        Link& link = model.link(k);
        if (link.linkfrom == 0) continue;
        // The source number may carry a sign, which is stripped for the lookup; a target of zero
        // or below counts as removed.
        if (removed(std::abs(int(link.linkfrom))) || removed(link.linkto)) {
            link.linkfrom = 0;
            ++counts.wires;
        }
    }
    return counts;
}

bool startFromPreviewIfEmpty(PictureLayout& layout) {
    // Any element or pin sets left <= right; the start values are the reverse.
    if (layout.xmin <= layout.xmax) return false;
    layout.xmin = PreviewWindow::left;
    layout.xmax = PreviewWindow::right;
    layout.ymin = PreviewWindow::bottom;
    layout.ymax = PreviewWindow::top;
    return true;
}

void runLayout(Model& model, PictureLayout& layout, Console& console) {
    // Extremes are only ever widened, so the layout must be at its start values on entry;
    // resetLayout is not called here.
    findExtremes(model, layout);
    if (startFromPreviewIfEmpty(layout)) {
        console.newline();
        console.printLine("The model has no elements to lay out.");
        console.printLine("The picture starts from the edges of the preview window.");
    }
    // Edges carry over from pass to pass, and margins are added to whatever they are by then:
    // 0..200 at 10% becomes -20..220, and a second pass at 10% makes it -44..244.
    for (;;) {
        console.newline();
        // A negative width would print the picture mirrored at a negative unit length.
        layout.picwidth =
            askNumber(console, "Enter picture width in mm.               Return = 150         WIDTH ==> ", 0, 32767);
        // Zero stands for the default, so a typed 0 also becomes 150; the margin below works the
        // same way with 10.
        if (layout.picwidth == 0) layout.picwidth = 150;
        console.newline();
        layout.margin = askNumber(console, "Enter percentage margins.                Return = 10%       MARGINS ==> ");
        if (layout.margin == 0) layout.margin = 10;
        console.newline();
        layout.frameflag = console.input("Enter `y' for picture frame.             Return = no          FRAME ==> ");
        console.newline();
        layout.topfree = askNumber(console, "Enter required mm free above picture.    Return = 0.            TOP ==> ");
        console.newline();
        layout.leftfree = askNumber(console, "Enter required mm free on left.          Return = Centered     LEFT ==> ");

        console.clearScreen();
        printEdgeTable(console);
        // Printed before addMargins, which changes these same four fields in place.
        printZoned(console, "  Extremes", layout.xmin, layout.xmax, layout.ymin, layout.ymax);
        const Margins m = addMargins(layout);
        printZoned(console, "+ Margins", -m.mx, m.mx, -m.my, m.my);
        printZoned(console, "  Edges", layout.xmin, layout.xmax, layout.ymin, layout.ymax);
        console.newline();

        if (isYes(console.input("New  edges  ?  (y) or RET ==> "))) {
            // Typed edges replace those that already include the margins and are used as they are,
            // with no margin added.
            readFour(console, "  New edges", layout.xmin, layout.xmax, layout.ymin, layout.ymax);
        }
        // Reset on each pass, so a rectangle typed in an earlier pass does not survive when this
        // one is answered with RETURN.
        layout.clipleft = layout.clipbot = -10000;
        layout.clipright = layout.cliptop = 10000;
        layout.clipflag = false;
        if (isYes(console.input("Clip beyond ?  (y) or RET ==> "))) {
            readFour(console, "  Clip to", layout.clipleft, layout.clipright, layout.clipbot,
                     layout.cliptop);
            layout.clipflag = true;
        }

        // The scale comes after the edge question because it depends on the final width.
        if (!computeScale(layout)) {
            // Equal left and right edges leave nothing to scale (and no
            // margin widens them): the pass is repeated so that other edges
            // can be typed.
            console.newline();
            console.printLine("The left and right edges are equal: the picture has no width.");
            console.printLine("The questions start again: answer y to \"New  edges  ?\"");
            console.printLine("and type a left and a right edge that differ.");
            continue;
        }
        console.newline();
        console.printLine("Picture width   -  mm = " + printForm(double(layout.picwidth)));
        console.printLine("Picture height  -  mm = " + printForm(double(layout.picheight)));
        console.printLine("\\unitlength     -  mm = " + layout.unittext);
        console.newline();
        // Any non-empty answer repeats the questions, unlike the y-only questions above.
        if (console.input("Change again ?  (y) or RET ==> ").empty()) break;
    }
    computeTexts(layout);

    // Clipping waits until the dialog is over because it clears elements and wires in the model
    // itself, which another pass could not bring back. It runs whatever clipflag says: without a
    // typed rectangle the limits are -10000 and 10000, and wires to free elements are still
    // removed.
    const ClipCounts counts = clipModel(model, layout);
    console.newline();
    console.printLine(" Elements clipped = " + printForm(double(counts.elements)));
    console.printLine(" Wires clipped    = " + printForm(double(counts.wires)));
    console.newline();
    console.input("Press RETURN to continue.");
    console.newline();
    console.newline();
}

}  // namespace zeb
