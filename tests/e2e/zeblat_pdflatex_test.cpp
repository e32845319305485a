// ZEBLAT's output through the real pdflatex, with the style files of support/.
#include <gtest/gtest.h>

#include "zeblat_run.h"

namespace zeb::e2e {
namespace {

// Every element kind, straight, slanted and negative wires, label codes, a
// "!" title and a "!" label: compiled once in each block mode.
TEST(ZeblatPdflatex, RichModelCompilesInEveryBlockMode) {
    struct Mode {
        const char* name;
        std::vector<std::string> blockAnswers;  // NUM/DEN (and ZEB) answers
    };
    const Mode modes[] = {{"titles", {"", ""}}, {"numden", {"y"}}, {"zebnumbers", {"", "y"}}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        const fs::path dir = scratchDir(std::string("pdflatex-") + m.name);
        fs::copy_file(fixture("zeblat_rich.zem"), dir / "rich.zem");
        std::vector<std::string> answers = {"rich", "", "", "", ""};
        answers.insert(answers.end(), m.blockAnswers.begin(), m.blockAnswers.end());
        answers.insert(answers.end(), {"", "11", "\\small"});
        const ProgramRun run = runProgram("zeblat", dir, answers);
        ASSERT_EQ(run.status, 0) << run.out;
        const std::string tex = readFile(dir / "rich.tex");
        ASSERT_NE(tex.find("\\slantline"), std::string::npos);
        ASSERT_NE(tex.find("{\\tiny $-$}"), std::string::npos);

        const ProgramRun latex = runShell(
            dir, "TEXINPUTS=" + quoted(std::string(ZEB_SUPPORT_DIR) + "//:") +
                     " pdflatex -interaction=nonstopmode -halt-on-error rich.tex");
        EXPECT_EQ(latex.status, 0) << latex.out;
        const std::string log = readFile(dir / "rich.log");
        EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
        EXPECT_NE(log.find("zeblat.sty"), std::string::npos) << "the style file was not used";
        EXPECT_NE(log.find("zeblocal.sty"), std::string::npos);
        const std::string pdf = readFile(dir / "rich.pdf");
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    }
}

// Num and Den are MATLAB texts: a "^" before a letter, "%", "#", "&", "$",
// braces, "~" and "\\" in them, and "!" labels whose second character is a
// brace, "%" or another special character, all compile.
TEST(ZeblatPdflatex, LatexSpecialCharactersInBlockTextsAndBangLabelsCompile) {
    const fs::path dir = scratchDir("pdflatex-oddtexts");
    fs::copy_file(fixture("zeb_odd_texts.zem"), dir / "oddtexts.zem");
    const ProgramRun run = runProgram("zeblat", dir, {"oddtexts", "", "", "", "", "y", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string tex = readFile(dir / "oddtexts.tex");
    ASSERT_NE(tex.find("{\\mbox{s\\pwr n+1}}{\\mbox{s\\pwr2+2s}}"), std::string::npos) << tex;
    ASSERT_NE(tex.find("\\makebox(0,0){!\\%}"), std::string::npos) << tex;
    const ProgramRun latex = runShell(
        dir, "TEXINPUTS=" + quoted(std::string(ZEB_SUPPORT_DIR) + "//:") +
                 " pdflatex -interaction=nonstopmode -halt-on-error oddtexts.tex");
    EXPECT_EQ(latex.status, 0) << latex.out;
    const std::string log = readFile(dir / "oddtexts.log");
    EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
    EXPECT_EQ(readFile(dir / "oddtexts.pdf").substr(0, 5), "%PDF-");
}

TEST(ZeblatPdflatex, OverriddenLayoutCompiles) {
    const fs::path dir = scratchDir("pdflatex-layout");
    fs::copy_file(fixture("zeblat_rich.zem"), dir / "rich.zem");
    const std::vector<std::string> answers = {
        "rich", "", "", "y",                                  // override
        "120", "", "y", "10", "20", "", "y", "-110 70 -80 80", "", "",  // layout, clip the output
        "", "y", "", "", ""};
    const ProgramRun run = runProgram("zeblat", dir, answers);
    ASSERT_EQ(run.status, 0) << run.out;
    const ProgramRun latex = runShell(
        dir, "TEXINPUTS=" + quoted(std::string(ZEB_SUPPORT_DIR) + "//:") +
                 " pdflatex -interaction=nonstopmode -halt-on-error rich.tex");
    EXPECT_EQ(latex.status, 0) << latex.out;
    EXPECT_TRUE(fs::exists(dir / "rich.pdf"));
}

}  // namespace
}  // namespace zeb::e2e
