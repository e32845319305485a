// Starting another program as a child process and waiting for it to end: the
// one way the programs run another (the print spooler, a command of the
// editor's shell escape, the tools the PDF and EPS figures are made with).
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace zeb {

// The signals that stop a program from outside: an interrupt, a kill, a
// hang-up. A program that handles them handles all three.
inline constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// StopSignals as a signal set.
sigset_t stopSignalSet();

// Where one of the child's standard streams comes from or goes to.
struct ChildStream {
    enum Kind {
        Inherited,   // this program's own stream
        NullDevice,  // /dev/null
        Descriptor,  // `fd`, a descriptor of this program (a pipe's end)
        File,        // the file `path`, created or emptied, readable by this user only
    };
    Kind kind = Inherited;
    int fd = -1;
    std::string path;

    static ChildStream nullDevice() { return {NullDevice, -1, {}}; }
    static ChildStream descriptor(int fd) { return {Descriptor, fd, {}}; }
    static ChildStream file(std::string path) { return {File, -1, std::move(path)}; }
};

struct ChildProcess {
    std::string program;            // a full path
    std::vector<std::string> args;  // the child's argv; its first is the name it runs under
    ChildStream input;
    ChildStream output;
    bool errorsToOutput = false;  // standard error where standard output goes (else inherited)
    std::string folder;           // where it works; empty: where this program does
    // A process group of its own, no signal blocked, and the stop signals at
    // their default action: it and whatever it starts can be
    // stopped together, whatever this program does with those signals.
    bool ownProcessGroup = false;
};

// Starts the child: 0 with its process id in `pid`, or the error number
// (errno) of the failed start.
int startProcess(const ChildProcess& child, pid_t& pid);

// What waitForProcess returns for a child it cannot wait for (already
// reaped, or not a child of this program).
constexpr int LostProcess = -1;

// Waits until the child ends: its exit status, 128 + the signal that ended
// it, or LostProcess.
int waitForProcess(pid_t pid);

// The same status from a status that waitpid gave.
int exitStatusOf(int waitStatus);

}  // namespace zeb
