// A virtual X server of the test's own, for the tests that open a window.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace zeb::testkit {

// Ends a server started by startXvfb and marks it gone (-1).
inline void stopXvfb(pid_t& server) {
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    server = -1;
}

// Starts the X server program `xvfb` on a free display and returns its process
// id, with `display` set to ":N"; -1 when it did not come up. Xvfb picks the
// display number itself (-displayfd) and reports it on a pipe, so tests
// running at the same time never share a server.
inline pid_t startXvfb(const std::string& xvfb, std::string& display) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    while (pid > 0 && number.find('\n') == std::string::npos && ::poll(&pfd, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    number = number.substr(0, number.find('\n'));
    while (!number.empty() && number.back() == ' ') number.pop_back();
    if (pid <= 0) return -1;
    if (number.empty()) {
        stopXvfb(pid);
        return -1;
    }
    display = ":" + number;
    return pid;
}

}  // namespace zeb::testkit
