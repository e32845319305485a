// zebedit's square wires by view: the modern view starts with them on, the
// classic view (the default of headless runs) with them off, so the same
// move of the example loop's block saves stepped wires in one and slanted
// wires in the other.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/zebedit_run.h"
#include "tests/e2e/zem_wires.h"

namespace zebedit_test {
namespace {

// The lines of a model file that name an element ("El   3      8     16 ...").
std::vector<std::string> elementLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("El ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(ZebeditSquareWires, TheModernViewStartsWithSquareWiresAndTheClassicViewWithout) {
    struct Case {
        const char* view;
        size_t elements;  // the loop's 7, and the corners of two steps
        std::vector<std::string> slanted;
    };
    // Classic: the wires into and out of the block slant, as they always did.
    for (const Case& c : {Case{"modern", 11, {}}, Case{"classic", 7, {"2,1,3,2", "-3,1,4,1"}}}) {
        const fs::path dir = freshDir(std::string("square-") + c.view);
        fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
        // The block at (8, 0) moved up by 16; saved as moved.zem.
        writeFile(dir / "k.keys",
                  "key Right\nkey Right\ntype m\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\n"
                  "type S\nkey PgUp\nline moved\n");
        const RunResult r = runZebedit(dir, {"--script", "k.keys", "--view", c.view, "loop.zem", "-cg"});
        ASSERT_EQ(r.status, 0) << c.view << ": " << r.output;
        const std::string saved = readFile(dir / "moved.zem");
        const std::vector<std::string> lines = elementLines(saved);
        ASSERT_EQ(lines.size(), c.elements) << c.view;
        EXPECT_EQ(lines[2].substr(0, 20), "El   3      8     16") << c.view;
        EXPECT_EQ(slantedWires(saved), c.slanted) << c.view << "\n" << saved;
    }
}

}  // namespace
}  // namespace zebedit_test
