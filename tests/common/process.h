// Other programs as the tests run them: finding them on the PATH, quoting
// for the shell, and running a command line to collect what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zeb::testkit {

// The full name of `name` in the first PATH folder that has it executable,
// or "" when none has.
inline std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// True when the shell finds `program`.
inline bool haveTool(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// `s` as one shell word: in single quotes, an embedded quote closed, escaped
// and reopened.
inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

struct ShellRun {
    int status = -1;     // exit status, -1 when it did not exit normally
    std::string output;  // standard output and error together
};

// Runs a shell command line in `dir` and collects its output and exit status.
inline ShellRun runShell(const std::filesystem::path& dir, const std::string& command) {
    ShellRun run;
    const std::string line = "cd " + shellQuoted(dir.string()) + " && " + command + " 2>&1";
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) run.output.append(buffer, n);
    const int rc = ::pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

}  // namespace zeb::testkit
