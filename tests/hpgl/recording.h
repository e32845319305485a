// Test doubles for the plotter: an output file that keeps its text, and a
// console that records what was printed and answers from a list of lines.
#pragma once

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zeb::test {

class StringOutput : public OutputFile {
public:
    void write(std::string_view text) override { text_ += text; }
    void close() override { closed_ = true; }
    const std::string& text() const { return text_; }
    bool closed() const { return closed_; }
    // The lines written, without their CR LF.
    std::vector<std::string> lines() const {
        // Splits at CR LF: "a\r\nb\r\n" gives "a" and "b" with no empty line after them, while a
        // blank line in between stays as an empty string. Empty text gives no lines.
        std::vector<std::string> result;
        size_t start = 0;
        while (start < text_.size()) {
            size_t end = text_.find("\r\n", start);
            // A last line without CR LF is kept too; start then lands two past the size, which
            // ends the loop.
            if (end == std::string::npos) end = text_.size();
            result.push_back(text_.substr(start, end - start));
            start = end + 2;
        }
        return result;
    }

private:
    std::string text_;
    bool closed_ = false;
};

class RecordingConsole : public Console {
public:
    explicit RecordingConsole(std::vector<std::string> answers = {})
        : answers_(answers.begin(), answers.end()) {}

    void print(std::string_view text) override {
        out_ += text;
        // Columns count from 1, so printing "ab" on a new line leaves column 3. A line feed inside
        // the text counts as one more character and does not bring the column back to 1.
        column_ += static_cast<int>(text.size());
    }
    void newline() override {
        out_ += "\n";
        column_ = 1;
    }
    void zone() override { print(" "); }
    // The row is dropped and nothing goes into the recorded text.
    void locate(int, int col) override { column_ = col; }
    int column() const override { return column_; }
    void clearScreen() override {}
    std::string input(std::string_view prompt) override {
        print(prompt);
        // The prompt is recorded before the throw, so the output shows which question ran out of
        // answers.
        if (answers_.empty()) throw EndOfInput();
        std::string answer = answers_.front();
        answers_.pop_front();
        // The answer is echoed like typed text, so the output reads as a whole session.
        print(answer);
        newline();
        return answer;
    }
    // Returns Enter at once, so a run that waits for a key cannot hang.
    std::string waitKey(bool) override { return "\r"; }
    void discardKeys(int) override {}
    void wait(double) override {}
    void tone(int hz, double ticks) override { tones.push_back({hz, ticks}); }
    // The clock stands still: the difference between two readings is zero.
    double timer() override { return 36000.0; }

    const std::string& output() const { return out_; }
    struct Tone {
        int hz;
        double ticks;
        bool operator==(const Tone&) const = default;
    };
    std::vector<Tone> tones;

private:
    std::deque<std::string> answers_;
    std::string out_;
    int column_ = 1;
};

}  // namespace zeb::test
