#include "fig/tools.h"

#include <fcntl.h>
#include <spawn.h>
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

extern char** environ;

namespace zeb {
namespace {

// What the signal handler needs to know: the process group of the program
// being run (0: none), how many private folders exist, and a signal that
// came while one did.
volatile std::sig_atomic_t childGroup = 0;
volatile std::sig_atomic_t liveFolders = 0;
volatile std::sig_atomic_t pendingSignal = 0;

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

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

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : StopSignals) sigaddset(&set, s);
    return set;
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
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child works in the private folder (glibc 2.29 and later).
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Its own process group, so that it and whatever it starts can be
    // killed together; the stop signals as they are by default.
    const sigset_t stops = stopSignalSet();
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // No stop signal between the start and the handler's knowing the group.
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    if (spawned == 0) childGroup = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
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
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            childGroup = 0;
            throw TimeLimitReached(std::filesystem::path(program).filename().string() + " ran longer than " +
                                   compactForm(limitSeconds) + " s and was stopped");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    childGroup = 0;
    if (pendingSignal != 0) throw ToolFailed("stopped by a signal");
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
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
    out.close();
    if (!out) throw ToolFailed("cannot write " + path);
}

}  // namespace zeb
