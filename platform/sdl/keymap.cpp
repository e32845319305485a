/*
 * Maps SDL key codes and UTF-8 text to the key strings that the keyboard queue takes.
 * translateKeyDown tries fixed keys, then the keypad table, the extended keys and the Ctrl
 * letters; an empty result leaves the character to the text event, which translateTextInput
 * decodes. keypadDigit reads the same keypad table, so a caller can later exchange a keypad scan
 * code for its digit. The functions keep no state between calls.
 */
#include "platform/sdl/keymap.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include "platform/keyboard.h"
#include "platform/psf.h"

namespace zeb {

namespace {

struct KeypadKey {
    SDL_Keycode sym;
    char digit;      // with NumLock on or Shift
    char scanCode;   // with NumLock off; 0: nothing
};

constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_7, '7', scan::Home}, {SDLK_KP_8, '8', scan::Up},    {SDLK_KP_9, '9', scan::PgUp},
    {SDLK_KP_4, '4', scan::Left}, {SDLK_KP_5, '5', 0},           {SDLK_KP_6, '6', scan::Right},
    {SDLK_KP_1, '1', scan::End},  {SDLK_KP_2, '2', scan::Down},  {SDLK_KP_3, '3', scan::PgDn},
    {SDLK_KP_0, '0', scan::Ins},  {SDLK_KP_PERIOD, '.', scan::Del},
};

struct ExtendedKey {
    SDL_Keycode sym;
    char scanCode;
};

constexpr ExtendedKey kExtended[] = {
    {SDLK_UP, scan::Up},       {SDLK_DOWN, scan::Down},   {SDLK_LEFT, scan::Left},
    {SDLK_RIGHT, scan::Right}, {SDLK_HOME, scan::Home},   {SDLK_END, scan::End},
    {SDLK_PAGEUP, scan::PgUp}, {SDLK_PAGEDOWN, scan::PgDn}, {SDLK_INSERT, scan::Ins},
    {SDLK_DELETE, scan::Del},  {SDLK_F1, scan::F1},       {SDLK_F2, scan::F2},
    {SDLK_F3, scan::F3},       {SDLK_F4, 62},             {SDLK_F5, 63},
    {SDLK_F6, scan::F6},             {SDLK_F7, 65},             {SDLK_F8, 66},
    {SDLK_F9, 67},             {SDLK_F10, scan::F10},
};

}  // namespace

std::string translateKeyDown(int32_t sym, uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool numLock = (mod & KMOD_NUM) != 0;

    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return "\t";
    case SDLK_KP_PLUS: return "+";
    case SDLK_KP_MINUS: return "-";
    case SDLK_KP_MULTIPLY: return "*";
    case SDLK_KP_DIVIDE: return "/";
    default: break;
    }
    for (const KeypadKey& k : kKeypad) {
        if (k.sym != sym) continue;
        // Shift selects the digit even when NumLock is on too; it does not reverse the lock.
        if (numLock || shift) return std::string(1, k.digit);
        // The 5 in the middle has no scan code and gives nothing here. The search still ends, as
        // the key has been found.
        return k.scanCode ? extendedKey(k.scanCode) : std::string();
    }
    for (const ExtendedKey& k : kExtended) {
        if (k.sym == sym) return extendedKey(k.scanCode);
    }
    // Ctrl-Shift-Z is the other common key for redo; it arrives as Ctrl-Y.
    if (ctrl && !alt && shift && sym == SDLK_z) return std::string(1, '\x19');
    // With Alt held as well, a letter is not turned into a control code and falls through to the
    // empty result.
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        return std::string(1, static_cast<char>(sym - SDLK_a + 1));   // Ctrl-C is 3
    }
    return {};
}

char keypadDigit(int32_t sym) {
    for (const KeypadKey& k : kKeypad) {
        if (k.sym == sym) return k.digit;
    }
    return 0;
}

std::vector<std::string> translateTextInput(std::string_view utf8) {
    std::vector<std::string> keys;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A byte
        // that fits no pattern gets length 1 and is rejected by the next check but one.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
        // C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        uint32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        bool valid = i + length <= utf8.size() && (length == 1 ? lead < 0x80 : true);
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // After a bad sequence only one byte is skipped, so a valid character that starts right
        // behind it is still found.
        i += valid ? length : 1;
        if (!valid) continue;
        const unsigned char pc = unicodeToPcChar(cp);
        // Control codes and 127 are dropped here; keys such as Enter come from translateKeyDown.
        if (pc >= 32 && pc != 127) keys.emplace_back(1, static_cast<char>(pc));
    }
    return keys;
}

}  // namespace zeb
