#include "fig/tools.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/numfmt.h"
#include "platform/process.h"

namespace zeb {
namespace {

// What the signal handler needs to know: the process group of the program
// being run (0: none), how many private folders exist, and a signal that
// came while one did.
volatile std::sig_atomic_t childGroup = 0;
volatile std::sig_atomic_t liveFolders = 0;
volatile std::sig_atomic_t pendingSignal = 0;

// Ends the program as the signal would have without a handler.
void endWithSignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered when the handler returns
}

extern "C" void onStopSignal(int signal) {
    if (childGroup > 0) kill(-childGroup, SIGKILL);
    if (liveFolders == 0) {
        endWithSignal(signal);
        return;
    }
    pendingSignal = signal;  // the last folder's removal ends the program
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void stopChildrenOnSignals() {
    for (const int s : StopSignals) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // a signal the caller ignores stays ignored
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
}

PrivateFolder::PrivateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zebfig-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (mkdtemp(buffer.data()) == nullptr) {
        throw ToolFailed("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    }
    path_ = buffer.data();
    liveFolders = liveFolders + 1;
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    liveFolders = liveFolders - 1;
    if (liveFolders == 0 && pendingSignal != 0) endWithSignal(pendingSignal);
}

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const std::string& transcript, double limitSeconds) {
    ChildProcess tool;
    tool.program = program;
    tool.args = {program};
    tool.args.insert(tool.args.end(), args.begin(), args.end());
    tool.input = ChildStream::nullDevice();
    tool.output = ChildStream::file(transcript);
    tool.errorsToOutput = true;
    tool.folder = folder;
    tool.ownProcessGroup = true;  // killed with whatever it starts

    // No stop signal between the start and the handler's knowing the group.
    const sigset_t stops = stopSignalSet();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    pid_t pid = 0;
    const int spawned = startProcess(tool, pid);
    if (spawned == 0) childGroup = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (spawned != 0) throw ToolFailed("cannot run " + program + ": " + std::strerror(spawned));

    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0 && errno != EINTR) {
            childGroup = 0;
            throw ToolFailed("lost " + program + ": " + std::strerror(errno));
        }
        if (secondsSince(start) > limitSeconds) {
            kill(-pid, SIGKILL);
            waitForProcess(pid);
            childGroup = 0;
            throw TimeLimitReached(std::filesystem::path(program).filename().string() + " ran longer than " +
                                   compactForm(limitSeconds) + " s and was stopped");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    childGroup = 0;
    if (pendingSignal != 0) throw ToolFailed("stopped by a signal");
    return exitStatusOf(status);
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolFailed("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches late write errors such as a full
    // disk.
    out.close();
    if (!out) throw ToolFailed("cannot write " + path);
}

}  // namespace zeb
