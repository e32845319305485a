// Key scripts for the headless back end: one item per line.
//
//   type <text>        each character of <text> is one key (blanks included)
//   line <text>        as type, then Enter
//   key <Name>         Enter Esc Backspace Tab Space CtrlC Ctrl<A..Z> Up Down Left
//                      Right Home End PgUp PgDn Ins Del F1 F2 F3 F5 F6 F10
//   key char <n>       the character with code n (0..255)
//   typeahead <text>   all characters at once, as keys typed ahead
//   mouse <dx> <dy>    motion counts (mickeys)
//   pointer <x> <y>    the pointer moves to window pixel (x, y); headless the
//                      window is the 640x350 frame (pixel 0, 0 top left), or
//                      the 1280x960 frame of the modern view while it shows. A
//                      script with pointer items has an absolute pointer: the
//                      editor's cursor follows it as in a window
//   wheel <dx> <dy> [ctrl|shift]  wheel steps (dy > 0 away from the user),
//                      with Ctrl or Shift held
//   press <button>     the button goes down (counted as a press) and stays down
//   release <button>   the button comes up again
//   click <button>     one press of left, right or middle
//   dclick <button>    a press, and a second one that shows during the next
//                      wait of up to 0.4 s after the first was read
//   wait <seconds>     the virtual clock moves on
//   screenshot <file>  saves the screen as PNG (the modern view, when it shows,
//                      as a 1280x960 RGB picture)
//   buttons <n>        the mouse has n buttons (0: no mouse); default: no mouse,
//                      or 3 buttons when the script uses the mouse
//   # comment, and empty lines, are ignored
//
// Names are case-insensitive; the text after "type", "line" and "typeahead"
// is taken exactly as written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptItem {
    enum class Kind {
        Key, Typeahead, Motion, Press, DoublePress, Wait, Screenshot, Buttons,
        Pointer, Wheel, Hold, Release
    };
    Kind kind = Kind::Key;
    std::string text;    // Key: the key; Typeahead: the keys; Screenshot: the file
    int dx = 0, dy = 0;  // Motion, Wheel: steps; Pointer: the window pixel
    // Press, DoublePress, Hold, Release: button (0 left, 1 right, 2 middle);
    // Buttons: count; Wheel: the modifier (0 none, WheelCtrl, WheelShift)
    int value = 0;
    double seconds = 0;  // Wait
    int line = 0;        // script line, for messages
};

inline constexpr int WheelCtrl = 1, WheelShift = 2;

// Parses a whole script. Throws ScriptError naming the line of a bad item.
std::vector<ScriptItem> parseKeyScript(std::string_view text);

// The key of a name ("Up" is "\0H", "Enter" is "\r"), "" for an unknown name.
std::string keyByName(std::string_view name);

}  // namespace zeb
