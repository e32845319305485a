// Files and devices: error numbers, the safe replacement of output files,
// the console and printer devices, directory listings and commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
    // Collects the calls in order as one string. A newline() shows as "|\n", so a test can tell it
    // from a bare "\n" that came in as text.
    std::string out;
    void print(std::string_view text) override { out += text; }
    void newline() override { out += "|\n"; }
    void zone() override { out += "<zone>"; }
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testkit::freshFolder("zeb_files");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The names in the test folder, sorted; temporary files show as "<tmp>".
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            const bool temporary = n.size() > 7 && n.compare(n.size() - 7, 7, ".zebtmp") == 0;
            names.push_back(temporary ? "<tmp>" : n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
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
    // One line ends in CR LF, one in LF and the last in nothing; all three must come back without
    // their line ends.
    spit(path("m.zem"), "one\r\ntwo\nthree");
    auto in = openInput(path("m.zem"));
    std::string line;
    std::vector<std::string> lines;
    // Asking for the end before the first read must not lose a line: "one" is still the first to
    // arrive.
    EXPECT_FALSE(in->atEnd());
    while (in->readLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(in->atEnd());
    EXPECT_FALSE(in->readLine(line));
    in->close();
    in->close();   // twice is harmless
}

// Lines are handed out where they lie in the read block; those that run
// across the end of a block (a CR LF split between two blocks among them)
// must come out whole all the same, read as views or as copies.
TEST_F(FilesTest, LinesAcrossBlockEndsComeOutWhole) {
    std::vector<std::string> expected;
    std::string text;
    // Over 300000 bytes of lines. The filler length i * 7 % 97 runs through 0 to 96 before it
    // repeats (i = 14 gives 1), so line ends fall at ever different offsets. The number at the end
    // makes a lost or doubled line visible.
    for (int i = 0; text.size() < 300000; ++i) {
        std::string line(static_cast<size_t>(i * 7 % 97), static_cast<char>('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line);
        text += line + (i % 3 ? "\r\n" : "\n");
    }
    expected.push_back("last, without a line end");
    text += expected.back();
    spit(path("blocks.txt"), text);

    auto in = openInput(path("blocks.txt"));
    std::vector<std::string> views;
    std::string_view view;
    std::string copy;
    for (int i = 0; in->nextLine(view); ++i) {
        // The text is copied before the next read, because the view points into the block, which
        // later reads may refill.
        views.emplace_back(view);
        if (i % 2 && in->readLine(copy)) views.push_back(copy);
    }
    EXPECT_EQ(views, expected);
    EXPECT_FALSE(in->nextLine(view));
    // A failed read also clears the view, so no stale pointer into the block is left with the
    // caller.
    EXPECT_TRUE(view.empty());
}

TEST_F(FilesTest, DosEndOfFileMarkEndsTheText) {
    // The mark follows a complete line. It must end the text without being handed out as a third
    // line.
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
    // The first two names fail with the same ENOENT from the system. To give them different
    // numbers, the code has to find out whether the folder or just the file is absent.
    const Case cases[] = {
        {path("absent.zem"), err::FileNotFound},
        {path("nodir/absent.zem"), err::PathNotFound},
        {path("sub"), 75},
        {"", err::BadFileName},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { openInput(c.name); }), c.number) << c.name;
    // For output, a missing folder or a target that is itself a folder is reported on creation,
    // before text has been accepted, and not at close.
    EXPECT_EQ(errorOf([&] { createOutput(path("nodir/x.zem"), console); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { createOutput(path("sub"), console); }), 75);
}

TEST(ErrorNumbers, ErrnoMapping) {
    struct Case { int e; bool pathMissing; int number; };
    // ENOENT is the one error listed with both values of the flag: 53 when the file is missing, 76
    // when its folder is.
    const Case cases[] = {
        {ENOENT, false, 53}, {ENOENT, true, 76}, {ENOTDIR, false, 76}, {EACCES, false, 70},
        {EROFS, false, 70}, {ENOSPC, false, 61}, {EDQUOT, false, 61}, {ENAMETOOLONG, false, 64},
        {EMFILE, false, 67}, {EIO, false, 57}, {ENOMEM, false, 7}, {EISDIR, false, 75},
    };
    for (const Case& c : cases) EXPECT_EQ(errorNumberFor(c.e, c.pathMissing), c.number) << c.e;
    // Linux numbers its errors from 1 to 133. Those without a case above must still come out as 7
    // or a number from 28 to 76, never as 0, which errorOf() takes for success.
    for (int e = 1; e < 134; ++e) {
        int n = errorNumberFor(e);
        EXPECT_TRUE(n == 7 || (n >= 28 && n <= 76)) << "errno " << e << " gives " << n;
    }
}

// Text goes to a temporary beside the target, and close() puts that file in the target's place.
// Until then a reader of the target sees the old contents in full.
TEST_F(FilesTest, OutputReplacesTheOldFileOnlyOnClose) {
    spit(path("m.zem"), "old\r\n");
    auto out = createOutput(path("m.zem"), console);
    EXPECT_FALSE(out->isConsole());
    out->writeLine("new");
    out->write("tail");
    EXPECT_EQ(slurp(path("m.zem")), "old\r\n") << "not replaced before close";
    EXPECT_EQ(entries(), (std::vector<std::string>{"<tmp>", "m.zem"}));
    out->close();
    // writeLine() adds CR LF and write() adds nothing, so "tail" ends the file without a line end.
    EXPECT_EQ(slurp(path("m.zem")), "new\r\ntail");
    EXPECT_EQ(entries(), std::vector<std::string>{"m.zem"});
    EXPECT_EQ(errorOf([&] { out->write("more"); }), 52) << "a closed file takes no more text";
}

TEST_F(FilesTest, FullDiskKeepsTheOldFileAndRemovesTheTemporary) {
    spit(path("m.zem"), "precious\r\n");
    auto out = createOutput(path("m.zem"), console);
    // Makes writes fail as on a full disk without filling one. The setting outlives this object,
    // so it has to be taken back below.
    setWriteFaultForTests(ENOSPC);
    // Buffered text may meet the fault in a writeLine() or not before close(), so both are inside
    // the call. The 10000 lines of 35 characters and CR LF make 370000 bytes.
    int number = errorOf([&] {
        for (int i = 0; i < 10000; ++i) out->writeLine("line of the model that does not fit");
        out->close();
    });
    // Cleared before the checks, so that a failing one can't leave the fault on for the tests that
    // follow.
    setWriteFaultForTests(0);
    EXPECT_EQ(number, err::DiskFull);
    EXPECT_EQ(slurp(path("m.zem")), "precious\r\n");
    // The temporary is already gone while the output object still exists: the failure itself
    // removes it, not the destructor.
    EXPECT_EQ(entries(), std::vector<std::string>{"m.zem"});
    out->close();   // closing after the failure does not raise it again
}

// The temporary file has a fresh name and is created exclusively: whatever was
// planted beside the target (a link to another file, a file of the old fixed
// name) is neither followed nor written.
TEST_F(FilesTest, TemporaryFileNeverWritesThroughAPlantedLink) {
    spit(path("precious.txt"), "keep me");
    for (const char* planted : {"victim.tex.zebtmp", ".victim.tex.zebtmp"}) {
        fs::create_symlink(path("precious.txt"), path(planted));
    }
    spit(path("victim.tex"), "old picture");
    // Repeated because the links stay in place: each run has to find a free name again, and must
    // not clear the way by deleting them.
    for (int run = 0; run < 3; ++run) {
        auto out = createOutput(path("victim.tex"), console);
        out->write("new picture");
        out->close();
    }
    // The output did succeed, so the links were passed by and not merely refused with an error.
    EXPECT_EQ(slurp(path("victim.tex")), "new picture");
    EXPECT_EQ(slurp(path("precious.txt")), "keep me");
    EXPECT_TRUE(fs::is_symlink(path("victim.tex.zebtmp")));
    EXPECT_TRUE(fs::is_symlink(path(".victim.tex.zebtmp")));
    // The two planted links are the only names of temporary files left.
    EXPECT_EQ(entries(), (std::vector<std::string>{"<tmp>", "<tmp>", "precious.txt", "victim.tex"}));
}

// A target that is not a regular file is written in place, never replaced by
// a regular file: a FIFO, a link to a FIFO, a device (made here as a node of
// /dev/full's numbers when the system lets this user make one).
TEST_F(FilesTest, SpecialFilesAreWrittenInPlace) {
    // A FIFO shows the difference plainly: renaming a finished temporary over it would leave a
    // regular file there, and the waiting reader would get nothing.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_symlink(path("pipe"), path("pipe.link"));
    for (const char* name : {"pipe", "pipe.link"}) {
        SCOPED_TRACE(name);
        // The reader is opened first, so that opening the FIFO for writing does not wait.
        const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        auto out = createOutput(path(name), console);
        out->writeLine("through the pipe");
        out->close();
        // Zeroed and larger than the text, so the string built from it below stops at the end of
        // what was read.
        char buffer[64] = {};
        // "through the pipe" has 16 characters, and CR LF makes 18. The reader doesn't wait, so
        // the bytes must be in the pipe by the time close() returns.
        EXPECT_EQ(::read(reader, buffer, sizeof buffer), 18);
        EXPECT_EQ(std::string(buffer), "through the pipe\r\n");
        ::close(reader);
        EXPECT_TRUE(fs::is_fifo(path("pipe")));
        EXPECT_TRUE(fs::is_symlink(path("pipe.link")));
    }
    // Making a device node needs a privilege that ordinary users lack; without it this part is
    // passed over and the test can still succeed.
    if (::mknod(path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
        fs::create_symlink(path("full"), path("full.link"));
        for (const char* name : {"full", "full.link"}) {
            SCOPED_TRACE(name);
            auto out = createOutput(path(name), console);
            // This device takes no bytes and answers ENOSPC. Whether that shows in the write or in
            // the close depends on buffering, so the two are run together.
            EXPECT_EQ(errorOf([&] {
                          out->writeLine("no room");
                          out->close();
                      }),
                      err::DiskFull);
            EXPECT_TRUE(fs::is_character_file(path("full")));
        }
    }
    std::vector<std::string> names = entries();
    EXPECT_EQ(std::count(names.begin(), names.end(), "<tmp>"), 0);
}

TEST_F(FilesTest, UnwritableFolderGivesPermissionDeniedAndNoFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
    fs::create_directories(dir / "ro");
    spit(path("ro/m.zem"), "keep");
    // Read and search permission remain, so the old file can be found and opened, but no temporary
    // can be created beside it.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(errorOf([&] { createOutput(path("ro/m.zem"), console); }), err::PermissionDenied);
    // Write permission must be back before TearDown(), which could not delete the file from this
    // folder otherwise.
    fs::permissions(dir / "ro", fs::perms::owner_all);
    EXPECT_EQ(slurp(path("ro/m.zem")), "keep");
}

TEST_F(FilesTest, ReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsKept) {
    spit(path("shared.zem"), "old");
    // Mode 0640. The new contents arrive in a different file, so the old mode has to be carried
    // over to it or the group would lose its access.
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
    // Renaming over a file needs write permission on the folder alone, so the system would let a
    // read-only model be replaced. The refusal has to come from looking at the target's own mode.
    EXPECT_EQ(errorOf([&] { createOutput(path("final.zem"), console); }), err::PermissionDenied);
    EXPECT_EQ(slurp(path("final.zem")), "finished model");
    EXPECT_EQ(entries(), (std::vector<std::string>{"final.zem", "shared.zem"}));
}

TEST_F(FilesTest, UnfinishedOutputsAreDiscarded) {
    spit(path("a.m"), "old a");
    {
        auto out = createOutput(path("a.m"), console);
        out->write("half written");
    }   // dropped without close, as when an error unwinds the writer
    EXPECT_EQ(slurp(path("a.m")), "old a");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.m"});

    // An error that unwinds the owners of an input and an output closes
    // both, and the output's unfinished text goes with it.
    spit(path("in.zem"), "x\ny\n");
    spit(path("b.m"), "old b");
    const size_t open = testkit::openDescriptorCount();
    const int error = errorOf([&] {
        auto in = openInput(path("in.zem"));
        auto out = createOutput(path("b.m"), console);
        std::string line;
        while (in->readLine(line)) out->writeLine(line);
        throw ZebError(err::DeviceFault, 0, "a command fails before the output is closed");
    });
    EXPECT_EQ(error, err::DeviceFault);
    EXPECT_EQ(testkit::openDescriptorCount(), open);
    EXPECT_EQ(slurp(path("b.m")), "old b");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.m", "b.m", "in.zem"}));
}

TEST_F(FilesTest, WritingThroughALinkReplacesItsTarget) {
    spit(path("real.zem"), "old");
    // Replacing by name would put a regular file where the link was and leave real.zem old. The
    // link has to be resolved first, so that the new file takes the place of what it points to.
    fs::create_symlink(path("real.zem"), path("link.zem"));
    auto out = createOutput(path("link.zem"), console);
    out->write("new");
    out->close();
    EXPECT_TRUE(fs::is_symlink(path("link.zem")));
    EXPECT_EQ(slurp(path("real.zem")), "new");
}

// A file with other hard links stays the same file (every name sees the new
// text), and a replaced file keeps its owner and group; a copy into it that
// fails leaves the old text. No temporary file is left either way.
TEST_F(FilesTest, ReplacedFileKeepsItsHardLinksOwnerAndGroup) {
    spit(path("out.hpg"), "old plot");
    fs::create_hard_link(path("out.hpg"), path("other.hpg"));
    struct stat before {};
    ASSERT_EQ(::stat(path("out.hpg").c_str(), &before), 0);
    auto out = createOutput(path("out.hpg"), console);
    out->write("new plot");
    EXPECT_EQ(slurp(path("other.hpg")), "old plot") << "not replaced before close";
    out->close();
    EXPECT_EQ(slurp(path("out.hpg")), "new plot");
    EXPECT_EQ(slurp(path("other.hpg")), "new plot");
    struct stat after {};
    ASSERT_EQ(::stat(path("out.hpg").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"other.hpg", "out.hpg"}));

    // A copy that cannot be made (a full disk) keeps the old text in both names.
    auto failing = createOutput(path("out.hpg"), console);
    setWriteFaultForTests(ENOSPC);
    const int number = errorOf([&] { failing->close(); });
    setWriteFaultForTests(0);
    EXPECT_EQ(number, err::DiskFull);
    EXPECT_EQ(slurp(path("other.hpg")), "new plot");
    EXPECT_EQ(entries(), (std::vector<std::string>{"other.hpg", "out.hpg"}));

    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs the super-user";
    const uid_t nobody = 65534;
    spit(path("owned.hpg"), "old");
    ASSERT_EQ(::chown(path("owned.hpg").c_str(), nobody, nobody), 0);
    auto replaced = createOutput(path("owned.hpg"), console);
    replaced->write("new");
    replaced->close();
    struct stat owned {};
    ASSERT_EQ(::stat(path("owned.hpg").c_str(), &owned), 0);
    EXPECT_EQ(owned.st_uid, nobody);
    EXPECT_EQ(owned.st_gid, nobody);
    EXPECT_EQ(slurp(path("owned.hpg")), "new");
}

// An output that must not replace anything: refused when the name is taken
// (even by a link to nowhere), and refused at close when another program put
// a file there while the text was written; that file is kept.
TEST_F(FilesTest, AnOutputThatKeepsExistingFilesNeverReplacesOne) {
    spit(path("zebsalve.zem"), "an older rescue");
    fs::create_symlink(path("nowhere"), path("dangling.zem"));
    for (const char* name : {"zebsalve.zem", "dangling.zem"}) {
        EXPECT_EQ(errorOf([&] { createOutput(path(name), console, Existing::Keep); }), 58) << name;
    }
    EXPECT_EQ(slurp(path("zebsalve.zem")), "an older rescue");
    EXPECT_FALSE(fs::exists(path("nowhere")));

    auto fresh = createOutput(path("new.zem"), console, Existing::Keep);
    fresh->write("mine");
    fresh->close();
    EXPECT_EQ(slurp(path("new.zem")), "mine");

    auto late = createOutput(path("race.zem"), console, Existing::Keep);
    late->write("the second editor's model");
    spit(path("race.zem"), "the first editor's model");
    EXPECT_EQ(errorOf([&] { late->close(); }), 58);
    EXPECT_EQ(slurp(path("race.zem")), "the first editor's model");
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling.zem", "new.zem", "race.zem", "zebsalve.zem"}));
}

// Temporary files that a killed run left behind are removed by the next
// output to the same target: only its own pattern, only regular files older
// than a minute, and never one that a running output still holds.
TEST_F(FilesTest, LeftoversOfAKilledRunAreRemovedByTheNextOutput) {
    const auto age = [&](const std::string& name, int seconds) {
        const struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    const struct {
        const char* name;
        int seconds;
        bool removed;
    } cases[] = {
        {".out.hpg.k3x9a0qz.zebtmp", 120, true},
        {".out.hpg.m2b4c6d8.zebtmp", 3600 * 24, true},
        {".out.hpg.a1b2c3d4.zebtmp", 10, false},    // younger than a minute
        {".other.hpg.k3x9a0qz.zebtmp", 120, false}, // another target's
        {".out.hpg.K3X9A0QZ.zebtmp", 120, false},   // not a tag of ours
        {".out.hpg.k3x9a0q.zebtmp", 120, false},
        {"out.hpg.k3x9a0qz.zebtmp", 120, false},
    };
    for (const auto& c : cases) {
        spit(path(c.name), "left behind");
        age(c.name, c.seconds);
    }
    spit(path("precious"), "keep me");
    fs::create_symlink(path("precious"), path(".out.hpg.linklink.zebtmp"));
    age(".out.hpg.linklink.zebtmp", 120);
    // One held by an output still being written elsewhere (its lock is on
    // its own descriptor).
    const std::string held = ".out.hpg.h0ldh0ld.zebtmp";
    spit(path(held), "being written");
    age(held, 120);
    const int holder = ::open(path(held).c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    spit(path("out.hpg"), "old plot");
    auto out = createOutput(path("out.hpg"), console);
    out->write("new plot");
    out->close();
    ::close(holder);
    EXPECT_EQ(slurp(path("out.hpg")), "new plot");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(path(held)));
    EXPECT_TRUE(fs::is_symlink(path(".out.hpg.linklink.zebtmp")));
    EXPECT_EQ(slurp(path("precious")), "keep me");
}

// An output being written holds its temporary file: a second output to the
// same target, even a minute later, leaves it alone.
TEST_F(FilesTest, ARunningOutputKeepsItsTemporaryFile) {
    auto first = createOutput(path("m.tex"), console);
    first->write("first");
    for (const auto& e : fs::directory_iterator(dir)) {
        const struct timespec times[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
        ::utimensat(AT_FDCWD, e.path().c_str(), times, 0);
    }
    auto second = createOutput(path("m.tex"), console);
    second->write("second");
    second->close();
    first->close();
    EXPECT_EQ(slurp(path("m.tex")), "first");
    EXPECT_EQ(entries(), std::vector<std::string>{"m.tex"});
}

// The same file is the same device and inode, however it is spelled.
TEST_F(FilesTest, SameFileComparesFilesNotNames) {
    spit(path("m.zem"), "model");
    spit(path("other.zem"), "model");
    // The folder must exist for the "sub/.." spelling below: the system looks up each part of a
    // path and would fail on a missing one.
    fs::create_directories(dir / "sub");
    fs::create_symlink(path("m.zem"), path("link.tex"));
    fs::create_hard_link(path("m.zem"), path("hard.tex"));
    // Equal contents don't count, as other.zem shows. A name without a file has no device and
    // inode to compare, so missing.tex isn't the same file even as itself.
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {path("m.zem"), path("m.zem"), true},
        {path("m.zem"), (dir / "." / "m.zem").string(), true},
        {path("m.zem"), (dir / "sub" / ".." / "m.zem").string(), true},
        {path("m.zem"), path("link.tex"), true},
        {path("m.zem"), path("hard.tex"), true},
        {path("m.zem"), path("other.zem"), false},
        {path("m.zem"), path("missing.tex"), false},
        {path("missing.tex"), path("missing.tex"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// A line longer than the bound is not read into memory: /dev/zero never ends
// its first line.
TEST_F(FilesTest, LinesBeyondTheBoundAreRefused) {
    // The x line has exactly the permitted length and is accepted, so the bound is inclusive and
    // leaves CR LF out of the count. The y line is two characters over and is refused.
    spit(path("long.txt"), "short\n" + std::string(MaxLineLength, 'x') + "\r\n" +
                               std::string(MaxLineLength + 2, 'y') + "\nnext\n");
    auto in = openInput(path("long.txt"));
    std::string line;
    ASSERT_TRUE(in->readLine(line));
    EXPECT_EQ(line, "short");
    ASSERT_TRUE(in->readLine(line));
    EXPECT_EQ(line.size(), MaxLineLength);
    EXPECT_THROW(in->readLine(line), LineTooLong);

    auto zero = openInput("/dev/zero");
    EXPECT_THROW(zero->readLine(line), LineTooLong);
}

TEST(DeviceNames, ConsoleAndPrinterWithAnyExtension) {
    struct Case { const char* name; bool con, prn; };
    // Case is ignored, and what counts is the last component without its extension: "models/con.m"
    // gives "con" and is the console, while "con.d/model.zem" gives "model" and is an ordinary
    // file.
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
    // A line feed inside the text must turn into a newline() call, which the recorder shows as
    // "|"; "third" has no line end and gets none.
    out->write("second\nthird");
    out->close();
    EXPECT_EQ(console.out, "first|\nsecond|\nthird");
    // The name has no folder, so a file made by mistake would be in the current directory and not
    // in the test folder.
    EXPECT_FALSE(fs::exists("CON.m"));
}

// Runs with PATH set to `value`, restoring it afterwards.
struct PathOverride {
    // getenv() gives null for an unset variable, and a string can't be built from null, hence the
    // test before the copy.
    explicit PathOverride(const std::string& value) : old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", value.c_str(), 1);
    }
    // In a destructor, so that PATH is put back also when the test leaves early or an exception
    // passes through.
    ~PathOverride() { ::setenv("PATH", old.c_str(), 1); }
    std::string old;
};

TEST_F(FilesTest, PrinterWithoutASpoolerIsADeviceFault) {
    fs::create_directories(dir / "empty");
    // With an empty folder as the whole search path no spooler program can be found. The error has
    // to come when the output is created, not after the text has been written.
    PathOverride p((dir / "empty").string());
    EXPECT_EQ(errorOf([&] { createOutput("prn", console); }), err::DeviceFault);
}

TEST_F(FilesTest, PrinterTextGoesToTheSpooler) {
    fs::create_directories(dir / "bin");
    const std::string job = path("job.txt");
    // A small script plays the spooler: it copies its standard input to a file, where the test can
    // see exactly what would have been printed.
    spit(path("bin/lp"), "#!/bin/sh\ncat > '" + job + "'\n");
    fs::permissions(path("bin/lp"), fs::perms::owner_all);
    // The script's folder comes first, so it is found before a real lp; the system folders are
    // still needed for cat.
    PathOverride p((dir / "bin").string() + ":/usr/bin:/bin");
    auto out = createOutput("prn", console);
    out->writeLine("Help text");
    out->close();
    // The job is read straight after close(), which therefore has to wait until the spooler has
    // finished.
    EXPECT_EQ(slurp(job), "Help text\r\n");

    // This spooler reads all its input and then fails, so the write finds nothing wrong and the
    // exit status at close() is the sole sign of trouble.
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
    // DOS habits: case is ignored, "*.*" and "noext.*" also match a name without a dot, and
    // "*.zem" looks at the last extension, which leaves out loop.zem.bak. Folders carry a slash,
    // names starting with a dot stay hidden, and a folder's name alone lists its contents.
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
    // A missing folder is an error, while a pattern that matches nothing in an existing folder
    // gives an empty list.
    EXPECT_EQ(errorOf([&] { listDirectory(path("missing/*.zem")); }), err::PathNotFound);
}

TEST_F(FilesTest, ChangeDirectoryAndItsErrors) {
    const fs::path before = fs::current_path();
    fs::create_directories(dir / "models");
    changeDirectory(path("models"));
    // The system reports the current directory with links resolved, so the expected path has to be
    // resolved too, in case the temporary folder lies behind a link.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "models"));
    // The current directory belongs to the whole process. It is put back before the folder is
    // deleted and before later tests use relative names.
    fs::current_path(before);
    EXPECT_EQ(errorOf([&] { changeDirectory(path("missing")); }), err::PathNotFound);
    spit(path("plain"), "");
    EXPECT_EQ(errorOf([&] { changeDirectory(path("plain")); }), err::PathNotFound);
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FilesTest, CommandsRunThroughTheShell) {
    // The result is the plain exit code, not the raw wait status, in which 3 would appear as 768.
    EXPECT_EQ(runCommand("exit 3"), 3);
    const std::string out = path("o.txt");
    // Quotes and redirection work only in a shell. printf repeats its format for each argument, so
    // "a b" stays one argument and gives "a b|", and c gives "c|".
    EXPECT_EQ(runCommand("printf '%s|' \"a b\" c > '" + out + "'"), 0);
    EXPECT_EQ(slurp(out), "a b|c|");
}

TEST_F(FilesTest, CapturedCommandsGiveTheirOutputAndStatus) {
    std::string output;
    // Both output streams end up in one text, in the order they were written.
    EXPECT_EQ(runCommandCaptured("echo out; echo err >&2; exit 4", output), 4);
    EXPECT_EQ(output, "out\nerr\n");
    // The input is empty: a command that reads ends at once.
    EXPECT_EQ(runCommandCaptured("cat; echo done", output), 0);
    // The text of the command before is replaced, not added to.
    EXPECT_EQ(output, "done\n");
    // Only the newest output is kept past the limit.
    EXPECT_EQ(runCommandCaptured("seq 1 1000", output, 10), 0);
    // Exactly 10 bytes: a line feed, "999" with its line feed and "1000" with its own. The cut
    // counts bytes and may fall inside a line; here it leaves just the line end of 998.
    EXPECT_EQ(output, "\n999\n1000\n");
}

TEST(FileNames, DotRulesLookAtTheLastComponentOnly) {
    struct Case { const char* path; const char* last; bool dot; };
    // A dot in a folder's name or in ".." must not pass for an extension of the file. A path that
    // ends in a slash has an empty last component and so no dot.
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
    // A folder exists for the system as well, so asking whether the name is there would not be
    // enough.
    EXPECT_FALSE(fileExists(dir.string()));
    EXPECT_FALSE(fileExists(path("nope")));
    EXPECT_FALSE(fileExists(""));
}

}  // namespace
}  // namespace zeb
