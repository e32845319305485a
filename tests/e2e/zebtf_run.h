// Running ZEBTF as a process in a folder: its status, standard output and
// standard error.
#pragma once

#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zeb::e2e {

struct ZebtfRun {
    int status = -1;
    std::string out, err;
};

// `args` may hold the shell's redirections of standard output.
inline ZebtfRun runZebtf(const std::filesystem::path& dir, const std::string& args) {
    const std::string program = testkit::shellQuoted((std::filesystem::path(ZEB_BIN_DIR) / "zebtf").string());
    const testkit::ShellRun r = testkit::runShell(dir, "{ " + program + " " + args + " 2>zebtf.err </dev/null; }");
    return {r.status, r.output, testkit::readFile(dir / "zebtf.err")};
}

}  // namespace zeb::e2e
