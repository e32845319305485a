// The converter run as a whole, with answers from a recording console: how a
// run ends when something other than a file error stops it.
#include "apps/zeblat/zeblat.h"
#include "converter/converter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"
#include "scene/scene.h"
#include "tests/common/files.h"
#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

using testkit::readFile;

// A writer that fails the way a missing screen font fails: a standard exception.
TEST(ConverterRun, AStandardExceptionEndsTheRunWithItsMessageAndKeepsTheOldOutput) {
    ::setenv("ZEB_HEADLESS", "1", 1);
    const fs::path dir = testkit::freshFolder("zeb-convrun");
    const fs::path model = fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zeblat_example.zem";
    const fs::path output = dir / "old.tex";
    std::ofstream(output, std::ios::binary) << "the user's own picture\n";

    ConverterProfile profile = zeblatProfile();
    profile.writer = [](const Scene&, const ConverterSettings&, const PictureLayout&, OutputFile& out,
                        Console*) {
        out.writeLine("%");
        throw std::runtime_error("cannot open the screen font /nowhere/Lat15-VGA16.psf.gz");
    };
    testing::RecordingConsole console;
    console.answers = {model.string(), output.string(), "", "", "", "y", "", "", ""};

    const int status = runConverter(profile, {"-cg"}, console);

    EXPECT_EQ(status, ExitError);
    EXPECT_NE(console.out.find("ZEBLAT stopped: cannot open the screen font /nowhere/Lat15-VGA16.psf.gz"),
              std::string::npos)
        << console.out;
    EXPECT_EQ(console.out.find("Bye from ZEBLAT"), std::string::npos);
    EXPECT_EQ(readFile(output), "the user's own picture\n");
    fs::remove_all(dir);
}

// The layout of a block whose pins lie beyond 16 bits overflows: the trap
// says so in words (the overflow's number has no message of its own) and the
// dialog starts again at the model name.
TEST(ConverterRun, AnOverflowInTheLayoutIsToldInWordsAndTheDialogStartsAgain) {
    ::setenv("ZEB_HEADLESS", "1", 1);
    const fs::path dir = testkit::freshFolder("zeb-convovf");
    const fs::path model = dir / "edge.zem";
    std::ofstream(model, std::ios::binary)
        << "ZEBEDIT Model File. File version\r\n1.0\r\n"
           "El   1  32767      0 99  5 1 4  G(s)\r\n\r\n"
           "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
    testing::RecordingConsole console;
    console.answers = {model.string(), (dir / "edge.tex").string(), "", "y", ""};

    EXPECT_EQ(runConverter(zeblatProfile(), {"-cg"}, console), ExitNothing);

    const std::string& out = console.out;
    const size_t overflow = out.find("Overflow in the picture layout");
    ASSERT_NE(overflow, std::string::npos) << out;
    const size_t lineEnd = out.find('\n', overflow);
    EXPECT_NE(out.substr(overflow, lineEnd - overflow).find(" 6   3201 "), std::string::npos) << out;
    EXPECT_NE(out.find("Enter name of  *.ZEM model file.", lineEnd), std::string::npos) << out;
    EXPECT_EQ(out.find("Welcome to ZEBLAT", lineEnd), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "edge.tex"));
    fs::remove_all(dir);
}

// A person at a terminal (the recording console counts as one) is asked for
// the model again after a missing one, as the trap always did.
TEST(ConverterRun, AtATerminalAMissingModelIsAskedAgain) {
    ::setenv("ZEB_HEADLESS", "1", 1);
    const fs::path dir = testkit::freshFolder("zeb-convagain");
    const fs::path model = fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zeblat_example.zem";
    testing::RecordingConsole console;
    console.answers = {(dir / "nosuch").string(), model.string(), (dir / "out").string(), "", "", "", "y", "", "",
                       ""};
    EXPECT_EQ(runConverter(zeblatProfile(), {"-cg"}, console), ExitWritten) << console.out;
    EXPECT_NE(console.out.find("File not found"), std::string::npos) << console.out;
    EXPECT_NE(readFile(dir / "out.tex").find("\\beginpicture"), std::string::npos);
    fs::remove_all(dir);
}

