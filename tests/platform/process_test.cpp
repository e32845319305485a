// Child processes: where their standard streams go, where they work, their
// own process group, and the statuses they end with.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "tests/common/files.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// A child running `script` through /bin/sh, its output (and errors) into the
// file `transcript` of a fresh folder.
struct ShellChild {
    fs::path dir = testkit::freshFolder("zeb_process");
    fs::path transcript = dir / "transcript";
    ChildProcess child;

    explicit ShellChild(const std::string& script) {
        child.program = "/bin/sh";
        child.args = {"sh", "-c", script};
        child.output = ChildStream::file(transcript.string());
        child.errorsToOutput = true;
    }
    int run() {
        pid_t pid = 0;
        const int rc = startProcess(child, pid);
        EXPECT_EQ(rc, 0) << child.program;
        return rc == 0 ? waitForProcess(pid) : rc;
    }
    std::string output() const { return testkit::readFile(transcript); }
};

TEST(ChildProcesses, OutputAndErrorsGoTogetherIntoAFileThatOnlyThisUserReads) {
    ShellChild c("echo out; echo err >&2; exit 4");
    testkit::writeFile(c.transcript, "an older and much longer transcript\n");
    EXPECT_EQ(c.run(), 4);
    EXPECT_EQ(c.output(), "out\nerr\n");  // the older transcript emptied first
    ShellChild fresh("echo new");
    EXPECT_EQ(fresh.run(), 0);
    EXPECT_EQ(fresh.output(), "new\n");
    EXPECT_EQ(fs::status(fresh.transcript).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ChildProcesses, InputComesFromTheNullDeviceOrFromAPipe) {
    ShellChild empty("cat; echo done");
    empty.child.input = ChildStream::nullDevice();
    EXPECT_EQ(empty.run(), 0);
    EXPECT_EQ(empty.output(), "done\n");

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ShellChild fed("cat; echo done");
    fed.child.input = ChildStream::descriptor(ends[0]);
    pid_t pid = 0;
    ASSERT_EQ(startProcess(fed.child, pid), 0);
    ::close(ends[0]);
    ASSERT_EQ(::write(ends[1], "fed\n", 4), 4);
    ::close(ends[1]);  // the child's copy of the write end went at its start: cat sees the end
    EXPECT_EQ(waitForProcess(pid), 0);
    EXPECT_EQ(fed.output(), "fed\ndone\n");
}

TEST(ChildProcesses, WorkInTheFolderGiven) {
    ShellChild c("pwd -P");
    c.child.folder = c.dir.string();
    EXPECT_EQ(c.run(), 0);
    EXPECT_EQ(c.output(), fs::canonical(c.dir).string() + "\n");
}

TEST(ChildProcesses, AnOwnProcessGroupStartsWithTheStopSignalsAtTheirDefault) {
    // The fifth field of /proc/PID/stat is the process group.
    const std::string group = "read -r pid comm state ppid pgrp rest </proc/$$/stat; "
                              "if [ \"$pgrp\" = \"$$\" ]; then echo own; else echo shared; fi";
    ShellChild shared(group);
    EXPECT_EQ(shared.run(), 0);
    EXPECT_EQ(shared.output(), "shared\n");
    ShellChild own(group);
    own.child.ownProcessGroup = true;
    EXPECT_EQ(own.run(), 0);
    EXPECT_EQ(own.output(), "own\n");

    // A shell keeps a signal ignored that was ignored when it started; the
    // child of its own group gets SIGTERM at its default and is ended by it.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTERM, &ignore, &old);
    ShellChild ignoring("kill -TERM $$; echo survived");
    const int ignoringStatus = ignoring.run();
    ShellChild stopped("kill -TERM $$; echo survived");
    stopped.child.ownProcessGroup = true;
    const int stoppedStatus = stopped.run();
    sigaction(SIGTERM, &old, nullptr);
    EXPECT_EQ(ignoringStatus, 0);
    EXPECT_EQ(ignoring.output(), "survived\n");
    EXPECT_EQ(stoppedStatus, 128 + SIGTERM);
    EXPECT_EQ(stopped.output(), "");
}

TEST(ChildProcesses, AProgramThatCannotStartOrBeWaitedForIsReported) {
    ChildProcess missing;
    missing.program = "/nonexistent/zeb-no-such-program";
    missing.args = {"zeb-no-such-program"};
    pid_t pid = 0;
    EXPECT_EQ(startProcess(missing, pid), ENOENT);
    EXPECT_EQ(waitForProcess(::getpid()), LostProcess);  // not a child of its own
}

}  // namespace
}  // namespace zeb
