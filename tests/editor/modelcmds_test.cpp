// Load, Join and their name rules, the clearing question of Load, damaged
// files, sketch files, and a save/load round trip through the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/editor/harness.h"

namespace zeb::test {
namespace {

// Input 1, block 2 (Txt G, Num 1, Den [1 1]), output 3, two wires.
const char* kSmall =
    "ZEBEDIT Model File. File version\r\n"
    "1.0\r\n"
    "El   1    -48      0  2  2 1 1  In \r\n"
    "El   2      0      0  8  5 1 4  G(s)   - ZEB  1\r\n"
    " t G\r\n"
    " n 1\r\n"
    " d [1 1]\r\n"
    "El   3     48      0  2  2 1 2  Out\r\n"
    "\r\n"
    "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n"
    "1,1,2,2\r\n"
    "2,1,3,1\r\n";

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the CR LF pairs of the model text as they are; in text mode a platform
    // that translates line ends would add a second CR.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class ModelCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests write the same relative name, small.zem, so the scratch directory is asked
        // for under the name of the running test.
        scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

TEST_F(ModelCommands, LoadAddsZemAndDerivesContacts) {
    writeText("small.zem", kSmall);
    Harness h;
    h.type("L").type("small").key("Enter");
    h.run();
    EXPECT_EQ(h.model.loadname, "small.zem");
    EXPECT_EQ(h.item(2).itemtxt, "G");
    EXPECT_EQ(h.item(2).itemden, "[1 1]");
    EXPECT_EQ(h.countLinks(), 2);
    // Contacts derived and the wires resolved by the redraw.
    EXPECT_FLOAT_EQ(h.contact(h.item(2).itemcon).x, 8);
    EXPECT_NE(h.link(1).linktocon, 0);
    EXPECT_TRUE(h.printed("Loading from small.zem"));
}

TEST_F(ModelCommands, LoadLooksAtTheLastPathComponentOnly) {
    // The dot in the directory name is the point: a search for an extension in the whole path
    // would find ".dels", leave .zem off and miss the file.
    std::filesystem::create_directory("mo.dels");
    writeText("mo.dels/loop.zem", kSmall);
    Harness h;
    h.key("F3").type("mo.dels/loop").key("Enter");
    h.run();
    EXPECT_EQ(h.model.loadname, "mo.dels/loop.zem");
    EXPECT_EQ(h.countKind(KindBlock), 1);
}

TEST_F(ModelCommands, LoadOverAModelAsksFirst) {
    writeText("small.zem", kSmall);
    Harness h;
    // This input and the one in the file are both element 1, so the count of inputs is 1 whichever
    // survives. Its y of 80, against 0 in the file, tells them apart.
    h.at(0, 80).type("I");
    h.type("L").type("small").key("Enter").type("n");
    h.run();
    EXPECT_TRUE(h.printed("Are you sure you want to kill the model in memory? (y/n)"));
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_EQ(h.item(1).itemy, 80);  // kept, nothing read over it
    EXPECT_EQ(h.countKind(KindBlock), 0);
    h.type("L").type("small").key("Enter").type("y");
    h.run();
    EXPECT_EQ(h.countKind(KindBlock), 1);
    EXPECT_EQ(h.item(1).itemy, 0);
}

TEST_F(ModelCommands, JoinPutsTheFileBelowTheModel) {
    writeText("small.zem", kSmall);
    Harness h;
    h.type("L").type("small").key("Enter");
    h.type("J").type("small").key("Enter");
    h.run();
    EXPECT_EQ(h.countKind(KindBlock), 2);
    // The file's elements 1 to 3 go in behind the three already there and become 4 to 6. Its block
    // 2 is therefore 5, and its wires 1-2 and 2-3 must be renumbered to 4-5 and 5-6.
    EXPECT_EQ(h.item(5).itemt, KindBlock);
    EXPECT_EQ(h.item(5).itemy, -50);  // highest new y 50 below the lowest old one
    EXPECT_NE(h.findLink(4, 5), 0);
    EXPECT_NE(h.findLink(5, 6), 0);
    EXPECT_EQ(h.countLinks(), 4);
}

TEST_F(ModelCommands, DamagedFileIsReportedAndWaitsForAKey) {
    writeText("bad.zem", "not a model\r\n");
    Harness h;
    // The k is the key that the error report waits for; after it the display must be back in
    // graphics mode.
    h.type("L").type("bad").key("Enter").type("k");
    h.run();
    EXPECT_TRUE(h.printed("ERROR in file. Top line should be"));
    EXPECT_TRUE(h.printed("Press any key."));
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST_F(ModelCommands, SketchFileSwitchesToSketchMode) {
    std::string sketch = kSmall;
    // The search includes the CR LF before the version, so a 1.0 elsewhere in a line cannot match.
    // Adding 2 steps over that pair, and the three characters 1.0 become -1.0.
    sketch.replace(sketch.find("\r\n1.0") + 2, 3, "-1.0");
    writeText("sk.zem", sketch);
    Harness h;
    h.type("L").type("sk").key("Enter").key("Enter");
    h.run();
    EXPECT_TRUE(h.model.sketch);
    // Saved again, it is stamped as a sketch.
    h.type("S").key("Enter").key("Enter");
    h.run();
    EXPECT_NE(readFile("sk.zem").find("\r\n-1.0\r\n"), std::string::npos);
}

TEST_F(ModelCommands, SaveAndLoadRoundTrip) {
    writeText("small.zem", kSmall);
    Harness h;
    h.type("L").type("small").key("Enter");
    h.type("S").key("Backspace").key("Enter");  // edits the name: small.zem -> small.ze
    h.run();
    // A second harness has its own model, so what it holds after the load can come from the saved
    // file and not from tables left by the first.
    Harness again;
    again.type("L").type("small.ze").key("Enter");
    again.run();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(again.item(i).itemt, h.item(i).itemt);
        EXPECT_EQ(again.item(i).itemx, h.item(i).itemx);
        EXPECT_EQ(again.item(i).itemtxt, h.item(i).itemtxt);
    }
    EXPECT_EQ(again.countLinks(), 2);
}

}  // namespace
}  // namespace zeb::test
