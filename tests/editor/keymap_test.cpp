// The keymap against the help and the history that read it: the keys the help
// pages list run a command, no key has two rows, keys that share a command
// share its undo step and the state it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/help.h"
#include "editor/keymap.h"
#include "platform/keyboard.h"

namespace zeb {
namespace {

// A key as the help's key column names it ("c * RET", "h  F1", "b  [R]");
// "" for the mouse buttons in brackets and for the cursor movement, which is
// no command of the table.
std::string keyOfHelpName(const std::string& name) {
    static const std::map<std::string, std::string> named = {
        {"RET", "\r"},
        {"Esc", "\x1b"},
        {"Space", " "},
        {"F1", extendedKey(scan::F1)},
        {"F2", extendedKey(scan::F2)},
        {"F3", extendedKey(scan::F3)},
        {"F5", extendedKey(scan::F5)},
        {"F6", extendedKey(scan::F6)},
        {"Ctrl-Z", "\x1a"},
        {"Ctrl-Y", "\x19"},
        {"Del", extendedKey(scan::Del)},
    };
    if (name.front() == '[' || name == "arrows" || name == "5") return "";
    if (const auto it = named.find(name); it != named.end()) return it->second;
    return name;
}

// The names in the key column (the first nine columns) of the help's key
// pages: the first three and the added keys' page after the seven.
std::vector<std::string> helpKeyNames() {
    std::vector<std::string> names;
    int page = 0;
    for (const std::string& line : pagedHelpText()) {
        if (line == "ff") {
            ++page;
            continue;
        }
        if (page > 2 && page != 7) continue;
        if (line.size() < 10 || line[0] != ' ' || line[1] == ' ') continue;
        std::istringstream column(line.substr(1, 8));
        for (std::string name; column >> name;) names.push_back(name);
    }
    return names;
}

TEST(Keymap, EveryKeyTheHelpListsRunsACommand) {
    const std::vector<std::string> names = helpKeyNames();
    // The three key pages and the added page name more than fifty keys.
    ASSERT_GT(names.size(), 50u);
    for (const std::string& name : names) {
        const std::string key = keyOfHelpName(name);
        if (key.empty()) continue;
        EXPECT_TRUE(Key::of(key).has_value()) << "the help names an unknown key: " << name;
        EXPECT_NE(findCommand(key), nullptr) << "the help lists " << name << ", which runs no command";
    }
}

TEST(Keymap, NoKeyHasTwoRowsAndSharedCommandsAgree) {
    const std::vector<KeyCommand>& table = keymap();
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(Key::of(table[i].key.text()), table[i].key) << "the key spells itself back";
        for (size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_FALSE(table[i].key == table[j].key) << "rows " << i << " and " << j << " have one key";
            if (table[i].run != table[j].run) continue;
            const std::string a = table[i].stepName ? table[i].stepName : "(none)";
            const std::string b = table[j].stepName ? table[j].stepName : "(none)";
            EXPECT_EQ(a, b) << "rows " << i << " and " << j << " run one command";
            EXPECT_EQ(table[i].mode, table[j].mode) << "rows " << i << " and " << j << " run one command";
        }
    }
}

// The history names a step by the key's row; keys that change nothing the
// history keeps have none, and the commands that change the tables have one.
TEST(Keymap, TheHistoryNamesTheStepsOfTheTable) {
    struct Case {
        std::string key;
        const char* step;
    };
    const std::vector<Case> cases = {
        {"D", "delete"},        {"\r", "corner"},     {extendedKey(scan::Ins), "wire"},
        {extendedKey(scan::F3), "load"}, {extendedKey(scan::F10), "sketch mode"}, {"B", "numbering"},
        {"Y", "copy"},          {"h", nullptr},       {extendedKey(scan::F2), nullptr},
        {"\x1a", nullptr},      {"5", nullptr},       {"", nullptr},
        {"ab", nullptr},
    };
    for (const Case& c : cases) {
        const char* step = undoStepName(c.key);
        EXPECT_EQ(step ? std::string(step) : "(none)", c.step ? std::string(c.step) : "(none)") << c.key;
    }
    using Command = void (*)(Editor&);
    const std::vector<Command> changing = {cmdOutput, cmdBlock, cmdSummer, cmdLabel, cmdCircle,
                                           cmdJunctionToCorner, wireStartOrEnd, cmdFreeCorner,
                                           cmdReversePolarity, cmdMove, cmdMoveToGrid, cmdTranslate,
                                           cmdCopy, cmdEconomize, cmdAttributeMode, cmdKill, cmdSketchMode};
    int rows = 0;
    for (const KeyCommand& command : keymap()) {
        if (std::find(changing.begin(), changing.end(), command.run) == changing.end()) continue;
        ++rows;
        EXPECT_NE(command.stepName, nullptr) << command.key.text() << " changes the tables";
    }
    EXPECT_GE(rows, static_cast<int>(changing.size())) << "every command that changes the tables has a key";
}

// The added keys' page is made of the table's help lines: every key with a
// line is on that page, and every line of it that names a key is the table's.
TEST(Keymap, TheAddedKeysPageHoldsTheTablesLines) {
    const std::vector<std::string>& page = newKeysHelpPage();
    int withLines = 0;
    for (const KeyCommand& command : keymap()) {
        if (command.addedKeyHelp == nullptr) continue;
        ++withLines;
        const std::string first = std::string(command.addedKeyHelp).substr(0, std::string(command.addedKeyHelp).find('\n'));
        EXPECT_NE(std::find(page.begin(), page.end(), first), page.end()) << first;
        ASSERT_NE(findCommand(keyOfHelpName(first.substr(1, first.find(' ', 1) - 1))), nullptr) << first;
        EXPECT_TRUE(findCommand(keyOfHelpName(first.substr(1, first.find(' ', 1) - 1)))->key == command.key)
            << "the line names the key of its row: " << first;
    }
    EXPECT_EQ(withLines, 7) << "Ctrl-Z, Ctrl-Y, Y, Del, V, F5 and F6";
}

}  // namespace
}  // namespace zeb
