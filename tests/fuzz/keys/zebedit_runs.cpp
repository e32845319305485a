/*
 * Runs zebedit through the shell in a folder of its own and turns the outcome into a string that
 * is empty on success. A caller makes the folder with runFolder, writes the model and script into
 * it, calls runZebedit, may check the saved models with roundTripProblem, and hands the result to
 * removeFolderUnlessFailed last, since that may delete the files.
 */
#include "tests/fuzz/keys/zebedit_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/model.h"
#include "core/modelfile.h"
#include "tests/fuzz/conversion.h"
#include "tests/fuzz/memory_files.h"

namespace fs = std::filesystem;

namespace zeb::fuzz {

namespace {

std::string quoted(const std::string& s) {
    std::string q = "'";
    // Inside single quotes only the quote itself is special to the shell: it is closed, escaped
    // and reopened, so a'b becomes 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

fs::path runFolder(const std::string& prefix, int n) {
    const fs::path dir =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    // Process numbers are reused, so a kept folder of an earlier process may have this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string removeFolderUnlessFailed(const fs::path& dir, std::string problem) {
    if (problem.empty()) fs::remove_all(dir);
    else problem += "\n(the run's folder is kept: " + dir.string() + ")";
    return problem;
}

std::vector<fs::path> scriptsToReplay(const std::vector<std::string>& named) {
    std::vector<fs::path> scripts;
    for (const std::string& r : named) {
        if (fs::is_directory(r)) {
            for (const auto& e : fs::directory_iterator(r))
                if (e.path().extension() == ".keys") scripts.push_back(e.path());
        } else {
            scripts.push_back(r);
        }
    }
    // Directory order is unspecified; sorting makes each replay number its runs alike.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

void keepFinding(const std::string& findings, const std::string& name, const std::string& script) {
    if (findings.empty()) return;
    fs::create_directories(findings);
    writeAll(fs::path(findings) / (name + ".keys"), script);
}

std::string runZebedit(const std::string& zebedit, const fs::path& dir, const std::string& args, int timeout) {
    // At the limit timeout sends TERM, and KILL five seconds later if the program still runs.
    const std::string command =
        "cd " + quoted(dir.string()) + " && ZEB_HEADLESS=1 " +
        "ASAN_OPTIONS=exitcode=86:abort_on_error=0:detect_leaks=1 " +
        "UBSAN_OPTIONS=halt_on_error=1:exitcode=86:print_stacktrace=1 " + "timeout -k 5 " +
        std::to_string(timeout) + " " + quoted(zebedit) + " --script run.keys " + args +
        " > run.out 2>&1 < /dev/null";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    const std::string output = readAll(dir / "run.out");
    // 124 is timeout's own status for an expired limit, 137 is 128 + 9, the end by KILL.
    if (status == 124 || status == 137) return "no end within " + std::to_string(timeout) + " s";
    // 86 is the sanitizers' status set above, and an end by signal gives 128 or more, such as 139
    // for a segmentation fault. Lower statuses, such as 1, pass unless the output holds a report.
    if (status >= 86 || output.find("Sanitizer") != std::string::npos ||
        output.find("runtime error:") != std::string::npos)
        return "exit status " + std::to_string(status) + "\n" + output;
    return "";
}

std::string roundTripProblem(const std::string& bytes) {
    Model model;
    const LoadReport loaded = readBytes(model, bytes, LoadMode::Load);
    if (!loaded.complete) return "does not load completely";
    MemoryOutput out;
    writeModel(model, out);
    return out.text == bytes ? std::string() : "loads and saves to other bytes:\n" + out.text;
}

}  // namespace zeb::fuzz
