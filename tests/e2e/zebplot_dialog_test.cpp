// zebplot run as a user runs it: answers piped in, the plot file checked.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "zebplot_run.h"

namespace zebplot_test {
namespace {

const std::string prologue = "Y;I200;;17:N50;19:;DF;SP1;PU;\r\nSC 0, 3190,0, 1990\r\nLT\r\n";
const std::string epilogue = "PU; PA  0, 0;\r\n";

std::string emptyModel() {
    return "ZEBEDIT Model File. File version\r\n1.0\r\n\r\n"
           "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The worked examples: an In at (-2, 0) alone, and with a Sum at (0, 0).
struct WorkedCase {
    const char* name;
    const char* model;    // fixture name without ".zem"
    const char* answers;
};
void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

class ZebplotWorkedExample : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(ZebplotWorkedExample, PlotsByteForByte) {
    const WorkedCase& c = GetParam();
    const std::string model = c.model;
    const fs::path dir = freshDir(std::string("worked_") + c.name);
    fs::copy_file(fixture(model + ".zem"), dir / (model + ".zem"));
    const RunResult run = runZebplot(dir, c.answers);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(dir / (model + ".hpg")), readFile(fixture(model + ".hpg")));
    // The circle of the Sum is no vector: both report the In's two.
    EXPECT_TRUE(contains(run.output, "HPGL FILE WRITTEN. Vectors =  2 \n")) << run.output;
    EXPECT_TRUE(contains(run.output, "Bye from ZEBPLOT")) << run.output;
}

const WorkedCase workedCases[] = {
    {"InputAlone", "worked", "worked\n\n"},
    {"SummerAddsItsCircle", "worked_sum", "worked_sum.zem\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Zebplot, ZebplotWorkedExample, ::testing::ValuesIn(workedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZebplotDialog, ShowsBannerAndQuestionsInOrder) {
    const fs::path dir = freshDir("banner");
    fs::copy_file(fixture("worked.zem"), dir / "worked.zem");
    const RunResult run = runZebplot(dir, "worked\nplot\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string rule(73, '-');
    const std::vector<std::string> inOrder = {
        rule + "\n                        Welcome1 to ZEBPLOT version 1.0\n" + rule + "\n",
        "CTRL-BREAK exits",
        "Loadfilename   ====> ",
        "HPGL filename ====> ",
        "HPGL file will be named ====> plot.hpg\n",
        "Running",
        "..",
        "HPGL FILE WRITTEN. Vectors =  2 ",
        "Bye from ZEBPLOT",
    };
    size_t at = 0;
    for (const std::string& part : inOrder) {
        const size_t found = run.output.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << part << "\n"
                                            << run.output;
        at = found + part.size();
    }
}

struct NameCase {
    const char* name;
    const char* modelFile;  // created in the run's folder
    const char* answers;
    const char* plotFile;   // expected output, relative to the folder
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class ZebplotNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ZebplotNames, CompletesTheFileNames) {
    const NameCase& c = GetParam();
    const fs::path dir = freshDir(std::string("names_") + c.name);
    writeFile(dir / c.modelFile, emptyModel());
    const RunResult run = runZebplot(dir, c.answers);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, std::string("HPGL file will be named ====> ") + c.plotFile +
                                         "\n"))
        << run.output;
    EXPECT_EQ(readFile(dir / c.plotFile), prologue + epilogue);
}

const NameCase nameCases[] = {
    {"BothEmpty", "zebedit.zem", "\n\n", "zebedit.hpg"},
    {"ModelWithoutExtension", "model.zem", "model\n\n", "model.hpg"},
    {"OutputWithoutExtension", "model.zem", "model\nout\n", "out.hpg"},
    {"OutputWithItsOwnExtension", "model.zem", "model\nout.plt\n", "out.plt"},
    {"OutputEndingInADot", "model.zem", "model\nresult.\n", "result."},
    {"ModelEndingInADot", "result.", "result.\n\n", "result.hpg"},
    // A backslash is no folder separator here: "..\a" has its dot, is used
    // unchanged, and its base name is the single ".".
    {"BackslashNameUsedUnchanged", "..\\a", "..\\a\n\n", ".hpg"},
    // Dots in folder names do not count: the rules look at the last component.
    {"DotInFolderGetsExtension", "sub.d/demo.zem", "sub.d/demo\n\n", "sub.d/demo.hpg"},
    {"DefaultBesideTheModel", "models.v2/demo.zem", "models.v2/demo.zem\n\n",
     "models.v2/demo.hpg"},
    {"GivenOutputInTheCurrentFolder", "sub.d/demo.zem", "sub.d/demo.zem\nout\n", "out.hpg"},
    {"OutputFolderWithDot", "plots.d/model.zem", "plots.d/model\nplots.d/out\n",
     "plots.d/out.hpg"},
};

INSTANTIATE_TEST_SUITE_P(Zebplot, ZebplotNames, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZebplotErrors, MissingModelReportsErrorNumberAndWritesNothing) {
    const fs::path dir = freshDir("missing");
    const RunResult run = runZebplot(dir, "nosuch\n\n");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "File not found")) << run.output;
    EXPECT_TRUE(contains(run.output, " 53 ")) << run.output;
    EXPECT_TRUE(contains(run.output, "File: nosuch.zem\n")) << run.output;
    // The model is opened before the second question, so it is never asked.
    EXPECT_FALSE(contains(run.output, "HPGL filename")) << run.output;
    EXPECT_FALSE(fs::exists(dir / "nosuch.hpg"));
}

