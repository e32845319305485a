// A file name written into an output stays a name: a line break in the
// model's name cannot end the comment it stands in and become code. The name
// here would make TeX read /etc/passwd (^^2f is "/") into the figure.
#include <gtest/gtest.h>

#include <string>

#include "zebfig_run.h"

namespace zeb::e2e {
namespace {

const std::string kHostileName = "q\n\\input{^^2fetc^^2fpasswd}%.zem";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(OutputNames, ControlCharactersInTheModelsNameBecomeBlanksInEveryFigure) {
    const fs::path dir = figScratch("hostile-name");
    fs::copy_file(exampleModel("loop.zem"), dir / kHostileName);
    const testkit::ShellRun run = runZebfig(dir, testkit::shellQuoted(kHostileName) + " -o fig.tikz -o fig.svg");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string tikz = testkit::readFile(dir / "fig.tikz");
    EXPECT_EQ(tikz.rfind("% q \\input{^^2fetc^^2fpasswd}%.zem drawn by zebfig ", 0), 0u) << tikz;
    EXPECT_FALSE(contains(tikz, "\n\\input")) << tikz;
    const std::string svg = testkit::readFile(dir / "fig.svg");
    EXPECT_TRUE(contains(svg, "<title>q \\input{^^2fetc^^2fpasswd}%.zem</title>")) << svg;

    // Typeset, the figure holds the diagram and nothing of the password file.
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftotext")) return;
    const testkit::ShellRun pdf = runZebfig(dir, testkit::shellQuoted(kHostileName) + " -o fig.pdf");
    ASSERT_EQ(pdf.status, 0) << pdf.output;
    const testkit::ShellRun text = testkit::runShell(dir, "pdftotext fig.pdf -");
    EXPECT_TRUE(contains(text.output, "G")) << text.output;
    EXPECT_FALSE(contains(text.output, "root:")) << text.output;
}

}  // namespace
}  // namespace zeb::e2e
