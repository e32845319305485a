// Files in memory for the fuzz targets: a model file read from the fuzzer's
// bytes, and an output that keeps what a writer wrote.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/quiet_console.h"

namespace zeb::fuzz {

// Reads lines from bytes the way the ordinary file input reads a file: a line
// ends at LF, a CR before it is dropped, and a line that begins with the DOS
// end-of-file mark (Ctrl-Z) ends the text.
class MemoryInput final : public InputFile {
public:
    explicit MemoryInput(std::string_view bytes) : bytes_(bytes) {}

    bool readLine(std::string& line) override {
        line.clear();
        if (at_ >= bytes_.size()) return false;
        const size_t end = bytes_.find('\n', at_);
        const size_t stop = end == std::string_view::npos ? bytes_.size() : end;
        line.assign(bytes_.substr(at_, stop - at_));
        at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '\x1a') {
            line.clear();
            at_ = bytes_.size();
            return false;
        }
        return true;
    }
    bool atEnd() override { return at_ >= bytes_.size() || bytes_[at_] == '\x1a'; }
    void close() override {}

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// A user who presses RETURN at every question and key wait (the reader asks
// for RETURN after it has switched to sketch mode) and reads nothing.
class ReturnConsole final : public QuietConsole {
public:
    std::string input(std::string_view) override { return {}; }
    std::string waitKey(bool) override { return "\r"; }
};

class MemoryOutput final : public OutputFile {
public:
    std::string text;
    void write(std::string_view t) override { text += t; }
    void close() override {}
};

}  // namespace zeb::fuzz
