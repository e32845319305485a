// Every character of a model's texts printed by ZEBFIG's TeX figures: UTF-8
// and Latin-1 texts, accents, the euro, Greek letters, quotes; a placeholder
// and a warning for what no LaTeX font has; and only scalable (Type 1) fonts
// in the PDF, as journals' checks ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zebfig_run.h"

namespace zeb::e2e {
namespace {

using testkit::readFile;
using testkit::runShell;
using testkit::shellQuoted;
using testkit::writeFile;

struct Label {
    std::string set, txt;
};

std::string labelsModel(const std::vector<Label>& labels) {
    std::string text = "ZEBEDIT Model File. File version\n1.0\n";
    for (size_t i = 0; i < labels.size(); ++i) {
        text += "El " + std::to_string(i + 1) + " 0 " + std::to_string(-10 * int(i)) + "  0  0 0 6  Lab \n";
        if (!labels[i].set.empty()) text += " s " + labels[i].set + "\n";
        if (!labels[i].txt.empty()) text += " t " + labels[i].txt + "\n";
    }
    return text + "\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\n";
}

class ZebfigCharacters : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftotext") || !testkit::haveTool("pdffonts")) {
            GTEST_SKIP() << "pdflatex or poppler-utils missing";
        }
        dir = figScratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
};

TEST_F(ZebfigCharacters, EveryCharacterTypedIsPrinted) {
    const std::vector<Label> labels = {
        {"", "caf\xc3\xa9 na\xc3\xafve"},                                   // UTF-8 Txt
        {"", "5\xe2\x82\xac \xe2\x80\x93 \xe2\x80\x9cq\xe2\x80\x9d"},       // euro, dash, quotes
        {"\xce\xa9 $x$", "fallback"},                                       // a Set text with a UTF-8 Greek letter
        {"Caf\xe9 $y$", "fallback"},                                        // a Latin-1 Set text
        {"", "\xc5\x81\xc3\xb3" "d\xc5\xba \xc3\x86 \xc3\x9f \xce\xb1"},    // Polish, Latin-1 letters, Greek
        {"", "a~b^c\"d\""},
        {"", "x\xe4\xb8\xadx"},                                             // no LaTeX font has it
    };
    writeFile(dir / "chars.zem", labelsModel(labels));
    const testkit::ShellRun run = runZebfig(dir, "chars.zem -o chars.pdf -o chars.eps -o chars.tikz");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("zebfig: element 7 (label): a character LaTeX has no font for"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("element 3"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir / "chars.eps"));
    const testkit::ShellRun text = runShell(dir, "pdftotext chars.pdf -");
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* shown : {"caf\xc3\xa9 na\xc3\xafve", "5\xe2\x82\xac \xe2\x80\x93 \xe2\x80\x9cq\xe2\x80\x9d",
                              "Caf\xc3\xa9", "\xc5\x81\xc3\xb3" "d\xc5\xba", "\xc3\x86", "\xc3\x9f",
                              "\xce\xb1", "a~b^c\"d\"", "?"}) {
        EXPECT_NE(text.output.find(shown), std::string::npos) << shown << " in\n" << text.output;
    }
    // Omega, which the math fonts' tables may name as the ohm sign.
    EXPECT_TRUE(text.output.find("\xce\xa9") != std::string::npos || text.output.find("\xe2\x84\xa6") != std::string::npos)
        << text.output;
    EXPECT_EQ(text.output.find("fallback"), std::string::npos) << text.output;
    // The picture in a paper of LaTeX's defaults (OT1), too.
    writeFile(dir / "paper.tex",
              "\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n\\input{chars.tikz}\n\\end{document}\n");
    const testkit::ShellRun paper = runShell(dir, "pdflatex -interaction=nonstopmode -halt-on-error paper.tex");
    ASSERT_EQ(paper.status, 0) << paper.output;
    const testkit::ShellRun paperText = runShell(dir, "pdftotext paper.pdf -");
    // (OT1 builds accented letters from a letter and an accent.)
    EXPECT_NE(paperText.output.find("\xc3\x86 \xc3\x9f"), std::string::npos) << paperText.output;
    EXPECT_NE(paperText.output.find("5\xe2\x82\xac"), std::string::npos) << paperText.output;
}

TEST_F(ZebfigCharacters, ThePdfHoldsNoBitmapFont) {
    fs::copy_file(figFixture("figure_all.zem"), dir / "all.zem");
    writeFile(dir / "chars.zem", labelsModel({{"", "$ ~ ^ \" \\ caf\xc3\xa9 5\xe2\x82\xac \xc2\xb0 \xc2\xb5 \xc2\xa7"}}));
    std::vector<std::string> models = {"all.zem", "chars.zem"};
    for (const char* example : {"loop.zem", "mimo.zem", "sketch.zem"}) {
        fs::copy_file(exampleModel(example), dir / example);
        models.push_back(example);
    }
    for (const std::string& model : models) {
        for (const char* mode : {"titles", "fraction", "numbers"}) {
            const testkit::ShellRun run =
                runZebfig(dir, "-#2000 --numbers --blocks " + std::string(mode) + " " + model + " -o f.pdf");
            ASSERT_EQ(run.status, 0) << model << " " << mode << ": " << run.output;
            const testkit::ShellRun fonts = runShell(dir, "pdffonts f.pdf");
            ASSERT_EQ(fonts.status, 0) << fonts.output;
            EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << model << " " << mode << ":\n" << fonts.output;
            EXPECT_NE(fonts.output.find("Type 1"), std::string::npos) << model << " " << mode << ":\n" << fonts.output;
        }
    }
}

}  // namespace
}  // namespace zeb::e2e
