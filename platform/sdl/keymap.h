// Translation of SDL keyboard events into the PC's keys: one character, or a
// zero byte and a scan code for the extended keys.
//
// A key press either yields its key here, from the key-down event, or yields
// nothing and leaves the character to the text-input event that follows it.
// Keys decided here (Enter, Esc, Ctrl+letter, arrows, the keypad, ...) must
// not be delivered a second time by the text-input event; the back end drops
// text input that follows a key-down event which already gave a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

// Key for an SDL key-down event (SDL_Keycode `sym`, SDL_Keymod `mod`); "" when
// the key gives nothing or its character comes as text input.
std::string translateKeyDown(int32_t sym, uint16_t mod);

// The digit (or '.') of a keypad key, 0 for other keys. A keypad key that
// translateKeyDown gave as an extended code still becomes this digit when the
// system's own NumLock state turns it into text: the window system knows the
// lock state better than the modifier flags of the event.
char keypadDigit(int32_t sym);

// Keys for an SDL text-input event (UTF-8): printable PC characters only.
std::vector<std::string> translateTextInput(std::string_view utf8);

}  // namespace zeb
