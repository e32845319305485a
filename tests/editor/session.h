// An editor session for the undo, copy and title tests: a harness in a
// scratch folder of its own, the feedback loop of examples/loop.keys drawn by
// its keys, and saves through the save dialog read back as bytes.
#pragma once

#include <string>

#include "platform/headless/script.h"
#include "tests/editor/harness.h"

namespace zeb::test {

// The keys of a key script queued on the harness; `dropLast` items at the
// end are left out.
inline void queueScript(Harness& h, const std::string& text, size_t dropLast = 0) {
    const std::vector<ScriptItem> items = parseKeyScript(text);
    for (size_t i = 0; i + dropLast < items.size(); ++i) {
        const ScriptItem& item = items[i];
        if (item.kind == ScriptItem::Kind::Key) h.key(item.text);
    }
}

// The loop of examples/loop.keys without its save ("type S", "line loop").
inline void drawLoop(Harness& h) {
    queueScript(h, readFile(std::string(ZEB_SOURCE_DIR) + "/examples/loop.keys"), 1 + 5);
    h.run();
}

inline int firstOfKind(Harness& h, int kind) {
    for (int i = 1; i <= h.model.modsize(); ++i)
        if (h.item(i).itemt == kind) return i;
    return 0;
}

struct Session {
    std::string dir;
    Harness h;
    int saves = 0;

    // With `mouse` a three-button mouse is present.
    explicit Session(const std::string& name, const std::string& options = "-cg", bool mouse = false)
        : dir(scratchDir(name)), h(options, mouse) {}

    // Saves through "S" under the next name (s1.zem, s2.zem, ...) and returns
    // the file's bytes.
    std::string save() {
        const std::string name = "s" + std::to_string(++saves);
        h.type("S");
        for (int i = 0; i < 20; ++i) h.key("Backspace");
        h.type(name + "\r");
        h.run();
        return readFile(dir + "/" + name + ".zem");
    }
};

}  // namespace zeb::test
