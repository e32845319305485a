// The window back end's key translation: SDL key events to PC keys.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include "platform/keyboard.h"
#include "platform/sdl/keymap.h"

namespace zeb {
namespace {

// Each row gives a key symbol, a modifier mask and the string the key must yield. Ctrl with a
// letter gives the letter's place in the alphabet: C is the third, so "\x03", and Z the 26th, so
// "\x1a". Shift turns Ctrl+Z into "\x19", the same code as Ctrl+Y, and Alt added to Ctrl+C gives
// no key.
TEST(SdlKeymap, KeyDownTable) {
    // The empty string is the answer for a key press that yields no key by itself.
    const std::string none;
    struct Case { SDL_Keycode sym; uint16_t mod; std::string key; };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "\r"}, {SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {SDLK_ESCAPE, KMOD_NONE, "\x1b"}, {SDLK_BACKSPACE, KMOD_NONE, "\b"},
        {SDLK_TAB, KMOD_NONE, "\t"},
        {SDLK_c, KMOD_LCTRL, "\x03"}, {SDLK_a, KMOD_RCTRL, "\x01"}, {SDLK_z, KMOD_LCTRL, "\x1a"},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "\x19"}, {SDLK_y, KMOD_RCTRL, "\x19"},   // redo
        {SDLK_c, KMOD_NONE, none}, {SDLK_c, KMOD_LSHIFT, none},   // letters come as text
        {SDLK_c, KMOD_LCTRL | KMOD_LALT, none},
        {SDLK_UP, KMOD_NONE, extendedKey(scan::Up)}, {SDLK_DOWN, KMOD_NUM, extendedKey(scan::Down)},
        {SDLK_LEFT, KMOD_NONE, extendedKey(scan::Left)}, {SDLK_RIGHT, KMOD_LSHIFT, extendedKey(scan::Right)},
        {SDLK_HOME, KMOD_NONE, extendedKey(scan::Home)}, {SDLK_END, KMOD_NONE, extendedKey(scan::End)},
        {SDLK_PAGEUP, KMOD_NONE, extendedKey(scan::PgUp)}, {SDLK_PAGEDOWN, KMOD_NONE, extendedKey(scan::PgDn)},
        {SDLK_INSERT, KMOD_NONE, extendedKey(scan::Ins)}, {SDLK_DELETE, KMOD_NONE, extendedKey(scan::Del)},
        {SDLK_F1, KMOD_NONE, extendedKey(scan::F1)}, {SDLK_F2, KMOD_NONE, extendedKey(scan::F2)},
        {SDLK_F3, KMOD_NONE, extendedKey(scan::F3)}, {SDLK_F10, KMOD_NONE, extendedKey(scan::F10)},
        // The keypad: extended codes with NumLock off, digits with NumLock on or Shift.
        {SDLK_KP_8, KMOD_NONE, extendedKey(scan::Up)}, {SDLK_KP_8, KMOD_NUM, "8"},
        {SDLK_KP_8, KMOD_LSHIFT, "8"}, {SDLK_KP_7, KMOD_NONE, extendedKey(scan::Home)},
        {SDLK_KP_9, KMOD_NONE, extendedKey(scan::PgUp)}, {SDLK_KP_4, KMOD_NONE, extendedKey(scan::Left)},
        {SDLK_KP_6, KMOD_NONE, extendedKey(scan::Right)}, {SDLK_KP_1, KMOD_NONE, extendedKey(scan::End)},
        {SDLK_KP_2, KMOD_NONE, extendedKey(scan::Down)}, {SDLK_KP_3, KMOD_NONE, extendedKey(scan::PgDn)},
        {SDLK_KP_0, KMOD_NONE, extendedKey(scan::Ins)}, {SDLK_KP_PERIOD, KMOD_NONE, extendedKey(scan::Del)},
        {SDLK_KP_5, KMOD_NONE, none}, {SDLK_KP_5, KMOD_NUM, "5"}, {SDLK_KP_0, KMOD_NUM, "0"},
        {SDLK_KP_PERIOD, KMOD_NUM, "."}, {SDLK_KP_PLUS, KMOD_NONE, "+"}, {SDLK_KP_MINUS, KMOD_NUM, "-"},
        {SDLK_KP_MULTIPLY, KMOD_NONE, "*"},
        {SDLK_LSHIFT, KMOD_LSHIFT, none}, {SDLK_NUMLOCKCLEAR, KMOD_NUM, none},
    };
    // EXPECT lets the remaining rows run after a mismatch. The rows share one check, so the
    // message has to name the key and the mask.
    for (const Case& c : cases) {
        EXPECT_EQ(translateKeyDown(c.sym, c.mod), c.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

// keypadDigit gets no modifier mask, so its answer depends on the key symbol alone. The number 0
// means "not such a key" and differs from the character '0' that KP_0 gives.
TEST(SdlKeymap, KeypadDigitsForTheLockStateOfTheWindowSystem) {
    EXPECT_EQ(keypadDigit(SDLK_KP_8), '8');
    EXPECT_EQ(keypadDigit(SDLK_KP_0), '0');
    EXPECT_EQ(keypadDigit(SDLK_KP_PERIOD), '.');
    EXPECT_EQ(keypadDigit(SDLK_UP), 0);
    // The 8 of the main row is a different symbol from KP_8 and has no keypad digit.
    EXPECT_EQ(keypadDigit(SDLK_8), 0);
    // Plus is on the keypad but has no second meaning to choose by NumLock.
    EXPECT_EQ(keypadDigit(SDLK_KP_PLUS), 0);
}

// The input is UTF-8 and the result holds one string per character, each a single PC byte.
TEST(SdlKeymap, TextInputGivesPrintablePcCharacters) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(translateTextInput("a"), Keys{"a"});
    // One text event may carry several characters. The extra parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ(translateTextInput("Q "), (Keys{"Q", " "}));
    EXPECT_EQ(translateTextInput("\xc3\xa9"), Keys{"\x82"}) << "e-acute is PC character 130";
    EXPECT_EQ(translateTextInput("\xe4\xb8\x80"), Keys{}) << "no PC character: dropped";
    // Ctrl+A already arrives as "\x01" through translateKeyDown, so text input must not deliver it
    // a second time.
    EXPECT_EQ(translateTextInput("\x01\x7f"), Keys{}) << "control characters are not text";
    // The byte 0xC3 opens a two-byte sequence, and here the second byte is missing.
    EXPECT_EQ(translateTextInput("\xc3"), Keys{}) << "a cut sequence is dropped";
}

}  // namespace
}  // namespace zeb
