// Implementation notes. The editor keeps drawing the classic frame in the
// display whatever the view, so the display's generation counter says when
// anything may have changed; only then is the model compared with the one
// the figure was built from (a comparison of the tables, far cheaper than
// building the figure). The frame key summarises the rest of what a frame
// shows (view, cursor, overlays, text rows), so an idle editor paints nothing.
#include "editor/modern_view.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "canvas/text_screen.h"
#include "editor/commands.h"
#include "editor/editor.h"

namespace zeb {
namespace {

// The message line's bar on the drawing: a light band under the text.
constexpr uint32_t MessageBackground = 0xF2F2F2;
constexpr uint32_t MessageForeground = 0x202020;

class KeyHash {
public:
    template <typename T>
    KeyHash& add(const T& value) {
        mix(std::hash<T>{}(value));
        return *this;
    }

    uint64_t value() const { return h_; }

private:
    void mix(uint64_t v) { h_ = (h_ ^ v) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull; }
    uint64_t h_ = 0xCBF29CE484222325ull;
};

TextCells textCellsOf(const Display& d, int firstRow, int lastRow, uint32_t fg, uint32_t bg) {
    TextCells cells;
    cells.columns = d.columns();
    cells.foreground = fg;
    cells.background = bg;
    for (int r = firstRow; r <= lastRow; ++r) cells.rows.push_back(pcTextUtf8(d.textRow(r)));
    return cells;
}

bool blank(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// The box round a selected element that has no size of its own.
constexpr double kMarkHalfSize = 2;

Overlays editorOverlays(const Editor& ed) {
    Overlays o;
    const EditorState& st = ed.st;
    o.cursor = Point{st.cursorX, st.cursorY};
    if (st.selection.active) {
        o.selection = ModelBox{st.selection.x1, st.selection.y1, st.selection.x2, st.selection.y2};
        // What D, Y and t would take: a box round each selected element.
        for (const int i : selectedElements(ed)) {
            const Element& e = ed.model.item(i);
            const bool sized = e.itemt == KindBlock || e.itemt == KindSummer;
            const double w = sized ? e.itemw : kMarkHalfSize, h = sized ? e.itemh : kMarkHalfSize;
            o.selected.push_back({e.itemx - w, e.itemy - h, e.itemx + w, e.itemy + h});
        }
    }
    if (st.feedback == Feedback::ElasticWire)
        o.elasticLines.push_back({{st.anchorX, st.anchorY}, {st.cursorX, st.cursorY}});
    if (st.feedback == Feedback::ElasticBox) o.boxes.push_back({st.boxX1, st.boxY1, st.boxX2, st.boxY2});
    return o;
}

bool ModernView::paintsFrame() {
    return ed_.st.modernView && (ed_.display.isTextMode() || ed_.st.drawingShown);
}

void ModernView::refreshFigure() {
    if (ed_.display.generation() == checkedGeneration_ && built_) return;
    checkedGeneration_ = ed_.display.generation();
    const bool blockTexts = ed_.model.textDisplay > 0;
    if (built_ && ed_.model.items == figureItems_ && ed_.model.links == figureLinks_ &&
        blockTexts == figureBlockTexts_)
        return;
    figureItems_ = ed_.model.items;
    figureLinks_ = ed_.model.links;
    figureBlockTexts_ = blockTexts;
    Figure figure = buildFigure(ed_.model, FigureOptions{ed_.st.figureBlocks});
    // "O" turns the blocks' texts off, in this view as in the classic one.
    if (!blockTexts) {
        std::erase_if(figure.texts, [](const FigureText& t) {
            return t.role == TextRole::BlockTitle || t.role == TextRole::BlockFraction;
        });
    }
    renderer_.setFigure(std::move(figure));
    built_ = true;
    ++figureVersion_;
}

void ModernView::fitCanvas(int width, int height) {
    const View& v = ed_.view;
    CanvasView& canvas = ed_.st.canvas;
    if (canvas.width == 0 || v.m != fittedM_ || v.cx != fittedCx_ || v.cy != fittedCy_) {
        canvas = showing(v, width, height);
        fittedM_ = v.m;
        fittedCx_ = v.cx;
        fittedCy_ = v.cy;
    } else if (canvas.width != width || canvas.height != height) {
        canvas = resized(canvas, width, height);
    }
}

uint64_t ModernView::frameKey() {
    const Display& d = ed_.display;
    KeyHash key;
    key.add(d.mode()).add(d.isTextMode()).add(ed_.st.drawingShown);
    for (int r = 1; r <= d.rows(); ++r) key.add(d.textRow(r));
    if (d.isTextMode()) return key.add(d.foreground()).add(d.background()).add(d.rgb(uint8_t(d.background()))).value();
    refreshFigure();
    const View& v = ed_.view;
    const CanvasView& c = ed_.st.canvas;
    key.add(figureVersion_).add(v.m).add(v.cx).add(v.cy).add(v.g).add(v.gridShown);
    key.add(c.centreX).add(c.centreY).add(c.pixelsPerUnit).add(c.width).add(c.height);
    const Overlays o = editorOverlays(ed_);
    if (o.cursor) key.add(o.cursor->x).add(o.cursor->y);
    for (const auto& line : o.elasticLines)
        for (const Point& p : line) key.add(p.x).add(p.y);
    for (const ModelBox& b : o.boxes) key.add(b.x1).add(b.y1).add(b.x2).add(b.y2);
    if (o.selection) key.add(o.selection->x1).add(o.selection->y1).add(o.selection->x2).add(o.selection->y2);
    for (const ModelBox& b : o.selected) key.add(b.x1).add(b.y1).add(b.x2).add(b.y2);
    return key.value();
}

FramePlacement ModernView::framePlacement(int width, int height) {
    fitCanvas(width, height);
    const Display& d = ed_.display;
    double x0 = 0, yTop = 0, x1 = 0, yBottom = 0;
    d.toLogical(0, 0, x0, yTop);
    d.toLogical(d.width() - 1, d.height() - 1, x1, yBottom);
    const CanvasView& c = ed_.st.canvas;
    const Point topLeft = toDevice(c, {x0, yTop});
    const Point bottomRight = toDevice(c, {x1, yBottom});
    FramePlacement f;
    f.left = topLeft.x;
    f.top = topLeft.y;
    f.scaleX = (bottomRight.x - topLeft.x) / std::max(1, d.width() - 1);
    f.scaleY = (bottomRight.y - topLeft.y) / std::max(1, d.height() - 1);
    return f;
}

void ModernView::paintFrame(uint32_t* pixels, int width, int height, int stride, double deviceScale) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_RGB24, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    const Display& d = ed_.display;
    if (d.isTextMode()) {
        drawTextCells(cr, textCellsOf(d, 1, d.rows(), d.rgb(uint8_t(d.foreground())), d.rgb(uint8_t(d.background()))),
                      0, 0, width, height);
    } else {
        refreshFigure();
        fitCanvas(width, height);
        CanvasStyle style;
        style.grid = ed_.view.gridShown;
        style.gridSpacing = ed_.view.g;
        style.deviceScale = deviceScale;
        renderer_.draw(cr, ed_.st.canvas, style, editorOverlays(ed_));
        // The message line and any other row of text, each a band at its row's place.
        const double rowHeight = std::min(double(height) / d.rows(), 2.0 * width / d.columns());
        for (int r = 1; r <= d.rows(); ++r) {
            if (r > 1 && blank(d.textRow(r))) continue;
            const double top = r == 1 ? 0 : (r - 1) * double(height) / d.rows();
            drawTextCells(cr, textCellsOf(d, r, r, MessageForeground, MessageBackground), 0, top, width, rowHeight);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace zeb
