// The keymap's lookups: a keyboard string as a Key, and a key's row of the
// table (the table is the dispatch table of editor/loop.cpp).
#include "editor/keymap.h"

#include "platform/keyboard.h"

namespace zeb {

std::optional<Key> Key::of(const std::string& text) {
    if (isExtended(text)) return scanCode(text[1]);
    if (text.size() == 1) return typed(text[0]);
    return std::nullopt;
}

std::string Key::text() const { return isScanCode ? extendedKey(code) : std::string(1, code); }

const KeyCommand* findCommand(const std::string& text) {
    const std::optional<Key> key = Key::of(text);
    if (!key) return nullptr;
    for (const KeyCommand& command : keymap()) {
        if (command.key == *key) return &command;
    }
    return nullptr;
}

}  // namespace zeb
