// Checking an exported model in Octave: running a check script with zebbuild
// on the path, and comparing the model's frequency response with a transfer
// matrix derived by hand.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/process.h"

namespace zeb::testkit {

inline bool haveOctave() { return std::system("command -v octave-cli >/dev/null 2>&1") == 0; }

// Runs `code` as the script check_model.m in `dir`, with the scripts of `dir`
// and zebbuild on Octave's path.
inline ShellRun runOctave(const std::filesystem::path& dir, const std::string& code) {
    std::ofstream(dir / "check_model.m") << code;
    return runShell(dir, "octave-cli --no-gui --norc -q --path " + shellQuoted(ZEB_SUPPORT_DIR) +
                             " check_model.m");
}

// Appended to a check script that has built a, b, c, d and defined H(s):
// prints the largest difference between the model's frequency response and
// H at a few points of the complex plane, after the size of d.
inline constexpr const char* kCompareWithH =
    "err = 0;\n"
    "for s = [0.3, 1i, 2+3i, -0.5+0.7i]\n"
    "  G = c * ((s * eye(size(a)) - a) \\ b) + d;\n"
    "  err = max(err, max(abs(G(:) - H(s)(:))));\n"
    "end\n"
    "printf('SIZE %d %d ERR %.3g\\n', size(d, 1), size(d, 2), err);\n";

// The difference kCompareWithH printed for a d of `size` ("rows cols"), or
// 1e300 when it printed none.
inline double reportedError(const std::string& out, const std::string& size) {
    const std::string tag = "SIZE " + size + " ERR ";
    const size_t at = out.find(tag);
    if (at == std::string::npos) return 1e300;
    return std::stod(out.substr(at + tag.size()));
}

}  // namespace zeb::testkit
