// What "B", "H" and "P" write over: a file that is there already only after
// RETURN at the save dialog's question, the loaded model never.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/model.h"
#include "harness.h"
#include "tests/common/diagram.h"

namespace zeb::test {
namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An input, a block and an output, loaded from "lp.zem".
void loadedLoop(Harness& h) {
    testkit::Diagram d{h.model};
    const int g = d.block(0, 0, "G", "1", "[1 1]");
    d.wire(d.input(-40, 0), g, 2);
    d.wire(g, d.output(40, 0));
    h.model.loadname = "lp.zem";
    writeText("lp.zem", "the model as saved\r\n");
}

struct Command {
    const char* keys;     // the command key and its name question
    const char* written;  // a line the written file holds
};
constexpr Command kCommands[] = {
    {"B", "zebbuild"},
    {"H", "END OF HELP FILE"},
    {"P", "---------- Element"},
};

TEST(OutputsOfTheEditor, AFileThatIsThereIsReplacedOnlyAfterReturn) {
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.keys);
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(confirm ? "RETURN" : "Esc");
            scratchDir("outputs-existing");
            writeText("notes.txt", "the user's notes\r\n");
            Harness h;
            loadedLoop(h);
            h.type(c.keys).type("notes.txt\r").key(confirm ? "Enter" : "Esc");
            h.run();
            EXPECT_TRUE(h.printed("File notes.txt already exists. RETURN to overwrite, else ESC."));
            EXPECT_EQ(h.toneCount(2000), 1);
            const std::string text = readFile("notes.txt");
            if (confirm) {
                EXPECT_NE(text.find(c.written), std::string::npos) << text;
            } else {
                EXPECT_EQ(text, "the user's notes\r\n");
                EXPECT_FALSE(h.platform.display.isTextMode());
            }
            // A new name is written without a question.
            h.type(c.keys).type("new.txt\r");
            h.run();
            EXPECT_NE(readFile("new.txt").find(c.written), std::string::npos);
            EXPECT_EQ(h.toneCount(2000), 1);
        }
    }
}

TEST(OutputsOfTheEditor, TheLoadedModelIsNeverWrittenOverWhateverItsSpelling) {
    for (const Command& c : kCommands) {
        for (const char* name : {"lp.zem", "./lp.zem", "link.zem"}) {
            SCOPED_TRACE(std::string(c.keys) + " " + name);
            scratchDir("outputs-model");
            Harness h;
            loadedLoop(h);
            std::filesystem::create_symlink("lp.zem", "link.zem");
            h.type(c.keys).type(std::string(name) + "\r").key("Enter");
            h.run();
            EXPECT_EQ(readFile("lp.zem"), "the model as saved\r\n");
            EXPECT_TRUE(h.shown(std::string("File ") + name + " is the model file. Nothing written."));
            EXPECT_FALSE(h.printed("already exists"));
            EXPECT_FALSE(h.platform.display.isTextMode());
        }
    }
}

// The save of a model file that has another name (a hard link) writes the
// one file both names show.
TEST(OutputsOfTheEditor, SavingAHardLinkedModelKeepsTheLink) {
    scratchDir("outputs-linked");
    writeText("lp.zem", "the model as saved\r\n");
    std::filesystem::create_hard_link("lp.zem", "other.zem");
    Harness h;
    h.model.loadname = "lp.zem";
    h.at(16, 8).type("I");
    h.type("S").key("Enter").key("Enter");  // the name as loaded; overwrite
    h.run();
    const std::string saved = readFile("lp.zem");
    EXPECT_NE(saved.find("El   1     16      8  0  0 1 1  In "), std::string::npos) << saved;
    EXPECT_EQ(readFile("other.zem"), saved);
    EXPECT_EQ(std::filesystem::hard_link_count("lp.zem"), 2u);
}

}  // namespace
}  // namespace zeb::test
