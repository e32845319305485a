#include "platform/headless/headless.h"

#include <cmath>

#include "base/error.h"

namespace zeb {

namespace {
// A double click's second press shows during a wait no longer than this (the
// editor's double-click windows are 0.3 s and 0.4 s).
constexpr double kDoubleClickWindow = 0.4 + 1e-9;
constexpr double kDay = 86400.0;
}  // namespace

HeadlessBackend::HeadlessBackend(std::string_view scriptText) {
    for (ScriptItem& item : parseKeyScript(scriptText)) {
        if (item.kind == ScriptItem::Kind::Buttons) {
            setMouseButtons(item.value);
            continue;
        }
        queue(item);
    }
}

void HeadlessBackend::noteMouseUse() {
    if (!mouseSetExplicitly_) mouseButtons_ = 3;
}

void HeadlessBackend::queue(const ScriptItem& item) {
    using K = ScriptItem::Kind;
    if ((item.kind == K::Press || item.kind == K::DoublePress) && (item.value < 0 || item.value > 2)) {
        throw ScriptError("mouse button " + std::to_string(item.value) +
                          " does not exist (0 left, 1 right, 2 middle)");
    }
    if (item.kind == K::Wait && !(item.seconds >= 0 && std::isfinite(item.seconds))) {
        throw ScriptError("a wait must be a finite number of seconds, not " + std::to_string(item.seconds));
    }
    if ((item.kind == K::Hold || item.kind == K::Release) && (item.value < 0 || item.value > 2)) {
        throw ScriptError("mouse button " + std::to_string(item.value) +
                          " does not exist (0 left, 1 right, 2 middle)");
    }
    if (item.kind == K::Motion || item.kind == K::Press || item.kind == K::DoublePress ||
        item.kind == K::Pointer || item.kind == K::Wheel || item.kind == K::Hold || item.kind == K::Release)
        noteMouseUse();
    if (item.kind == K::Pointer) pointerUsed_ = true;
    if (item.kind == K::Buttons) {
        setMouseButtons(item.value);
        return;
    }
    items_.push_back(item);
}

void HeadlessBackend::pushKey(const std::string& key) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Key;
    item.text = key;
    queue(item);
}

void HeadlessBackend::pushText(std::string_view text) {
    for (char c : text) pushKey(std::string(1, c));
}

void HeadlessBackend::pushTypeahead(std::string_view text) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Typeahead;
    item.text = std::string(text);
    queue(item);
}

void HeadlessBackend::pushMotion(int dx, int dy) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Motion;
    item.dx = dx;
    item.dy = dy;
    queue(item);
}

void HeadlessBackend::pushPointer(int x, int y) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Pointer;
    item.dx = x;
    item.dy = y;
    queue(item);
}

void HeadlessBackend::pushClick(int button) { pushPress(ScriptItem::Kind::Press, button); }

void HeadlessBackend::pushDoubleClick(int button) { pushPress(ScriptItem::Kind::DoublePress, button); }

void HeadlessBackend::pushPress(ScriptItem::Kind kind, int button) {
    ScriptItem item;
    item.kind = kind;
    item.value = button;
    queue(item);
}

void HeadlessBackend::pushWait(double seconds) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Wait;
    item.seconds = seconds;
    queue(item);
}

void HeadlessBackend::pushScreenshot(const std::string& path) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Screenshot;
    item.text = path;
    queue(item);
}

void HeadlessBackend::pump(Platform& platform, double /*waitSeconds*/) {
    if (!platform.keyWanted() || !platform.keyboard.empty()) return;
    using K = ScriptItem::Kind;
    while (!items_.empty()) {
        ScriptItem item = std::move(items_.front());
        items_.pop_front();
        switch (item.kind) {
        case K::Wait:
            clock_ += item.seconds;
            continue;
        case K::Screenshot:
            platform.saveScreenshot(item.text);
            continue;
        case K::Buttons:
            continue;
        case K::Key:
            platform.keyboard.push(item.text);
            return;
        case K::Typeahead:
            for (char c : item.text) platform.keyboard.push(std::string(1, c));
            return;
        case K::Motion:
            platform.mouse.addMotion(item.dx, item.dy);
            return;
        case K::Press:
            ++platform.mouse.presses[item.value];
            return;
        case K::DoublePress:
            ++platform.mouse.presses[item.value];
            pendingSecondPress_ = item.value;
            return;
        case K::Pointer:
            // The window is the painted frame while it shows, else the framebuffer.
            platform.mouse.frame = platform.painted()
                                       ? platform.painter()->framePlacement(HeadlessFrameWidth, HeadlessFrameHeight)
                                       : FramePlacement{};
            platform.mouse.movePointer(item.dx, item.dy);
            return;
        case K::Wheel:
            platform.mouse.wheelX += item.dx;
            platform.mouse.wheelY += item.dy;
            platform.mouse.ctrl = item.value == WheelCtrl;
            platform.mouse.shift = item.value == WheelShift;
            return;
        case K::Hold:
            platform.mouse.pressButton(item.value);
            return;
        case K::Release:
            platform.mouse.held[item.value] = false;
            return;
        }
    }
    // The script is used up. A double click's second press still pending
    // lands only in a short wait of a program that reads the mouse; a program
    // asking for a key again (at a prompt, or in attribute mode) would wait
    // for it forever, so the run ends whatever is pending.
    pendingSecondPress_ = -1;
    if (endThrows_) throw EndOfInput();
}

double HeadlessBackend::now() { return std::fmod(clock_, kDay); }

void HeadlessBackend::sleep(Platform& platform, double seconds) {
    if (seconds > 0) {
        clock_ += seconds;
        slept_ += seconds;
    }
    // The second press of a double click lands in the first short wait after
    // the program has read the first one.
    if (pendingSecondPress_ >= 0 && seconds <= kDoubleClickWindow &&
        platform.mouse.presses[pendingSecondPress_] == 0) {
        ++platform.mouse.presses[pendingSecondPress_];
        pendingSecondPress_ = -1;
    }
}

void HeadlessBackend::tone(int /*hz*/, double /*ticks*/) {
    // The platform records every tone; there is no speaker here.
}

std::unique_ptr<Backend> makeHeadlessBackend(const std::string& scriptText) {
    return std::make_unique<HeadlessBackend>(scriptText);
}

HeadlessBackend* headlessBackend(Platform& platform) {
    return dynamic_cast<HeadlessBackend*>(&platform.backend());
}

}  // namespace zeb
