// Files and devices: error numbers, the safe replacement of output files,
// the console and printer devices, directory listings and commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/error.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "tests/common/files.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// A console that records what it is given and otherwise stays quiet.
class RecordingConsole : public QuietConsole {
public:
    std::string out;
    void print(std::string_view text) override { out += text; }
    void newline() override { out += "|\n"; }
    void zone() override { out += "<zone>"; }
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zeb_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        closeAllFiles();
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string slurp(const std::string& p) { return testkit::readFile(p); }
    static void spit(const std::string& p, const std::string& text) { testkit::writeFile(p, text); }
    static int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ZebError& e) {
            return e.number();
        }
        return 0;
    }

    fs::path dir;
    RecordingConsole console;
};

TEST_F(FilesTest, ReadsLinesWithEitherLineEnd) {
    spit(path("m.zem"), "one\r\ntwo\nthree");
    auto in = openInput(path("m.zem"));
    std::string line;
    std::vector<std::string> lines;
    EXPECT_FALSE(in->atEnd());
    while (in->readLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(in->atEnd());
    EXPECT_FALSE(in->readLine(line));
    in->close();
    in->close();   // twice is harmless
}

TEST_F(FilesTest, DosEndOfFileMarkEndsTheText) {
    spit(path("old.zem"), "a\r\nb\r\n\x1a");
    auto in = openInput(path("old.zem"));
    std::string line;
    ASSERT_TRUE(in->readLine(line));
    ASSERT_TRUE(in->readLine(line));
    EXPECT_EQ(line, "b");
    EXPECT_TRUE(in->atEnd());
    EXPECT_FALSE(in->readLine(line));
}

TEST_F(FilesTest, OpenErrorsBecomeTheProgramsNumbers) {
    fs::create_directories(dir / "sub");
    struct Case { std::string name; int number; };
    const Case cases[] = {
        {path("absent.zem"), err::FileNotFound},
        {path("nodir/absent.zem"), err::PathNotFound},
        {path("sub"), 75},
        {"", err::BadFileName},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { openInput(c.name); }), c.number) << c.name;
    EXPECT_EQ(errorOf([&] { createOutput(path("nodir/x.zem"), console); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { createOutput(path("sub"), console); }), 75);
}

TEST(ErrorNumbers, ErrnoMapping) {
    struct Case { int e; bool pathMissing; int number; };
    const Case cases[] = {
        {ENOENT, false, 53}, {ENOENT, true, 76}, {ENOTDIR, false, 76}, {EACCES, false, 70},
        {EROFS, false, 70}, {ENOSPC, false, 61}, {EDQUOT, false, 61}, {ENAMETOOLONG, false, 64},
        {EMFILE, false, 67}, {EIO, false, 57}, {ENOMEM, false, 7}, {EISDIR, false, 75},
    };
    for (const Case& c : cases) EXPECT_EQ(errorNumberFor(c.e, c.pathMissing), c.number) << c.e;
    for (int e = 1; e < 134; ++e) {
        int n = errorNumberFor(e);
        EXPECT_TRUE(n == 7 || (n >= 28 && n <= 76)) << "errno " << e << " gives " << n;
    }
}

TEST_F(FilesTest, OutputReplacesTheOldFileOnlyOnClose) {
    spit(path("m.zem"), "old\r\n");
    auto out = createOutput(path("m.zem"), console);
    EXPECT_FALSE(out->isConsole());
    out->writeLine("new");
    out->write("tail");
    EXPECT_EQ(slurp(path("m.zem")), "old\r\n") << "not replaced before close";
    EXPECT_TRUE(fs::exists(path("m.zem.zebtmp")));
    out->close();
    EXPECT_EQ(slurp(path("m.zem")), "new\r\ntail");
    EXPECT_FALSE(fs::exists(path("m.zem.zebtmp")));
    EXPECT_EQ(errorOf([&] { out->write("more"); }), 52) << "a closed file takes no more text";
}

TEST_F(FilesTest, FullDiskKeepsTheOldFileAndRemovesTheTemporary) {
    spit(path("m.zem"), "precious\r\n");
    // The temporary file is the full device: every write of it fails.
    fs::create_symlink("/dev/full", path("m.zem.zebtmp"));
    auto out = createOutput(path("m.zem"), console);
    int number = errorOf([&] {
        for (int i = 0; i < 10000; ++i) out->writeLine("line of the model that does not fit");
        out->close();
    });
    EXPECT_EQ(number, err::DiskFull);
    EXPECT_EQ(slurp(path("m.zem")), "precious\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("m.zem.zebtmp"))));
    out->close();   // closing after the failure does not raise it again
}

TEST_F(FilesTest, UnwritableFolderGivesPermissionDeniedAndNoFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
    fs::create_directories(dir / "ro");
    spit(path("ro/m.zem"), "keep");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(errorOf([&] { createOutput(path("ro/m.zem"), console); }), err::PermissionDenied);
    fs::permissions(dir / "ro", fs::perms::owner_all);
    EXPECT_EQ(slurp(path("ro/m.zem")), "keep");
}

TEST_F(FilesTest, ReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsKept) {
    spit(path("shared.zem"), "old");
    fs::permissions(path("shared.zem"), fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read);
    auto out = createOutput(path("shared.zem"), console);
    out->write("new");
    out->close();
    EXPECT_EQ(slurp(path("shared.zem")), "new");
    EXPECT_EQ(fs::status(path("shared.zem")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    spit(path("final.zem"), "finished model");
    fs::permissions(path("final.zem"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(errorOf([&] { createOutput(path("final.zem"), console); }), err::PermissionDenied);
    EXPECT_EQ(slurp(path("final.zem")), "finished model");
    EXPECT_FALSE(fs::exists(path("final.zem.zebtmp")));
}

TEST_F(FilesTest, UnfinishedOutputsAreDiscarded) {
    spit(path("a.m"), "old a");
    {
        auto out = createOutput(path("a.m"), console);
        out->write("half written");
    }   // dropped without close, as when an error unwinds the writer
    EXPECT_EQ(slurp(path("a.m")), "old a");
    EXPECT_FALSE(fs::exists(path("a.m.zebtmp")));

    spit(path("in.zem"), "x\ny\n");
    auto in = openInput(path("in.zem"));
    auto out = createOutput(path("b.m"), console);
    out->write("text");
    closeAllFiles();
    EXPECT_FALSE(fs::exists(path("b.m")));
    EXPECT_FALSE(fs::exists(path("b.m.zebtmp")));
    std::string line;
    EXPECT_EQ(errorOf([&] { in->readLine(line); }), 52);
    out->close();   // the owner's own close after closeAllFiles does nothing
    EXPECT_FALSE(fs::exists(path("b.m")));
}

TEST_F(FilesTest, WritingThroughALinkReplacesItsTarget) {
    spit(path("real.zem"), "old");
    fs::create_symlink(path("real.zem"), path("link.zem"));
    auto out = createOutput(path("link.zem"), console);
    out->write("new");
    out->close();
    EXPECT_TRUE(fs::is_symlink(path("link.zem")));
    EXPECT_EQ(slurp(path("real.zem")), "new");
}

TEST(DeviceNames, ConsoleAndPrinterWithAnyExtension) {
    struct Case { const char* name; bool con, prn; };
    const Case cases[] = {
        {"con", true, false}, {"CON", true, false}, {"con.zem", true, false},
        {"Con.TXT", true, false}, {"models/con.m", true, false}, {"cone.zem", false, false},
        {"console", false, false}, {"con2.m", false, false}, {"prn", false, true},
        {"PRN.lst", false, true}, {"print", false, false}, {"con.d/model.zem", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isConsoleName(c.name), c.con) << c.name;
        EXPECT_EQ(isPrinterName(c.name), c.prn) << c.name;
    }
}

TEST_F(FilesTest, ConsoleDeviceWritesLinesToTheConsole) {
    auto out = createOutput("CON.m", console);
    EXPECT_TRUE(out->isConsole());
    out->writeLine("first");
    out->write("second\nthird");
    out->close();
    EXPECT_EQ(console.out, "first|\nsecond|\nthird");
    EXPECT_FALSE(fs::exists("CON.m"));
}

// Runs with PATH set to `value`, restoring it afterwards.
struct PathOverride {
    explicit PathOverride(const std::string& value) : old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", old.c_str(), 1); }
    std::string old;
};

TEST_F(FilesTest, PrinterWithoutASpoolerIsADeviceFault) {
    fs::create_directories(dir / "empty");
    PathOverride p((dir / "empty").string());
    EXPECT_EQ(errorOf([&] { createOutput("prn", console); }), err::DeviceFault);
}

TEST_F(FilesTest, PrinterTextGoesToTheSpooler) {
    fs::create_directories(dir / "bin");
    const std::string job = path("job.txt");
    spit(path("bin/lp"), "#!/bin/sh\ncat > '" + job + "'\n");
    fs::permissions(path("bin/lp"), fs::perms::owner_all);
    PathOverride p((dir / "bin").string() + ":/usr/bin:/bin");
    auto out = createOutput("prn", console);
    out->writeLine("Help text");
    out->close();
    EXPECT_EQ(slurp(job), "Help text\r\n");

    spit(path("bin/lp"), "#!/bin/sh\ncat > /dev/null\nexit 1\n");
    auto failing = createOutput("PRN.TXT", console);
    failing->write("x");
    EXPECT_EQ(errorOf([&] { failing->close(); }), err::DeviceFault);
}

TEST_F(FilesTest, DirectoryListingWithDosPatterns) {
    for (const char* f : {"a.zem", "B.ZEM", "c.txt", "noext", "loop.zem.bak", ".hidden.zem"}) spit(path(f), "");
    fs::create_directories(dir / "sub");
    spit(path("sub/inner.zem"), "");
    struct Case { std::string pattern; std::vector<std::string> names; };
    const Case cases[] = {
        {path("*.zem"), {"a.zem", "B.ZEM"}},
        {path("*.*"), {"a.zem", "B.ZEM", "c.txt", "loop.zem.bak", "noext", "sub/"}},
        {path("*"), {"a.zem", "B.ZEM", "c.txt", "loop.zem.bak", "noext", "sub/"}},
        {path("?.ZEM"), {"a.zem", "B.ZEM"}},
        {path("noext.*"), {"noext"}},
        {path("sub/*.zem"), {"inner.zem"}},
        {path("sub"), {"inner.zem"}},
        {path("*.none"), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(listDirectory(c.pattern), c.names) << c.pattern;
    EXPECT_EQ(errorOf([&] { listDirectory(path("missing/*.zem")); }), err::PathNotFound);
}

TEST_F(FilesTest, ChangeDirectoryAndItsErrors) {
    const fs::path before = fs::current_path();
    fs::create_directories(dir / "models");
    changeDirectory(path("models"));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "models"));
    fs::current_path(before);
    EXPECT_EQ(errorOf([&] { changeDirectory(path("missing")); }), err::PathNotFound);
    spit(path("plain"), "");
    EXPECT_EQ(errorOf([&] { changeDirectory(path("plain")); }), err::PathNotFound);
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FilesTest, CommandsRunThroughTheShell) {
    EXPECT_EQ(runCommand("exit 3"), 3);
    const std::string out = path("o.txt");
    EXPECT_EQ(runCommand("printf '%s|' \"a b\" c > '" + out + "'"), 0);
    EXPECT_EQ(slurp(out), "a b|c|");
}

TEST(FileNames, DotRulesLookAtTheLastComponentOnly) {
    struct Case { const char* path; const char* last; bool dot; };
    const Case cases[] = {
        {"model", "model", false}, {"model.zem", "model.zem", true},
        {"../work/model", "model", false}, {"dir.v2/model", "model", false},
        {"dir.v2/model.zem", "model.zem", true}, {"/abs/", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(hasDotInName(c.path), c.dot) << c.path;
    }
}

TEST_F(FilesTest, FileExistsIsForFilesNotFolders) {
    spit(path("f"), "");
    EXPECT_TRUE(fileExists(path("f")));
    EXPECT_FALSE(fileExists(dir.string()));
    EXPECT_FALSE(fileExists(path("nope")));
    EXPECT_FALSE(fileExists(""));
}

}  // namespace
}  // namespace zeb
