// The error trap's common part: the report line, after the failed operation's files closed.
#include "present/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>

#include "base/error.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tests/common/files.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;

TEST(ReportError, NumbersStartAtColumn70OfTheMessageRow) {
    const struct {
        const char* name;
        int number, location;
        int startColumn;
        std::string expected;
    } cases[] = {
        {"message", 53, 12, 1, "File not found" + std::string(55, ' ') + " 53   12 \n"},
        {"no message, only the numbers", 5, 3, 1, std::string(69, ' ') + " 5   3 \n"},
        {"printing started mid-row", 76, 100, 10, "Path not found" + std::string(46, ' ') + " 76   100 \n"},
        {"already past column 70: next row", 61, 4, 75, "I/O problem\n" + std::string(69, ' ') + " 61   4 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingConsole console;
        console.locate(1, c.startColumn);
        reportError(ZebError(c.number, c.location), console);
        EXPECT_EQ(console.text, c.expected);
        EXPECT_EQ(console.col, 1);  // the line is ended
    }
    // Column 70 holds the sign blank of the error number's print form.
    RecordingConsole console;
    reportError(ZebError(53, 12), console);
    EXPECT_EQ(console.text.find(" 53"), 69u);
}

std::string readAll(const std::string& name) { return testkit::readFile(name); }

// The trap's message comes after the error unwound the operation that failed:
// by then its files are closed, and the unfinished output has not replaced
// the previous one.
TEST(ReportError, FindsTheFilesOfTheFailedOperationClosed) {
    const std::filesystem::path dir = testkit::freshFolder("zeb-errortrap");
    const std::string source = (dir / "model.zem").string();
    const std::string target = (dir / "out.tex").string();
    std::ofstream(source, std::ios::binary) << "line 1\r\nline 2\r\n";
    std::ofstream(target, std::ios::binary) << "previous output\r\n";

    RecordingConsole console;
    const size_t open = testkit::openDescriptorCount();
    try {
        auto in = openInput(source);
        std::string line;
        ASSERT_TRUE(in->readLine(line));
        auto out = createOutput(target, console);
        out->writeLine("half of a new output");
        throw ZebError(61, 1);
    } catch (const ZebError& e) {
        EXPECT_EQ(testkit::openDescriptorCount(), open);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2)
            << "the unfinished output's temporary file is gone";
        reportError(e, console);
    }
    EXPECT_EQ(console.text.find(" 61"), 69u) << console.text;
    EXPECT_EQ(readAll(target), "previous output\r\n");
    EXPECT_EQ(readAll(source), "line 1\r\nline 2\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zeb
