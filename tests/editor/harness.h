// Test harness for the editor: a real Editor and command loop on a scripted
// platform back end with a virtual clock.
//
// Queue input first (keys, typed text, mouse motion and clicks), then run():
// the start sequence runs once, then loop passes until the queued input is
// used up and the editor sits idle (EndOfInput), or the program ends (Q Q).
// Input arrives one event at a time, each when the editor polls or waits with
// an empty keyboard buffer, as typed keys do; typeahead() pushes keys at once.
//
//   Harness h;
//   h.at(13, 5).type("o");    // at() runs the start sequence first
//   h.run();
//   EXPECT_EQ(h.item(1).itemx, 16);
//   EXPECT_TRUE(h.shown("Too close to existing contact."));
//
// Reading back: the model tables, the text rows, every distinct text of row 1
// seen while the editor waited (messages that are cleared again after their
// time), the recorded tones, pixels by model coordinates.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/options.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "platform/platform.h"

namespace zeb::test {

// Key names of the key scripts (Enter Esc Backspace Tab Space CtrlC Up Down
// Left Right Home End PgUp PgDn Ins Del F1 F2 F3 F6 F10 ...); anything else is
// returned unchanged (a raw key).
std::string keyNamed(const std::string& name);

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class ScriptedBackend;

class Harness {
public:
    // `optionTail` is the command-line option string (" -TT", "-#50", ...);
    // with `mouse` a three-button mouse is present.
    explicit Harness(const std::string& optionTail = "-cg", bool mouse = false);
    ~Harness();

    Options options;
    Model model;
    std::unique_ptr<Platform> platformPtr;
    Platform& platform;
    Editor editor;

    // --- input ---------------------------------------------------------
    Harness& type(const std::string& characters);    // each character one key
    Harness& key(const std::string& nameOrKey);      // keyNamed() or a raw key
    Harness& keys(std::initializer_list<std::string> namesOrKeys);
    Harness& typeahead(const std::string& characters);  // pushed together
    Harness& mouseMove(int countsX, int countsY);     // mickeys; y down
    Harness& click(MouseButton button);
    Harness& doubleClick(MouseButton button);
    // The absolute pointer (a window's): to frame pixel (x, y), or to the
    // pixel of model point (x, y) in the view the editor shows when the input
    // is queued; a button held down and let up; wheel steps (y > 0 away from
    // the user) with Ctrl or Shift (WheelCtrl, WheelShift) or neither.
    Harness& pointer(int x, int y);
    Harness& pointerAt(double x, double y);
    Harness& press(MouseButton button);
    Harness& release(MouseButton button);
    Harness& wheel(int dx, int dy, int modifier = 0);
    // The virtual clock moves on by `seconds` before the next input.
    Harness& pause(double seconds);
    // Runs the input queued so far (and the start sequence, the first time),
    // then puts the cursor at (x, y) for the input queued next.
    Harness& at(float x, float y);

    // --- running -------------------------------------------------------
    // Runs until the input is used up; returns -1 then, or the exit status
    // when the program ended (quit, crash save).
    int run();
    bool started() const { return started_; }

    // --- reading back --------------------------------------------------
    std::string row(int r = 1) const;                  // trailing blanks removed
    // The message line: columns 1 to 68 of row 1, trailing blanks removed.
    std::string messageLine() const;
    // Every distinct row-1 text seen while the editor waited.
    const std::vector<std::string>& seenRow1() const;
    bool shown(const std::string& text) const;         // some row-1 text contains it
    // Everything printed through the platform (prompts and the echo of line
    // input included) contains `text`; a cursor move or a cleared screen
    // starts a new line of it.
    bool printed(const std::string& text) const;
    // Seconds the editor waited while row 1 showed `text` (a message's time).
    double shownFor(const std::string& text) const;
    const std::vector<ToneRecord>& tones() const { return platform.tones; }
    int toneCount(int hz) const;
    int pixelAt(double x, double y) const;             // palette index, model units
    Element& item(int i) { return model.item(i); }
    Link& link(int k) { return model.link(k); }
    Contact& contact(int c) { return model.contact(c); }
    int countKind(int kind) const;
    int countLinks() const;
    // The link from element `from` (either sign) to element `to`; 0 if none.
    int findLink(int from, int to) const;
    EditorState& state() { return editor.st; }
    // Seconds on the virtual clock.
    double clock() const;

private:
    ScriptedBackend* backend_;
    bool started_ = false;
};

// Table rows for models built directly in the tests.
Element element(int kind, int x, int y, int w = 0, int h = 0, int d = 1);
Link wire(int from, int fromPin, int to, int toPin);

// A model file fixture from tests/editor/fixtures.
std::string fixturePath(const std::string& name);
// A fresh empty scratch folder of its own for one test, named after `name`;
// the test runs with it as the current directory. Every scratch folder is
// removed when the test process ends.
std::string scratchDir(const std::string& name);
std::string readFile(const std::string& path);

}  // namespace zeb::test
