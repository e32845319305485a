// The headless back end: no window, a virtual clock, keys and mouse events
// from a script (see script.h) or queued by a test.
//
// Scripted input arrives as if typed one item at a time: a key, a mouse
// motion or a click is handed out only when the program polls or waits for a
// key and the type-ahead buffer is empty. So the programs' discards of keys
// typed ahead never swallow the rest of a script; a "typeahead" item fills the
// buffer at once on purpose. When everything has been handed out and the
// program asks for a key again, pump throws EndOfInput (a double click's
// second press that has not landed yet is dropped then).
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/headless/script.h"
#include "platform/platform.h"

namespace zeb {

class HeadlessBackend : public Backend {
public:
    // The virtual clock starts at 10:00:00.
    static constexpr double kStartTime = 10 * 3600.0;

    explicit HeadlessBackend(std::string_view scriptText = {});

    void pump(Platform& platform, double waitSeconds) override;
    double now() override;
    void sleep(Platform& platform, double seconds) override;
    void tone(int hz, double ticks) override;
    bool hasMouse() const override { return mouseButtons_ > 0; }
    int mouseButtons() const override { return mouseButtons_; }
    // A script with pointer items has an absolute pointer.
    bool hasPointer() const override { return pointerUsed_; }

    // --- queueing input from a test (after whatever the script holds) ---
    // Throws ScriptError for a button other than 0..2 or a wait that is
    // negative or not finite.
    void queue(const ScriptItem& item);
    void pushKey(const std::string& key);
    void pushText(std::string_view text);        // each character one key
    void pushTypeahead(std::string_view text);   // all at once
    void pushMotion(int dx, int dy);
    void pushClick(int button);
    void pushDoubleClick(int button);
    void pushWait(double seconds);
    void pushScreenshot(const std::string& path);
    void pushPointer(int x, int y);

    // Mouse presence as mouse reset reports it (0 buttons: no mouse).
    void setMouseButtons(int buttons) { mouseButtons_ = buttons; mouseSetExplicitly_ = true; }
    // When false, polling an exhausted script returns no key instead of
    // throwing EndOfInput.
    void setEndOfInputThrows(bool throws) { endThrows_ = throws; }

    size_t pending() const { return items_.size() + (pendingSecondPress_ >= 0 ? 1 : 0); }
    double clock() const { return clock_; }
    void setClock(double secondsSinceMidnight) { clock_ = secondsSinceMidnight; }
    // Times the program slept (each wait), for tests of timing.
    double sleptSeconds() const { return slept_; }

private:
    void noteMouseUse();
    void pushPress(ScriptItem::Kind kind, int button);

    std::deque<ScriptItem> items_;
    double clock_ = kStartTime;
    double slept_ = 0;
    int mouseButtons_ = 0;
    bool mouseSetExplicitly_ = false;
    bool endThrows_ = true;
    bool pointerUsed_ = false;
    int pendingSecondPress_ = -1;   // button of a double click's second press
};

// The headless back end behind a platform, or nullptr.
HeadlessBackend* headlessBackend(Platform& platform);

}  // namespace zeb