// An output that could not be written (a full disk) makes the status 1,
// whatever the person at the terminal does next: quit at the model question,
// or convert again successfully.
TEST(ConverterRun, AFailedWriteMakesTheStatusOneWhateverFollows) {
    ::setenv("ZEB_HEADLESS", "1", 1);
    const fs::path dir = testkit::freshFolder("zeb-convfull");
    const fs::path model = fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zeblat_example.zem";
    const std::vector<std::string> oneRun = {model.string(), (dir / "out").string(), "", "", "", "y", "", "", ""};
    const struct {
        const char* name;
        std::vector<std::string> after;  // the answers after the trap
        bool secondWritten;
    } cases[] = {
        {"quit at the model question", {""}, false},
        {"a second conversion that works", oneRun, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "out.tex", std::ios::binary) << "the old picture\n";
        ConverterProfile profile = zeblatProfile();
        auto calls = std::make_shared<int>(0);
        profile.writer = [calls, real = profile.writer](const Scene& m, const ConverterSettings& s, const PictureLayout& l,
                                                        OutputFile& out, Console* dots) {
            if ((*calls)++ == 0) {
                out.writeLine("%");
                setWriteFaultForTests(ENOSPC);
                try {
                    out.close();
                } catch (...) {
                    setWriteFaultForTests(0);
                    throw;
                }
            }
            real(m, s, l, out, dots);
        };
        testing::RecordingConsole console;
        console.answers.assign(oneRun.begin(), oneRun.end());
        console.answers.insert(console.answers.end(), c.after.begin(), c.after.end());

        EXPECT_EQ(runConverter(profile, {"-cg"}, console), ExitError) << console.out;
        EXPECT_NE(console.out.find("I/O problem"), std::string::npos) << console.out;
        if (c.secondWritten) {
            EXPECT_NE(readFile(dir / "out.tex").find("\\beginpicture"), std::string::npos);
        } else {
            EXPECT_EQ(readFile(dir / "out.tex"), "the old picture\n");
        }
    }
    fs::remove_all(dir);
}

// An error that the trap catches while the output is open: by the next
// conversion the first output is closed and its unfinished text gone, and the
// old picture is there until the second one replaces it.
TEST(ConverterRun, TheTrapFindsTheFilesOfTheFailedConversionClosed) {
    ::setenv("ZEB_HEADLESS", "1", 1);
    const fs::path dir = testkit::freshFolder("zeb-convtrap");
    const fs::path model = fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zeblat_example.zem";
    const std::vector<std::string> oneRun = {model.string(), (dir / "out").string(), "", "", "", "y", "", "", ""};
    std::ofstream(dir / "out.tex", std::ios::binary) << "the old picture\n";
    const auto folder = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            names.push_back(n.ends_with(".zebtmp") ? "<tmp>" : n);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Seen {
        size_t descriptors = 0;
        std::vector<std::string> names;
        std::string picture;
    };
    auto seen = std::make_shared<std::vector<Seen>>();
    ConverterProfile profile = zeblatProfile();
    profile.writer = [&, seen, real = profile.writer](const Scene& m, const ConverterSettings& s, const PictureLayout& l,
                                                      OutputFile& out, Console* dots) {
        seen->push_back({testkit::openDescriptorCount(), folder(), readFile(dir / "out.tex")});
        if (seen->size() == 1) {
            out.writeLine("% half a picture");
            throw ZebError(err::DeviceFault, 0, "the writer stops with its output open");
        }
        real(m, s, l, out, dots);
    };
    testing::RecordingConsole console;
    console.answers.assign(oneRun.begin(), oneRun.end());
    console.answers.insert(console.answers.end(), oneRun.begin(), oneRun.end());
    const size_t before = testkit::openDescriptorCount();

    runConverter(profile, {"-cg"}, console);
    EXPECT_NE(console.out.find("Device problem"), std::string::npos) << console.out;
    ASSERT_EQ(seen->size(), 2u) << console.out;
    const std::vector<std::string> writing = {"<tmp>", "out.tex"};
    for (const Seen& s : *seen) {
        EXPECT_EQ(s.names, writing);  // only the output being written, never a leftover
        EXPECT_EQ(s.picture, "the old picture\n");
    }
    EXPECT_EQ((*seen)[1].descriptors, (*seen)[0].descriptors);
    EXPECT_EQ(testkit::openDescriptorCount(), before);
    EXPECT_NE(readFile(dir / "out.tex").find("\\beginpicture"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zeb
