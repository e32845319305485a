// What ZEBFIG tells its user beyond the figure: wires it cannot draw, with
// their line; a contact table too small, with the -# that holds the model;
// the options the converters' formats ignore; the system's own words for a
// file that cannot be written; connector numbers of a model never exported;
// and a figure beyond TeX's largest size scaled down.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "zebfig_run.h"

namespace zeb::e2e {
namespace {

using testkit::readFile;
using testkit::runShell;
using testkit::writeFile;

const std::string Header = "ZEBEDIT Model File. File version\n1.0\n";
const std::string WiresLine = "\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\n";

class ZebfigMessages : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = figScratch(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ZebfigMessages, AWireToAMissingElementIsNamedWithItsLine) {
    writeFile(dir / "m.zem", Header + "El 1 -40 0 0 0 1 1  In \nEl 2 0 0 8 5 1 4  G(s)   - ZEB  1\n" + WiresLine +
                                 "1,1,2,2\n2,1,99,1\n");
    const testkit::ShellRun run = runZebfig(dir, "m.zem -o m.svg");
    // Drawn without it, as the converters draw it, but no success.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(run.output.ends_with("\nzebfig: 1 of 2 wires not drawn: the figures written lack them\n"))
        << run.output;
    EXPECT_NE(run.output.find("zebfig: m.zem: 1 wire names an element the model does not have (first on line 8): "
                              "not drawn"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(dir / "m.svg"));
}

TEST_F(ZebfigMessages, TooSmallAContactTableNamesTheOptionThatHoldsTheModel) {
    // 40 summers of four pins: 160 contacts; at -#100 the elements fit in the
    // tables but their pins do not.
    std::string model = Header;
    std::string wires;
    for (int i = 1; i <= 40; ++i) {
        model += "El " + std::to_string(i) + " " + std::to_string(i * 12) + " 0 4 4 1 5  Sum\n";
        if (i > 1) wires += std::to_string(i - 1) + ",1," + std::to_string(i) + ",3\n";
    }
    writeFile(dir / "sums.zem", model + WiresLine + wires);
    const testkit::ShellRun run = runZebfig(dir, "-#100 sums.zem -o s.svg -o s.tex -o s.ps -o s.hpg");
    // Drawn as the converters draw it, and, as theirs, no success.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(run.output.ends_with("\nzebfig: 16 of 39 wires not drawn: the figures written lack them\n"))
        << run.output;
    for (const char* figure : {"s.svg", "s.tex", "s.ps", "s.hpg"}) EXPECT_TRUE(fs::exists(dir / figure)) << figure;
    EXPECT_NE(run.output.find("CONTACT memory exceeded"), std::string::npos) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("the model's 160 pins need -#([0-9]+)"))) << run.output;
    const std::string needed = m[1];
    EXPECT_EQ(needed, "162");  // the last summer's pins start at 157, with five rows spare
    // That option is enough, and one less is not.
    const testkit::ShellRun enough = runZebfig(dir, "-#" + needed + " sums.zem -o s.svg");
    EXPECT_EQ(enough.status, 0);
    EXPECT_EQ(enough.output.find("CONTACT"), std::string::npos) << enough.output;
    const testkit::ShellRun less = runZebfig(dir, "-#" + std::to_string(std::stoi(needed) - 1) + " sums.zem -o s.svg");
    EXPECT_NE(less.output.find("CONTACT memory exceeded"), std::string::npos) << less.output;
}

TEST_F(ZebfigMessages, TheConvertersFormatsNameTheOptionsTheyIgnore) {
    fs::copy_file(exampleModel("loop.zem"), dir / "loop.zem");
    const testkit::ShellRun run =
        runZebfig(dir, "--blocks fraction --width 84 --signs loop.zem -o l.tex -o l.ps -o l.hpg -o l.svg");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"l.tex", "l.ps", "l.hpg"}) {
        EXPECT_NE(run.output.find(std::string("zebfig: ") + name + ": --blocks, --signs, --width ignored"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_EQ(run.output.find("l.svg:"), std::string::npos) << run.output;
    // Without such options nothing is said.
    EXPECT_EQ(runZebfig(dir, "loop.zem -o l.tex").output, "");
}

TEST_F(ZebfigMessages, AnOutputThatCannotBeWrittenSaysWhy) {
    fs::copy_file(exampleModel("loop.zem"), dir / "loop.zem");
    const testkit::ShellRun run = runZebfig(dir, "loop.zem -o loop.zem.d/x.svg -o loop.zem/x.svg");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Not a directory"), std::string::npos) << run.output;
}

TEST_F(ZebfigMessages, ConnectorNumbersOfAModelNeverExported) {
    // The loop example's input and output carry no number (never exported).
    fs::copy_file(exampleModel("loop.zem"), dir / "loop.zem");
    const std::string before = readFile(dir / "loop.zem");
    ASSERT_EQ(runZebfig(dir, "--numbers loop.zem -o loop.tikz").status, 0);
    const std::string tikz = readFile(dir / "loop.tikz");
    EXPECT_NE(tikz.find("\\node[anchor=east,align=right,font=\\scriptsize] at (-68,0) {1};"), std::string::npos) << tikz;
    EXPECT_NE(tikz.find("\\node[anchor=west,align=left,font=\\scriptsize] at (50,0) {1};"), std::string::npos) << tikz;
    EXPECT_EQ(readFile(dir / "loop.zem"), before);  // the file is not changed
}

TEST_F(ZebfigMessages, AFigureBeyondTexsLargestSizeIsScaledDown) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdfinfo")) GTEST_SKIP() << "no pdflatex";
    fs::copy_file(exampleModel("loop.zem"), dir / "loop.zem");
    const testkit::ShellRun run = runZebfig(dir, "--scale 80 loop.zem -o big.pdf");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("beyond TeX's largest size (5.75 m): scaled down to"), std::string::npos) << run.output;
    const testkit::ShellRun info = runShell(dir, "pdfinfo big.pdf");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.output, m, std::regex("Page size: +([0-9.]+) x"))) << info.output;
    EXPECT_LE(std::stod(m[1]) * 25.4 / 72, 5760);
    EXPECT_GT(std::stod(m[1]) * 25.4 / 72, 5000);
}

}  // namespace
}  // namespace zeb::e2e
