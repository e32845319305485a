// What the sign of a wire line means, as the model file's manual says: it
// inverts the signal only on a wire that ends at a summer, a block or an
// output. The example loop's editor writes its main path into the junction
// and on to the corners as negative ("-3,1,4,1"); with those signs dropped
// every program gives the same result, and the manual says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace {

namespace fs = std::filesystem;
using zeb::testkit::readFile;
using zeb::testkit::shellQuoted;

std::string run(const fs::path& dir, const std::string& command) {
    return zeb::testkit::runShell(dir, command).output;
}

std::string program(const char* name) { return shellQuoted((fs::path(ZEB_BIN_DIR) / name).string()); }

TEST(WireSigns, ASignOnAWireIntoAJunctionOrACornerChangesNothing) {
    const fs::path dir = zeb::testkit::freshFolder("zeb-wire-signs");
    const std::string loop = readFile(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem");
    ASSERT_NE(loop.find("\r\n-3,1,4,1\r\n"), std::string::npos) << "the example's main path into the junction";
    std::string plain = loop;
    for (const std::string into : {"-3,1,4,1", "-4,1,6,1", "-6,1,7,1"}) {
        plain.replace(plain.find("\r\n" + into + "\r\n") + 2, 1, "");
    }
    ASSERT_NE(plain.find("\r\n-7,1,2,4\r\n"), std::string::npos) << "the feedback into the summer stays inverted";
    zeb::testkit::writeFile(dir / "signed.zem", loop);
    zeb::testkit::writeFile(dir / "plain.zem", plain);

    const std::string transfer = run(dir, program("zebtf") + " signed.zem");
    EXPECT_EQ(transfer.rfind("y1/u1 = 1 / (s + 2)\n", 0), 0u) << transfer;
    EXPECT_EQ(transfer, run(dir, program("zebtf") + " plain.zem"));
    run(dir, program("zebplot") + " signed.zem signed.hpg -cg");
    run(dir, program("zebplot") + " plain.zem plain.hpg -cg");
    EXPECT_EQ(readFile(dir / "signed.hpg"), readFile(dir / "plain.hpg"));
    EXPECT_FALSE(readFile(dir / "plain.hpg").empty());

    const std::string manual = readFile(fs::path(ZEB_SOURCE_DIR) / "man" / "zem.5");
    EXPECT_NE(manual.find("On a wire that ends at a corner or a junction the sign means nothing"), std::string::npos);
}

}  // namespace
