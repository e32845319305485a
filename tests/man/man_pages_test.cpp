// The manual pages in man/: each one lints clean with mandoc, renders with
// man-db without a warning and has a NAME line that lexgrog reads; every
// program has its page and the model file format has one in section 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testkit::runShell;
using testkit::shellQuoted;

fs::path manFolder() { return fs::path(ZEB_SOURCE_DIR) / "man"; }

std::vector<fs::path> pages() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(manFolder())) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".1" || ext == ".5") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ManualPages, EveryProgramAndTheModelFileHaveOne) {
    std::istringstream list(ZEB_PROGRAMS);
    std::vector<std::string> wanted = {"zem.5"};
    for (std::string program; std::getline(list, program, ',');) wanted.push_back(program + ".1");
    ASSERT_GE(wanted.size(), 5u);
    for (const std::string& page : wanted) EXPECT_TRUE(fs::exists(manFolder() / page)) << page;
}

// The model file's manual names every program that reads the file.
TEST(ManualPages, TheModelFilesPageNamesEveryProgramThatReadsIt) {
    const std::string manual = testkit::readFile(manFolder() / "zem.5");
    const std::string description = manual.substr(0, manual.find(".SH", manual.find(".SH DESCRIPTION") + 1));
    for (const char* reader : {"zeblat", "zebpage", "zebplot", "zebfig", "zebtf"}) {
        EXPECT_NE(description.find(std::string(".BR ") + reader + " (1)"), std::string::npos) << reader;
    }
}

TEST(ManualPages, LintCleanAndRenderWithoutWarnings) {
    ASSERT_TRUE(testkit::haveTool("mandoc")) << "mandoc (Debian package mandoc) is needed";
    ASSERT_TRUE(testkit::haveTool("man")) << "man (Debian package man-db) is needed";
    ASSERT_TRUE(testkit::haveTool("lexgrog")) << "lexgrog (Debian package man-db) is needed";
    const std::vector<fs::path> all = pages();
    ASSERT_FALSE(all.empty());
    for (const fs::path& page : all) {
        SCOPED_TRACE(page.filename().string());
        const std::string file = shellQuoted(page.string());

        const testkit::ShellRun lint = runShell(manFolder(), "mandoc -T lint -W style " + file);
        EXPECT_EQ(lint.status, 0) << lint.output;
        EXPECT_EQ(lint.output, "");

        // Only the warnings: the page itself goes to /dev/null.
        const testkit::ShellRun render =
            runShell(manFolder(), "MANWIDTH=80 man --warnings -l " + file + " 2>&1 > /dev/null");
        EXPECT_EQ(render.status, 0) << render.output;
        EXPECT_EQ(render.output, "");

        const std::string name = page.stem().string();
        const testkit::ShellRun whatis = runShell(manFolder(), "lexgrog " + file);
        EXPECT_EQ(whatis.status, 0) << whatis.output;
        EXPECT_NE(whatis.output.find(": \"" + name + " - "), std::string::npos) << whatis.output;
    }
}

// A request run into the text before it ("... converting.SH ENVIRONMENT")
// lints clean but swallows the heading: the rendered program pages must show
// the standard headings on lines of their own and no request as text.
TEST(ManualPages, ProgramPagesShowTheirHeadingsAndNoRequestAsText) {
    for (const fs::path& page : pages()) {
        if (page.extension() != ".1") continue;
        SCOPED_TRACE(page.filename().string());
        const testkit::ShellRun render =
            runShell(manFolder(), "MANWIDTH=80 man -l " + shellQuoted(page.string()) + " 2>/dev/null | col -b");
        ASSERT_EQ(render.status, 0);
        std::vector<std::string> lines;
        std::istringstream text(render.output);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
        }
        for (const std::string& line : lines) {
            for (const char* request : {".SH ", ".TP", ".PP", ".BR ", ".IP "}) {
                EXPECT_EQ(line.find(request), std::string::npos) << line;
            }
        }
    }
}

}  // namespace
}  // namespace zeb
