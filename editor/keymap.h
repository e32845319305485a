// The editor's keymap: one table of the command keys, read by the dispatch,
// by the undo history for its step names and by the help for its key list.
// The table itself is the dispatch table of editor/loop.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zeb {

class Editor;

// A key as the keyboard delivers it: a typed character, or the scan code of a
// key without one (function keys, Ins), which the keyboard spells "\0" + code.
struct Key {
    bool isScanCode = false;
    char code = 0;

    static constexpr Key typed(char c) { return Key{false, c}; }
    static constexpr Key scanCode(char c) { return Key{true, c}; }
    // The key a keyboard string names; none for "" and longer strings.
    static std::optional<Key> of(const std::string& text);
    std::string text() const;

    friend constexpr bool operator==(Key, Key) = default;
};

// The state a command needs; in any other the key is refused as `refusal` says.
enum class Mode {
    Any,
    Wiring,        // a wire in progress; refused with a beep
    BlockDiagram,  // not in sketch mode; refused silently
    Sketch,        // only in sketch mode; refused silently
};

struct KeyCommand {
    Key key;
    void (*run)(Editor&);
    // The undo step the command makes; nullptr for keys that change nothing
    // the history keeps (views, overlays, saves, listings).
    const char* stepName;
    Mode mode;
    // The command's lines on the help's page of added keys (lines joined by
    // "\n"); nullptr for keys the seven pages describe or the help leaves out.
    const char* addedKeyHelp;
};

// Every command key, each once; the keys of the added-keys help page in the
// order that page lists them.
const std::vector<KeyCommand>& keymap();
// The table's row of `key`; nullptr for keys without a command (movement).
const KeyCommand* findCommand(const std::string& key);

// True when the editor is in the state `mode` names.
bool inMode(const Editor& ed, Mode mode);

}  // namespace zeb
