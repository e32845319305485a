/*
 * Turns a ChildProcess description into the file actions and attributes of one posix_spawn call,
 * and turns the result of waitpid into a single number. The caller keeps the process id that
 * startProcess stores and passes it to waitForProcess, which reaps the child. Nothing is
 * remembered between the calls.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace zeb {
namespace {

// Makes the child's descriptor `target` what `stream` says.
void connect(posix_spawn_file_actions_t& actions, const ChildStream& stream, int target) {
    // The child reads from descriptor 0 and writes to the others, so the target alone decides the
    // direction.
    const int access = target == 0 ? O_RDONLY : O_WRONLY;
    switch (stream.kind) {
    case ChildStream::Inherited:
        break;
    case ChildStream::NullDevice:
        posix_spawn_file_actions_addopen(&actions, target, "/dev/null", access, 0);
        break;
    case ChildStream::Descriptor:
        posix_spawn_file_actions_adddup2(&actions, stream.fd, target);
        break;
    case ChildStream::File:
        posix_spawn_file_actions_addopen(&actions, target, stream.path.c_str(), access | O_CREAT | O_TRUNC, 0600);
        break;
    }
}

}  // namespace

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : StopSignals) sigaddset(&set, s);
    return set;
}

int startProcess(const ChildProcess& child, pid_t& pid) {
    // argv needs writable, null-terminated strings, so the arguments are copied. The copies must
    // not change or go away before posix_spawn returns, as argv points into them.
    std::vector<std::string> argvText = child.args;
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added. Standard error is copied from
    // 1 after 1 has been connected, and the folder changes last, so a relative stream path is
    // still taken from this program's folder.
    connect(actions, child.input, 0);
    connect(actions, child.output, 1);
    if (child.errorsToOutput) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // glibc 2.29 and later.
    if (!child.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.folder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (child.ownProcessGroup) {
        const sigset_t stops = stopSignalSet();
        sigset_t none;
        sigemptyset(&none);
        // Group 0 means a new group whose id is the child's own process id.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    const int rc = posix_spawn(&pid, child.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return rc;
}

int waitForProcess(pid_t pid) {
    int status = 0;
    // A signal handled here can interrupt the wait while the child still runs, so EINTR only
    // starts it again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return LostProcess;
    }
    return exitStatusOf(status);
}

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // A child ended by SIGTERM, signal 15, gives 143, as a shell reports it.
    return 128 + (WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0);
}

}  // namespace zeb
