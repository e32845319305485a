// The tests' own scratch folders leave nothing in the system's temporary
// folder: a test program removes them when it ends, also when its test
// failed, and keeps them (saying where) only with ZEB_KEEP_TEST_FILES.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/files.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

struct Ended {
    fs::path folder;     // the scratch folder the child made
    std::string said;    // what it wrote to standard error
};

// A child process that makes a scratch folder with a file in it and ends as
// a failed test program does (status 1, through exit).
Ended childThatFails(bool keep) {
    int toParent[2], errors[2];
    EXPECT_EQ(::pipe(toParent), 0);
    EXPECT_EQ(::pipe(errors), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (keep) ::setenv("ZEB_KEEP_TEST_FILES", "1", 1);
        else ::unsetenv("ZEB_KEEP_TEST_FILES");
        ::dup2(errors[1], 2);
        const fs::path dir = testkit::freshFolder("zeb-scratch-check");
        testkit::writeFile(dir / "left.zem", "a test's file");
        const std::string name = dir.string();
        if (::write(toParent[1], name.data(), name.size()) < 0) std::_Exit(2);
        std::exit(1);
    }
    ::close(toParent[1]);
    ::close(errors[1]);
    std::string name, said;
    char buffer[512];
    for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;) name.append(buffer, size_t(n));
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    ::close(toParent[0]);
    ::close(errors[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    return {name, said};
}

TEST(ScratchFolders, AreRemovedWhenTheTestProgramEndsAlsoAfterAFailure) {
    const Ended ended = childThatFails(false);
    ASSERT_FALSE(ended.folder.empty());
    EXPECT_EQ(ended.folder.parent_path(), fs::canonical(fs::temp_directory_path()));
    EXPECT_EQ(ended.folder.filename().string().rfind("zeb-scratch-check-", 0), 0u) << ended.folder;
    EXPECT_FALSE(fs::exists(ended.folder)) << ended.folder;
    EXPECT_EQ(ended.said.find("kept"), std::string::npos) << ended.said;
}

TEST(ScratchFolders, AreKeptAndNamedWithZebKeepTestFiles) {
    const Ended ended = childThatFails(true);
    ASSERT_FALSE(ended.folder.empty());
    EXPECT_EQ(testkit::readFile(ended.folder / "left.zem"), "a test's file");
    EXPECT_NE(ended.said.find("test files kept in " + ended.folder.string() + "\n"), std::string::npos) << ended.said;
    fs::remove_all(ended.folder);
}

// Two folders of one name are two folders: a run beside this one, or an
// earlier run's leftover, never shares a folder with it.
TEST(ScratchFolders, EveryFolderIsNewEvenForTheSameName) {
    const fs::path a = testkit::freshFolder("zeb-scratch-same");
    const fs::path b = testkit::freshFolder("zeb-scratch-same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::is_empty(a));
    EXPECT_TRUE(fs::is_empty(b));
}

}  // namespace
}  // namespace zeb
