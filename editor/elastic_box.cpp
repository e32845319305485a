/*
 * Sets up and steers the feedback rectangle held in the editor state. takeSelection() and
 * startSizingBox() reach the same start by different ways: corner A in the caller's variables, the
 * cursor on corner B, the box between them. followWithBox() then reads keys until one accepts or
 * cancels.
 */
#include "editor/elastic_box.h"

#include "editor/editor.h"

namespace zeb {

bool isKey(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

void setBox(Editor& ed, float ax, float ay, float bx, float by) {
    ed.st.boxX1 = ax;
    ed.st.boxY1 = ay;
    ed.st.boxX2 = bx;
    ed.st.boxY2 = by;
}

bool takeSelection(Editor& ed, float& ax, float& ay) {
    EditorState::Selection& s = ed.st.selection;
    if (!s.active) return false;
    s.active = false;
    // y grows upwards: a selection from (0, 0) to (40, 30) gives corner A (0, 30) and the cursor
    // (40, 0).
    ax = s.x1;
    ay = s.y2;
    ed.st.cursorX = s.x2;
    ed.st.cursorY = s.y1;
    setBox(ed, ax, ay, s.x2, s.y1);
    ed.st.feedback = Feedback::ElasticBox;
    return true;
}

void startSizingBox(Editor& ed, float& ax, float& ay) {
    EditorState& st = ed.st;
    const float g = static_cast<float>(ed.view.g);
    ed.message("Adjust window size then RETURN");
    ed.gridSnapCursor();
    ax = st.cursorX;
    ay = st.cursorY;
    st.cursorX += 4 * g;
    st.cursorY -= 3 * g;
    setBox(ed, ax, ay, st.cursorX, st.cursorY);
    st.feedback = Feedback::ElasticBox;
}

bool followWithBox(Editor& ed, const std::function<void()>& placeBox) {
    for (;;) {
        placeBox();
        const std::string key = ed.pollInput();
        ed.printCoordinates();
        if (isKey(key, {"\x1b", "\b", "w"})) return false;
        if (key == " ") ed.snapToHalfGrid();
        if (isKey(key, {"\r", "c", "m"})) return true;
    }
}

}  // namespace zeb
