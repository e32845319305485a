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

namespace zeb::e2e {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline fs::path fixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / name;
}

// A fresh empty folder under the system's temporary folder.
inline fs::path scratchDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("zeb-conv-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output and error
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Runs a command line in `dir` and collects its output and exit status.
inline ProgramRun runShell(const fs::path& dir, const std::string& command) {
    ProgramRun run;
    const std::string line = "cd " + quoted(dir.string()) + " && " + command + " 2>&1";
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    const int rc = ::pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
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