TEST(ZebplotErrors, MissingOutputFolderReportsPathNotFound) {
    const fs::path dir = freshDir("nopath");
    writeFile(dir / "model.zem", emptyModel());
    const RunResult run = runZebplot(dir, "model\nnofolder/out\n");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, " 76 ")) << run.output;
    EXPECT_TRUE(contains(run.output, "File: nofolder/out.hpg\n")) << run.output;
    EXPECT_FALSE(contains(run.output, "HPGL FILE WRITTEN")) << run.output;
}

TEST(ZebplotErrors, PlotNamedAsTheModelKeepsTheModel) {
    // Named directly, and through a folder that leads back to the same file.
    for (const std::string output : {"feedback.zem", "sub/../feedback.zem"}) {
        const fs::path dir = freshDir("same");
        fs::create_directories(dir / "sub");
        fs::copy_file(fixture("feedback.zem"), dir / "feedback.zem");
        const RunResult run = runZebplot(dir, "feedback\n" + output + "\n");
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_TRUE(contains(run.output, "HPGL file " + output + " is the model file"))
            << run.output;
        EXPECT_EQ(readFile(dir / "feedback.zem"), readFile(fixture("feedback.zem"))) << output;
    }
}

TEST(ZebplotErrors, EndOfInputStopsWithAMessage) {
    for (const std::string answers : {"", "model\n"}) {
        const fs::path dir = freshDir("eof");
        writeFile(dir / "model.zem", emptyModel());
        const RunResult run = runZebplot(dir, answers);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_TRUE(contains(run.output, "End of input")) << run.output;
        EXPECT_FALSE(fs::exists(dir / "model.hpg"));
    }
}

TEST(ZebplotErrors, DamagedModelStopsAndKeepsTheOldPlot) {
    // The reader reports a wrong top line; no plot is drawn from the empty tables.
    const fs::path dir = freshDir("damaged");
    writeFile(dir / "bad.zem", "not a model\r\n");
    writeFile(dir / "bad.hpg", prologue + "PU; PA  1555, 975;\r\n" + epilogue);
    const RunResult run = runZebplot(dir, "bad\n\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "ERROR in file. Top line should be")) << run.output;
    EXPECT_TRUE(contains(run.output, "ZEBPLOT stopped, no HPGL file written.")) << run.output;
    EXPECT_FALSE(contains(run.output, "Vectors =")) << run.output;
    EXPECT_EQ(readFile(dir / "bad.hpg"), prologue + "PU; PA  1555, 975;\r\n" + epilogue);
}

// -OO hides block texts and plots each label as a square.
TEST(ZebplotOptions, HiddenTextsPlotBareBlocksAndLabelSquares) {
    const fs::path dir = freshDir("oo");
    fs::copy_file(fixture("feedback.zem"), dir / "feedback.zem");
    const RunResult shown = runZebplot(dir, "feedback\nshown\n");
    const RunResult hidden = runZebplot(dir, "feedback\nhidden\n", "-cg -OO");
    ASSERT_EQ(shown.status, 0) << shown.output;
    ASSERT_EQ(hidden.status, 0) << hidden.output;
    // In 2, Out 2, block 4, label square 4; the seven wires: one vector each,
    // four arrowheads of two (none into the junction and corners), one minus sign.
    EXPECT_TRUE(contains(hidden.output, "Vectors =  28 ")) << hidden.output;
    // With texts the square gives way to the strokes of "G(s)" (8 + 3 + 7 + 3)
    // and "Loop" (3 + 8 + 8 + 6).
    EXPECT_TRUE(contains(shown.output, "Vectors =  70 ")) << shown.output;
    EXPECT_GT(readFile(dir / "shown.hpg").size(), readFile(dir / "hidden.hpg").size());
}

// More vectors than a 16-bit count holds: 8193 hidden labels of 4 vectors each.
TEST(ZebplotCount, ReportsMoreThan32767Vectors) {
    const fs::path dir = freshDir("count");
    std::string model = "ZEBEDIT Model File. File version\r\n1.0\r\n";
    const int labels = 8193;
    for (int n = 1; n <= labels; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "El%4d %6d %6d %2d %2d %1d %1d  Lab \r\n", n,
                      -150 + n % 300, -90 + n / 300 * 6, 0, 0, 0, 6);
        model += line;
    }
    model += "\r\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
    writeFile(dir / "many.zem", model);
    const RunResult run = runZebplot(dir, "many\n\n", "-cg -OO -#8200");
    ASSERT_EQ(run.status, 0) << lastPart(run.output, 2000);
    EXPECT_TRUE(contains(run.output, "HPGL FILE WRITTEN. Vectors =  32772 \n"))
        << lastPart(run.output, 500);
}

}  // namespace
}  // namespace zebplot_test
