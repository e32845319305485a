// Running the built zebedit as a process: in a folder of its own, with its
// standard error kept in a file, optionally on a given X display.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/process.h"

extern char** environ;

namespace zebedit_test {

namespace fs = std::filesystem;

using zeb::testkit::findTool;
using zeb::testkit::readFile;
using zeb::testkit::writeFile;

inline fs::path sourceFile(const std::string& relative) { return fs::path(ZEB_SOURCE_DIR) / relative; }
inline fs::path fixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / name;
}
inline std::string zebedit() { return (fs::path(ZEB_BIN_DIR) / "zebedit").string(); }

inline fs::path freshDir(const std::string& name) {
    return zeb::testkit::freshFolder("zebedit_e2e_" + std::to_string(getpid()) + "_" + name);
}

// Starts a program in `dir` (when not empty) with stdout and stderr going to
// `output` (or /dev/null), and the environment changed as given: "NAME=value"
// sets, "NAME" alone removes.
inline pid_t spawnIn(const std::vector<std::string>& args, const fs::path& dir,
                     const std::string& output, const std::vector<std::string>& envChanges = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const std::string& c : envChanges) changed |= c.substr(0, c.find('=')) == name;
        if (!changed) env.push_back(entry);
    }
    for (const std::string& c : envChanges)
        if (c.find('=') != std::string::npos) env.push_back(c);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string out = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a process to end; its exit status, 128 + signal, or -1 on timeout
// (the process is then killed).
inline int waitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct RunResult {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs zebedit headless with the given arguments in `dir`.
inline RunResult runZebedit(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {zebedit()};
    all.insert(all.end(), args.begin(), args.end());
    const fs::path out = dir / "zebedit.out";
    RunResult r;
    const pid_t pid = spawnIn(all, dir, out.string(), {"ZEB_HEADLESS=1"});
    if (pid < 0) return r;
    r.status = waitFor(pid, 60);
    r.output = readFile(out);
    return r;
}

inline bool waitForFile(const fs::path& path, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(path);
}

}  // namespace zebedit_test
