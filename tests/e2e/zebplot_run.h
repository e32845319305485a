// Running the built zebplot as a process, in a folder of its own, with its
// answers piped in; and reading what it left there.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zebplot_test {

namespace fs = std::filesystem;

using zeb::testkit::readFile;

// Writes `text` to `path`, making its folder first.
inline void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    zeb::testkit::writeFile(path, text);
}

inline fs::path fixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zebplot" / name;
}

// An empty folder for one test, under the system's temporary folder.
inline fs::path freshDir(const std::string& name) {
    return zeb::testkit::freshFolder("zebplot_e2e_" + std::to_string(getpid()) + "_" + name);
}

inline std::string quoted(const fs::path& p) { return zeb::testkit::shellQuoted(p); }

struct RunResult {
    int status = -1;     // exit status, -1 when it did not exit normally
    std::string output;  // standard output and error together
};

// Runs zebplot in `dir` with `answers` as its standard input.
inline RunResult runZebplot(const fs::path& dir, const std::string& answers,
                      const std::string& args = "-cg") {
    writeFile(dir / "answers.txt", answers);
    const std::string command = "cd " + quoted(dir) + " && ZEB_HEADLESS=1 " +
                                quoted(fs::path(ZEB_BIN_DIR) / "zebplot") + " " + args +
                                " < answers.txt > transcript.txt 2>&1";
    const int raw = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.output = readFile(dir / "transcript.txt");
    return run;
}

// The last `n` characters of a (long) transcript, for failure messages.
inline std::string lastPart(const std::string& text, size_t n) {
    return text.size() > n ? text.substr(text.size() - n) : text;
}

using zeb::testkit::haveTool;

}  // namespace zebplot_test
