#include "platform/stdio_console.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/error.h"
#include "platform/clock.h"

namespace zeb {

StdioConsole::StdioConsole(std::FILE* in, std::FILE* out)
    : in_(in), out_(out), inTty_(::isatty(::fileno(in)) == 1), outTty_(::isatty(::fileno(out)) == 1) {}

void StdioConsole::bufferLinesWhenPiped() {
    flushEachLine_ = outTty_;
    // stdio keeps the buffer it is given until exit, after the console is
    // gone; it takes no size without one. The first console asking has it.
    static char block[std::size_t{1} << 16];
    static bool given = false;
    if (!outTty_ && !given) {
        given = std::setvbuf(out_, block, _IOFBF, sizeof block) == 0;
    }
}

void StdioConsole::print(std::string_view text) {
    if (text.size() == 1) {
        // The converters' progress dots, one per element or stroke: a
        // character is put without fwrite's work for a block.
        std::putc(text[0], out_);
        col_ = (text[0] == '\n' || text[0] == '\r') ? 1 : col_ + 1;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), out_);
    // The column starts again after the last line end or carriage return.
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* lastLf = static_cast<const char*>(::memrchr(begin, '\n', text.size()));
    const char* lastCr = static_cast<const char*>(::memrchr(begin, '\r', text.size()));
    const char* last = lastLf == nullptr ? lastCr : (lastCr == nullptr || lastCr < lastLf ? lastLf : lastCr);
    col_ = last == nullptr ? col_ + static_cast<int>(text.size()) : 1 + static_cast<int>(end - last - 1);
}

void StdioConsole::newline() {
    std::fputc('\n', out_);
    if (flushEachLine_) std::fflush(out_);
    col_ = 1;
}

void StdioConsole::zone() {
    const int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (next + 13 > kColumns) {
        newline();
        return;
    }
    print(std::string(next - col_, ' '));
}

void StdioConsole::locate(int /*row*/, int col) {
    if (col < 1) col = 1;
    if (col < col_) newline();
    if (col > col_) print(std::string(col - col_, ' '));
}

void StdioConsole::clearScreen() {
    if (outTty_) std::fputs("\x1b[H\x1b[2J", out_);
    std::fflush(out_);
    col_ = 1;
}

bool StdioConsole::readLine(std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(in_)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    // A line typed on another system ends in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

std::string StdioConsole::input(std::string_view prompt) {
    print(prompt);
    std::fflush(out_);
    pendingKey_.clear();
    std::string line;
    if (!readLine(line)) throw EndOfInput();
    if (!inTty_) std::fputc('\n', out_);
    std::fflush(out_);
    col_ = 1;
    return line;
}

std::string StdioConsole::readKeyAtTerminal() {
    termios saved{};
    const int fd = ::fileno(in_);
    std::fflush(out_);
    if (::tcgetattr(fd, &saved) != 0) {
        int c = std::fgetc(in_);
        if (c == EOF) throw EndOfInput();
        return std::string(1, static_cast<char>(c));
    }
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t n = ::read(fd, &c, 1);
    ::tcsetattr(fd, TCSANOW, &saved);
    if (n <= 0 || c == 4) throw EndOfInput();   // end of input, or Ctrl-D
    if (c == '\n') c = '\r';
    return std::string(1, static_cast<char>(c));
}

std::string StdioConsole::waitKey(bool leave) {
    std::string key = pendingKey_;
    if (key.empty()) {
        if (inTty_) {
            key = readKeyAtTerminal();
        } else {
            // Piped: one line is one key press; an empty line is Enter.
            std::string line;
            if (!readLine(line)) throw EndOfInput();
            key = line.empty() ? std::string("\r") : line.substr(0, 1);
        }
    }
    pendingKey_ = leave ? key : std::string();
    return key;
}

void StdioConsole::discardKeys(int n) {
    if (n <= 0 || !inTty_) return;
    pendingKey_.clear();
    ::tcflush(::fileno(in_), TCIFLUSH);
}

void StdioConsole::wait(double seconds) {
    std::fflush(out_);
    if (!outTty_ || !(seconds > 0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 60.0)));
}

void StdioConsole::tone(int /*hz*/, double /*ticks*/) {
    if (!outTty_) return;
    std::fputc('\a', out_);
    std::fflush(out_);
}

double StdioConsole::timer() { return secondsSinceMidnight(); }

}  // namespace zeb
