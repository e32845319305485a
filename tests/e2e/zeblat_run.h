// Running ZEBLAT and ZEBPAGE as processes with piped answers, in a scratch
// folder of their own, and reading what they wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zeb::e2e {

namespace fs = std::filesystem;

using testkit::readFile;
using testkit::writeFile;

inline fs::path fixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / name;
}

// A fresh empty folder under the system's temporary folder.
inline fs::path scratchDir(const std::string& name) {
    return testkit::freshFolder("zeb-conv-" + name + "-" + std::to_string(::getpid()));
}

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output and error
};

inline std::string quoted(const std::string& s) { return testkit::shellQuoted(s); }

// Runs a command line in `dir` and collects its output and exit status.
inline ProgramRun runShell(const fs::path& dir, const std::string& command) {
    const testkit::ShellRun run = testkit::runShell(dir, command);
    return {run.status, run.output};
}

// Runs `program` (zeblat or zebpage) in `dir`, its answers piped in one per line.
inline ProgramRun runProgram(const std::string& program, const fs::path& dir,
                      const std::vector<std::string>& answers, const std::string& options = "-cg",
                      const std::string& environment = "") {
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    writeFile(dir / "answers.txt", text);
    const std::string bin = (fs::path(ZEB_BIN_DIR) / program).string();
    return runShell(dir, environment + " " + quoted(bin) + " " + options + " < answers.txt");
}

// The answers of a plain run: model, output name, then every question with Return
// except those given.
struct Answers {
    std::string model, output, override_, numden = "y", zeb, sup, pt, size;
    std::vector<std::string> layout;  // the layout dialog's answers when override_ is "y"
    std::vector<std::string> lines() const {
        std::vector<std::string> a = {model, output, "", override_};
        a.insert(a.end(), layout.begin(), layout.end());
        a.push_back("");  // Press RETURN after the second preview
        a.push_back(numden);
        if (numden != "y") a.push_back(zeb);
        a.push_back(sup);
        a.push_back(pt);
        a.push_back(size);
        return a;
    }
};

}  // namespace zeb::e2e
