// A virtual X server of the test's own, for the tests that open a window.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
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
// running at the same time never share a server. With `framebufferDir` the
// screen is kept in that folder as the file Xvfb_screen0 (XWD), which a test
// can read to see what the windows show.
inline pid_t startXvfb(const std::string& xvfb, std::string& display, const std::string& framebufferDir = "") {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp"};
    if (!framebufferDir.empty()) {
        args.push_back("-fbdir");
        args.push_back(framebufferDir);
    }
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

// The screen Xvfb keeps in `framebufferDir` (24 bits in 32-bit pixels): the
// brightness (0..255) of each pixel, rows top to bottom; empty when the file
// cannot be read.
struct XvfbScreen {
    int width = 0, height = 0;
    std::vector<uint8_t> brightness;
    int at(int x, int y) const { return brightness[static_cast<size_t>(y) * width + x]; }
};

inline XvfbScreen readXvfbScreen(const std::string& framebufferDir) {
    XvfbScreen screen;
    const int fd = ::open((framebufferDir + "/Xvfb_screen0").c_str(), O_RDONLY);
    if (fd < 0) return screen;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    const auto word = [&bytes](size_t k) -> uint32_t {  // the header's big-endian fields
        if (bytes.size() < 4 * k + 4) return 0;
        return uint32_t(bytes[4 * k]) << 24 | uint32_t(bytes[4 * k + 1]) << 16 | uint32_t(bytes[4 * k + 2]) << 8 |
               bytes[4 * k + 3];
    };
    const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
    const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    const size_t start = headerSize + 12 * size_t(colours);
    if (bitsPerPixel != 32 || bytes.size() < start + size_t(bytesPerLine) * height) return screen;
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    screen.brightness.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bytes[start + size_t(y) * bytesPerLine + 4 * size_t(x)];
            // Least significant byte first (byte order 0): blue, green, red.
            const int r = byteOrder == 0 ? p[2] : p[1], g = byteOrder == 0 ? p[1] : p[2], b = byteOrder == 0 ? p[0] : p[3];
            screen.brightness[size_t(y) * width + x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114) / 1000);
        }
    }
    return screen;
}

}  // namespace zeb::testkit
